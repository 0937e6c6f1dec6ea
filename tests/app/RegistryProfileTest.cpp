// RegistryProfileTest.cpp - profile values kept under company, application and section in the store.
#include "app/RegistryProfile.h"

#include <gtest/gtest.h>

#include "ExmlFixture.h"
#include "platform/registry/RegKey.h"

// Writes values through a RegistryProfile, then reads them back both through it and through a key
// opened directly, so that the key path and the stored types are checked too. The two store
// locations are set for the whole process, so they point into a scratch folder first and are reset
// at the end.
TEST(RegistryProfile, KeepsValuesUnderCompanyApplicationAndSection) {
    ScratchFolder folder;
    registry::SetUserConfigRoot(folder.path().string());
    registry::SetMachineStorePath((folder.path() / "machine.reg").string());

    RegistryProfile profile;
    // Nothing can be read before SetRegistryKey has named the company and the application.
    EXPECT_FALSE(profile.ReadInt("Settings", "FrontEnd").has_value());
    profile.SetRegistryKey("Calvexa\\Vireon", "Vireon");
    profile.WriteInt("Settings", "TECMIN", -50);
    profile.WriteString("titleext", "ext", "png");
    EXPECT_EQ(profile.GetInt("Settings", "TECMIN", 0), -50);
    EXPECT_EQ(profile.GetString("titleext", "ext"), "png");

    const auto key =
        registry::RegKey::Open(registry::Hive::CurrentUser, "Software\\Calvexa\\Vireon\\Vireon\\Settings");
    ASSERT_NE(key, nullptr);
    // A negative int is kept as its 32-bit two's complement, so -50 is stored as 4294967246.
    EXPECT_EQ(key->QueryDword("TECMIN"), static_cast<uint32_t>(-50));

    const auto system = registry::RegKey::Create(registry::Hive::LocalMachine, "SYSTEM");
    ASSERT_NE(system, nullptr);
    system->SetDword("Magic", 0x6D1E37);
    system->SetStringUtf8("AppLogLevel", "2");
    EXPECT_EQ(profile.ReadMachineDword("Magic"), 0x6D1E37u);
    // A machine value stored as text is not converted, so "2" gives no number.
    EXPECT_FALSE(profile.ReadMachineDword("AppLogLevel").has_value());
    registry::SetUserConfigRoot("");
    registry::SetMachineStorePath("");
}
