// PddllKeyTest.cpp - tests that the image-operation key is created in the profile or left absent.
#include "imaging/ops/PddllKey.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

TEST(PddllKey, CreatedBesideTheProfileOfTheCompanyAndApplication) {
    std::string templ = std::string(TEST_BINARY_DIR) + "/pddll-XXXXXX";
    const std::filesystem::path folder = mkdtemp(templ.data());
    registry::SetUserConfigRoot(folder.string());
    EXPECT_EQ(PddllKey(), nullptr);
    ASSERT_TRUE(OpenPddllKey("Calvexa", "Vireon"));
    ASSERT_NE(PddllKey(), nullptr);
    const auto adjust = PddllKey()->CreateSubKey("Adjust");
    ASSERT_NE(adjust, nullptr);
    adjust->SetDword("low_level", 50);
    const auto reopened =
        registry::RegKey::Open(registry::Hive::CurrentUser, "Software\\Calvexa\\Vireon\\pddll\\Adjust");
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->QueryDword("low_level"), 50u);

    // A store that cannot be written leaves no key.
    registry::SetUserConfigRoot("/proc/none");
    EXPECT_FALSE(OpenPddllKey("Calvexa", "Vireon"));
    EXPECT_EQ(PddllKey(), nullptr);
    registry::SetUserConfigRoot("");
    std::filesystem::remove_all(folder);
}
