// ProductConfigTest.cpp - parsing product configurations and reading enciphered ones, damaged or not.
#include "app/ProductConfig.h"

#include <gtest/gtest.h>

#include "ExmlFixture.h"
#include "app/HexUtf16.h"

namespace {

ProductConfig Parse(const std::string& xml, ProductConfigError expected = ProductConfigError::None) {
    ProductConfig config;
    EXPECT_EQ(ParseProductConfig(xml, config), expected) << xml;
    return config;
}

std::string Root(const std::string& attributes, const std::string& children = {}) {
    return "<vireon version=\"2\" " + attributes + ">" + children + "</vireon>";
}

class ProductConfigFile : public ::testing::Test {
  protected:
    ProductConfigError Load(const std::vector<uint8_t>& bytes, ProductConfig& config) {
        const auto path = folder_.path() / "vireon.exml";
        WriteBytes(path, bytes);
        return LoadProductConfig(path.string(), SharedTestKey().record, config);
    }
    ScratchFolder folder_;
};

}  // namespace

TEST(HexUtf16, DecodesLittleEndianUnitsAndRejectsBadText) {
    EXPECT_EQ(DecodeHexUtf16("41004200"), u"AB");
    EXPECT_EQ(DecodeHexUtf16("4100"), u"A");
    EXPECT_EQ(DecodeHexUtf16("2d4e8765"), u"\u4e2d\u6587");
    EXPECT_EQ(DecodeHexUtf16("2D4E8765"), u"\u4e2d\u6587");
    for (const char* bad : {"", "410042", "41", "41004g00", "4100 200", "-1000000"})
        EXPECT_TRUE(DecodeHexUtf16(bad).empty()) << bad;
}

TEST(ProductConfigParse, BooleansOnlySwitchOn) {
    EXPECT_TRUE(Parse(Root("ascom=\"TRUE\"")).astronomy);
    EXPECT_TRUE(Parse(Root("ascom=\"1\"")).astronomy);
    EXPECT_FALSE(Parse(Root("ascom=\"yes\"")).astronomy);
    EXPECT_FALSE(Parse(Root("ascom=\"01\"")).astronomy);
    const ProductConfig off = Parse(Root("gige=\"false\" orielnam=\"0\" uvc=\"no\""));
    EXPECT_TRUE(off.gige);
    EXPECT_TRUE(off.networkCameras);
    EXPECT_TRUE(off.uvc);
}

TEST(ProductConfigParse, UpdateCheckTakesTheManifestAddressGiven) {
    const struct {
        const char* attributes;
        bool check;
        const char* text;
    } cases[] = {
        {"qvupdate=\"https://updates.example.org/vireon/manifest.xml\"", true,
         "https://updates.example.org/vireon/manifest.xml"},
        {"qvupdate=\"0\"", true, "0"},
        {"qvupdate=\"\"", false, ""},
        {"", false, ""},
    };
    for (const auto& c : cases) {
        const ProductConfig config = Parse(Root(c.attributes));
        EXPECT_EQ(config.updateCheck, c.check) << c.attributes;
        EXPECT_EQ(config.updateText, c.text) << c.attributes;
    }
}

TEST(ProductConfigParse, VersionAndRootErrors) {
    Parse("<vireon version=\"02\"/>", ProductConfigError::BadVersion);
    Parse("<vireon/>", ProductConfigError::BadVersion);
    Parse("<other version=\"2\"/>", ProductConfigError::BadSyntax);
    Parse("<vireon version=\"2\"", ProductConfigError::ParseFailed);
    Parse("<vireon version=\"2\" anything=\"x\"><whatever/></vireon>");
    EXPECT_STREQ(ProductConfigErrorText(ProductConfigError::BadVersion), "Bad version of the exml file.");
    EXPECT_STREQ(ProductConfigErrorText(ProductConfigError::Missing), "The exml file is missing.");
    EXPECT_STREQ(ProductConfigErrorText(ProductConfigError::Corrupted), "The exml file is corrupted.");
}

TEST(ProductConfigParse, OemValuesStyleAndLibraries) {
    ProductConfig c = Parse(Root("",
                                 "<oem uistyle=\"Silver\" orielcam=\"mycam\" orielnam=\"net.so\" "
                                 "uvcsam=\"1f\" quicksave=\"2\" url=\"https://example.org\"/>"
                                 "<oem app=\"Later\" company=\"\"/>"));
    ApplyProductDefaults(c);
    EXPECT_EQ(c.style, 0);
    EXPECT_EQ(c.driverLibrary, "mycam.dll");
    EXPECT_EQ(c.networkLibrary, "net.so");
    EXPECT_EQ(c.uvcsam, 0x1Fu);
    EXPECT_EQ(c.quickSave, 2);
    EXPECT_EQ(c.display, "https://example.org");
    EXPECT_EQ(c.app, "Later");
    EXPECT_EQ(c.company, "Calvexa");
    EXPECT_EQ(Parse(Root("", "<oem uistyle=\"silver\"/>")).style, 6);
}

