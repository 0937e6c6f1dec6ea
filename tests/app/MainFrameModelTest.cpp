// MainFrameModelTest.cpp - the capture engine record, title, help document, menus and toolbar tables.
#include "app/MainFrameModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "ExmlFixture.h"
#include "app/EngineCallbacks.h"
#include "app/chrome/MenuResource.h"
#include "app/chrome/ToolbarResource.h"
#include "commands/CommandNames.h"
#include "platform/lingo/Lingo.h"

TEST(CaptureEngineInit, RecordLayoutAndValues) {
    static_assert(sizeof(CaptureEngineInit) == 160);
    EXPECT_EQ(offsetof(CaptureEngineInit, company), 8u);
    EXPECT_EQ(offsetof(CaptureEngineInit, networkLibrary), 40u);
    EXPECT_EQ(offsetof(CaptureEngineInit, astronomy), 84u);
    EXPECT_EQ(offsetof(CaptureEngineInit, uvcCameras), 100u);
    EXPECT_EQ(offsetof(CaptureEngineInit, mainWindow), 104u);
    EXPECT_EQ(offsetof(CaptureEngineInit, direct2d), 112u);
    EXPECT_EQ(offsetof(CaptureEngineInit, triggerFrame), 128u);
    EXPECT_EQ(offsetof(CaptureEngineInit, roiPresets), 152u);

    AppState state;
    state.config.astronomy = true;
    state.config.gige = false;
    state.config.uvcsam = 0x2a;
    state.config.company = "Calvexa";
    state.config.app = "Astryn";
    state.config.driverLibrary = "orielcam.dll";
    state.general.rgbGain = true;
    const CaptureEngineTexts texts = MakeCaptureEngineTexts(state.config);
    int window = 0;
    const CaptureEngineInit record = MakeCaptureEngineInit(state, texts, &window, false);
    uint32_t words[40];
    std::memcpy(words, &record, sizeof words);
    const uint32_t messages[] = {1128, 1131, 1126, 1127, 1137, 2124, 2125, 2138, 1164};
    for (size_t i = 0; i < 9; ++i)
        EXPECT_EQ(words[12 + i], messages[i]) << "offset " << 48 + 4 * i;
    EXPECT_EQ(words[21], 1u);  // astronomy
    EXPECT_EQ(words[22], 1u);  // network cameras
    EXPECT_EQ(words[23], 0u);  // GigE
    EXPECT_EQ(words[24], 0u);
    EXPECT_EQ(words[29], 1u);  // RGB gains
    EXPECT_EQ(words[31], 0x2au);
    EXPECT_EQ(record.registryRoot, kCaptureRootCurrentUser);
    EXPECT_EQ(std::u16string(record.application), u"Astryn");
    EXPECT_EQ(std::u16string(record.driverLibrary), u"orielcam.dll");
    EXPECT_EQ(record.mainWindow, &window);
    EXPECT_EQ(record.demosaic, nullptr);
    EXPECT_EQ(record.roiPresets, &RoiPresetsForEngine);
    // The machine switch hands the engine the demosaic callback.
    state.switches.demosaicCallback = true;
    EXPECT_EQ(MakeCaptureEngineInit(state, texts, &window, false).demosaic, &DemosaicForEngine);
}

TEST(MainWindowTitle, LanguageTitleThenDisplayNameThenCompanyAndApplication) {
    ProductConfig c;
    c.app = "Vireon";
    c.company = "Calvexa";
    c.appDisplay = "Display";
    EXPECT_EQ(MainWindowTitle(c, "en"), "Vireon");
    c.showCompanyOnMainWindow = true;
    EXPECT_EQ(MainWindowTitle(c, "en"), "Calvexa Vireon");
    c.showAppDisplayOnMainWindow = true;
    EXPECT_EQ(MainWindowTitle(c, "en"), "Display");
    c.titles["de"] = u"Titel";
    EXPECT_EQ(MainWindowTitle(c, "de"), "Titel");
    EXPECT_EQ(MainWindowTitle(c, "en"), "Display");
}

