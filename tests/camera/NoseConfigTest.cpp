// NoseConfigTest.cpp - tests of the nosepiece file: loading, damaged files, saving, magnification lookup.
#include "camera/NoseConfig.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "measure/layers/MagnificationTable.h"
#include "measure/settings/UserDataPath.h"
#include "tests/TestFiles.h"

namespace {

const std::string kSignature("\x87\x8E\x9E\x5D\x3F\x90\xD4\x41\xB8\xB8\x4F\xD6\xC2\x07\x58\xC1", 16);

// The per-user data folder of the test.
class NoseConfigTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("XDG_DATA_HOME", folder_.path().c_str(), 1);
        SetUserDataNames("Calvexa", "Vireon");
        CurrentNosePosition() = -1;
    }
    void TearDown() override { CurrentNoseConfig().reset(); }

    void WriteFile(const std::string& json) { WriteAll(*GetUserDataPath(".jnose"), kSignature + json); }

    TestFolder folder_{"nose"};
};

const char* kComplete = R"({"com":"/dev/ttyUSB0","vendor":"meridan","vec":[
    {"name":"4X","unit":"um","xy":"000000000000f03f"},
    {"name":"","unit":"","xy":"000000000000F03F"},
    {"name":"","unit":"","xy":"short"}]})";

}  // namespace

TEST_F(NoseConfigTest, ACompleteFileBecomesCurrentWithNumberedPositions) {
    WriteFile(kComplete);
    LoadNoseConfig(2);
    const auto& config = CurrentNoseConfig();
    ASSERT_TRUE(IsNoseConfigComplete(config));
    EXPECT_EQ(config->port, "/dev/ttyUSB0");
    EXPECT_TRUE(config->electric);  // absent key
    EXPECT_EQ(CurrentNoseProtocol(), NoseProtocol::Meridan);
    ASSERT_EQ(config->positions.size(), 3u);
    EXPECT_EQ(config->positions[0].name, "4X");
    EXPECT_EQ(config->positions[0].resolution, 1.0);
    EXPECT_EQ(config->positions[1].name, "#2");
    EXPECT_EQ(config->positions[1].resolution, 1.0);
    EXPECT_EQ(config->positions[2].resolution, 0.0);
    EXPECT_EQ(CurrentNosePosition(), 2);
}

TEST_F(NoseConfigTest, StoredPositionIsBroughtIntoTheList) {
    WriteFile(kComplete);
    for (const auto& [stored, expected] :
         std::vector<std::pair<std::optional<int>, int>>{{-4, -1}, {3, 0}, {1, 1}, {std::nullopt, -1}}) {
        CurrentNosePosition() = -1;
        LoadNoseConfig(stored);
        EXPECT_EQ(CurrentNosePosition(), expected) << stored.value_or(99);
    }
}

TEST_F(NoseConfigTest, FilesThatDoNotHoldAConfigurationLeaveItEmpty) {
    const std::string cases[] = {
        R"({"com":"x","vendor":"generic"})",           // no "vec"
        R"({"com":"x","vendor":"generic","vec":{}})",  // "vec" not an array
        R"({"com":1,"vendor":"generic","vec":[]})",    // wrong type
        R"({"com":"x","vendor":"generic","vec":[{"name":"a","unit":"","xy":"zz00000000000000"}]})",
        R"({"com":"x","vendor":"generic","vec":[)",  // truncated
        "",
    };
    for (const auto& json : cases) {
        WriteFile(json);
        LoadNoseConfig(std::nullopt);
        ASSERT_TRUE(CurrentNoseConfig().has_value()) << json;
        EXPECT_FALSE(IsNoseConfigComplete(CurrentNoseConfig())) << json;
        EXPECT_TRUE(CurrentNoseConfig()->positions.empty()) << json;
    }
    WriteAll(*GetUserDataPath(".jnose"), "{" + kSignature.substr(1) + kComplete);
    LoadNoseConfig(std::nullopt);
    EXPECT_TRUE(CurrentNoseConfig()->port.empty());
}

TEST_F(NoseConfigTest, SavedConfigurationReadsBackAndKeepsTheFileForm) {
    NoseConfig config;
    config.port = "/dev/ttyS1";
    config.vendor = "qxw";
    config.electric = false;
    config.positions = {{2.5e6, "10X \u00B5", "um"}};
    CurrentNoseConfig() = config;
    SaveNoseConfig();

    const std::string bytes = ReadAll(*GetUserDataPath(".jnose"));
    EXPECT_EQ(bytes.substr(0, 16), kSignature);
    EXPECT_NE(bytes.find("\n    \"com\": \"/dev/ttyS1\""), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("\"xy\": \"00000000d0124341"), std::string::npos) << bytes;
    EXPECT_NE(bytes.back(), '\n');

    LoadNoseConfig(0);
    ASSERT_TRUE(IsNoseConfigComplete(CurrentNoseConfig()));
    EXPECT_FALSE(CurrentNoseConfig()->electric);
    EXPECT_EQ(CurrentNoseConfig()->positions[0].name, "10X \u00B5");
    EXPECT_EQ(CurrentNoseConfig()->positions[0].resolution, 2.5e6);
    EXPECT_EQ(CurrentNoseProtocol(), NoseProtocol::Kavalo);
    EXPECT_EQ(FindNoseProtocol("QXW"), NoseProtocol::None);
}

// The magnification lookups take the current position of an active nosepiece over the table's entry.
TEST_F(NoseConfigTest, AnActiveNosepieceTakesThePlaceOfTheMagnificationEntry) {
    InstallNosepieceLookup();
    MagnificationTable() = {};
    const std::u16string ten = u"10X";
    std::copy(ten.begin(), ten.end(), MagnificationTable()[0].name);
    MagnificationTable()[0].resolution = 2e6;
    CurrentMagnificationIndex() = 0;
    NoseConfig nose;
    nose.port = "/dev/ttyUSB0";
    nose.vendor = "meridan";
    nose.positions = {{4e6, "20X", "um"}, {0, "40X", "um"}};
    struct Case {
        const char* what;
        std::string port;
        int position;
        std::u16string name;
        bool calibrated;
        double resolution;
    };
    const Case cases[] = {
        {"position 0", "/dev/ttyUSB0", 0, u"20X", true, 4e6},
        {"uncalibrated position", "/dev/ttyUSB0", 1, u"40X", false, 0},
        {"no position chosen", "/dev/ttyUSB0", -1, u"10X", true, 2e6},
        {"position past the list", "/dev/ttyUSB0", 2, u"10X", true, 2e6},
        {"no port", "", 0, u"10X", true, 2e6},
    };
    for (const Case& c : cases) {
        nose.port = c.port;
        CurrentNoseConfig() = nose;
        CurrentNosePosition() = c.position;
        EXPECT_EQ(GetCurrentMagnificationName(), std::optional<std::u16string>(c.name)) << c.what;
        double resolution = -1;
        EXPECT_EQ(GetCurrentMagnificationResolution(resolution), c.calibrated) << c.what;
        EXPECT_EQ(resolution, c.resolution) << c.what;
    }
    // Without a nosepiece and a current entry there is nothing.
    CurrentNoseConfig().reset();
    CurrentMagnificationIndex() = -1;
    EXPECT_EQ(GetCurrentMagnificationName(), std::nullopt);
    double none = -1;
    EXPECT_FALSE(GetCurrentMagnificationResolution(none));
    EXPECT_EQ(none, 0);
    ActiveNosePositionHook() = nullptr;
    MagnificationTable() = {};
}