TEST(ProductConfigParse, DefaultsByMode) {
    ProductConfig microscope = Parse(Root(""));
    ApplyProductDefaults(microscope);
    EXPECT_EQ(microscope.app, "Vireon");
    EXPECT_EQ(microscope.company, "Calvexa");
    EXPECT_EQ(microscope.driverLibrary, "orielcam.dll");
    EXPECT_EQ(microscope.networkLibrary, "orielnam.dll");
    EXPECT_EQ(microscope.version, "4.12.30004.20251116");
    EXPECT_EQ(microscope.url.size(), 22u);
    EXPECT_EQ(microscope.display, microscope.url);

    ProductConfig astronomy = Parse(Root("ascom=\"1\"", "<oem ver=\"9.1\"/>"));
    ApplyProductDefaults(astronomy);
    EXPECT_EQ(astronomy.app, "Astryn");
    EXPECT_EQ(astronomy.style, 4);
    EXPECT_EQ(astronomy.version, "9.1.30004.20251116");
}

TEST(ProductConfigParse, TitlesExtrasPaneGroupsAndUvcNames) {
    const ProductConfig c =
        Parse(Root("", R"(<title><t lang="en" val="41004200"/><t lang="en" val="43004400"/>
        <t lang="de" val="410042"/></title>
        <extra title="Tool" x64="bin/tool"><t lang="de" val="5700"/><t lang="en" val="5800"/></extra>
        <extra title="No path"/>
        <extra x86="a"/>
        <camerapane><g e="roi"/><g e="ROI"/><g e="hardwarebin"/><g e="unknown"/></camerapane>
        <uvc><d pidvid="0547:1002" name="Scope"/><d pidvid="1234"/></uvc>)"));
    ASSERT_EQ(c.titles.size(), 1u);
    EXPECT_EQ(c.titles.at("en"), u"AB");
    ASSERT_EQ(c.extras.size(), 1u);
    EXPECT_EQ(c.extras[0].x64, "bin/tool");
    EXPECT_TRUE(c.extras[0].x86.empty());
    EXPECT_EQ(c.extras[0].titles.at("en"), u"Tool");
    EXPECT_EQ(c.extras[0].titles.at("de"), u"W");
    EXPECT_EQ(c.hiddenCameraGroups, (std::vector<int>{11, 42}));
    ASSERT_EQ(c.uvcNames.size(), 1u);
    EXPECT_EQ(c.uvcNames[0].name, "Scope");

    const ProductConfig astronomy =
        Parse(Root("ascom=\"true\"", R"(<uvc><d pidvid="0547" name="Scope"/></uvc>)"));
    EXPECT_TRUE(astronomy.uvcNames.empty());
}

TEST_F(ProductConfigFile, ReadsAnEncipheredConfiguration) {
    std::string xml = Root("ascom=\"1\"", "<oem company=\"Maker\"/>");
    xml += std::string(300, ' ');  // several blocks
    ProductConfig c;
    ASSERT_EQ(Load(Encipher(xml), c), ProductConfigError::None);
    EXPECT_TRUE(c.astronomy);
    EXPECT_EQ(c.company, "Maker");
    EXPECT_EQ(c.app, "Astryn");
}

TEST_F(ProductConfigFile, DamagedFilesAreRefusedAndLeaveTheConfiguration) {
    const std::vector<uint8_t> good = Encipher(Root("ascom=\"1\""));
    ASSERT_EQ(good.size(), 128u);
    std::vector<uint8_t> flipped = good;
    flipped[60] ^= 0x40;
    std::vector<uint8_t> typeTwo(128, 0x5A);
    typeTwo[0] = 0x00;
    typeTwo[1] = 0x02;
    typeTwo[100] = 0x00;
    std::vector<uint8_t> truncated(good.begin(), good.end() - 1);
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        ProductConfigError error;
    } cases[] = {
        {"130 bytes", std::vector<uint8_t>(130, 1), ProductConfigError::Corrupted},
        {"empty", {}, ProductConfigError::Corrupted},
        {"truncated block", truncated, ProductConfigError::Corrupted},
        {"flipped bit", flipped, ProductConfigError::Corrupted},
        {"block type 2", EncipherRawBlock(SharedTestKey().key.get(), typeTwo), ProductConfigError::Corrupted},
        {"bigger than 1 MiB", std::vector<uint8_t>(1024 * 1024 + 128, 0), ProductConfigError::Corrupted},
        {"version 02", Encipher("<vireon version=\"02\"/>"), ProductConfigError::BadVersion},
        {"no root", Encipher("<product version=\"2\"/>"), ProductConfigError::BadSyntax},
        {"not XML", Encipher("vireon version=2"), ProductConfigError::ParseFailed},
    };
    for (const auto& test : cases) {
        ProductConfig c;
        c.company = "untouched";
        EXPECT_EQ(Load(test.bytes, c), test.error) << test.what;
        EXPECT_EQ(c.company, "untouched") << test.what;
        EXPECT_FALSE(c.astronomy) << test.what;
    }
}

TEST_F(ProductConfigFile, MissingFileAndNoPath) {
    ProductConfig c;
    EXPECT_EQ(LoadProductConfig((folder_.path() / "none.exml").string(), SharedTestKey().record, c),
              ProductConfigError::Missing);
    EXPECT_EQ(LoadProductConfig(std::nullopt, SharedTestKey().record, c), ProductConfigError::NoPath);
    EXPECT_STREQ(ProductConfigErrorText(ProductConfigError::NoPath), "the exml file is missing.");
}

TEST_F(ProductConfigFile, AnotherKeyCannotDecipher) {
    const PrivateKey other = GenerateConfigKey();
    ProductConfig c;
    EXPECT_EQ(Load(EncipherConfig(other.get(), Root("")), c), ProductConfigError::Corrupted);
}