TEST(HelpDocument, LanguageDocumentElseEnglishElseNone) {
    ScratchFolder folder;
    const auto bin = folder.path() / "bin";
    const auto help = folder.path() / "help";
    std::filesystem::create_directories(bin);
    std::filesystem::create_directories(help);
    EXPECT_FALSE(FindHelpDocument(bin.string(), "de").has_value());
    WriteBytes(help / "en.pdf", {1});
    EXPECT_EQ(FindHelpDocument(bin.string(), "de"), (help / "en.pdf").string());
    WriteBytes(help / "de.pdf", {1});
    EXPECT_EQ(FindHelpDocument(bin.string(), "de"), (help / "de.pdf").string());
    EXPECT_EQ(FindHelpDocument(bin.string(), "en"), (help / "en.pdf").string());
}

TEST(MainMenu, ResourcesLoadAndFixUpsFollowTheConfiguration) {
    ASSERT_TRUE(lingo_init(std::string(RESOURCE_FOLDER) + "/lingo", "en"));
    const std::string menus = std::string(RESOURCE_FOLDER) + "/menus";
    auto microscope = LoadMenuResource(menus, 128);
    ASSERT_TRUE(microscope.has_value());
    ProductConfig config;
    config.nose = true;
    config.extras.push_back({"", "tool", {{"en", u"Tool"}, {"de", u"Werkzeug"}}});
    ApplyMainMenuFixups(*microscope, config, false, "de");
    const MenuNode& help = microscope->popups.back();
    EXPECT_EQ(FindMenuCommand(help, 57667), nullptr);
    EXPECT_EQ(help.text, "&About Vireon");
    // In the Setup menu, beside Preferences.
    const auto setup = std::find_if(microscope->popups.begin(), microscope->popups.end(),
                                    [](const MenuNode& popup) { return popup.text == "&Setup"; });
    ASSERT_NE(setup, microscope->popups.end());
    ASSERT_NE(FindMenuCommand(*setup, kCmdPreferences), nullptr);
    const MenuNode* extra = FindMenuCommand(*setup, kCmdFirstExtraProgram);
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(extra->text, "Werkzeug");
    EXPECT_EQ(FindMenuCommand(microscope->popups[microscope->popups.size() - 3], 31631), nullptr);

    auto astronomy = LoadMenuResource(menus, 129);
    ASSERT_TRUE(astronomy.has_value());
    ApplyMainMenuFixups(*astronomy, ProductConfig{}, true, "en");
    EXPECT_NE(FindMenuCommand(astronomy->popups.back(), 57667), nullptr);
}

TEST(MainMenu, MalformedTablesAreRefused) {
    for (const char* text :
         {"", "item 1 x", "popup A\n item x y\nend", "popup A\n", "end", "popup A\nbogus\nend"})
        EXPECT_FALSE(ParseMenuResource(1, text).has_value()) << text;
    for (const char* text : {"", "1 2 x", "-4", "70000"})
        EXPECT_FALSE(ParseToolbarResource(text).has_value()) << text;
}

TEST(MainToolbar, ButtonsInResourceOrderAndTheirTooltips) {
    const std::string folder = std::string(RESOURCE_FOLDER) + "/toolbars";
    const auto microscope = LoadToolbarResource(folder, 128);
    const auto astronomy = LoadToolbarResource(folder, 129);
    ASSERT_TRUE(microscope && astronomy);
    EXPECT_EQ(microscope->size(), 45u);
    EXPECT_EQ(microscope->front(), 57601);
    EXPECT_EQ(microscope->back(), 31478);
    EXPECT_EQ(astronomy->size(), 36u);
    EXPECT_EQ(astronomy->back(), 31596);

    const auto microscopeLabels = ToolbarLabelTable(false);
    const auto astronomyLabels = ToolbarLabelTable(true);
    EXPECT_EQ(microscopeLabels.size(), 51u);
    EXPECT_STREQ(ToolbarLabelKey(microscopeLabels, 30844), "ids_tl");
    EXPECT_STREQ(ToolbarLabelKey(astronomyLabels, 30844), "ids_autocapture");
    EXPECT_STREQ(ToolbarLabelKey(microscopeLabels, 31447), "ids_circle");
    EXPECT_EQ(ToolbarLabelKey(microscopeLabels, 12345), nullptr);
}
