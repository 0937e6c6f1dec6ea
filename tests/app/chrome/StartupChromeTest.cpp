// Start-up chrome: the splash file's checks, the recent-file list in the File menu and the saved
// layout dropped once after a language change.
#include <wx/mdi.h>
#include <wx/menu.h>

#include <cstring>
#include <fstream>

#include "ChromeFrameFixture.h"
#include "app/LayoutVersion.h"
#include "app/chrome/RecentFiles.h"
#include "app/chrome/SplashWindow.h"

namespace {

// A BMP file of the given bit depth with its pixels; `sizeDelta` spoils its size field and
// `pixelBytes` (when set) overrides how many pixel bytes follow the header.
std::vector<uint8_t> SplashBmp(int bits, int width, int height, int sizeDelta = 0, int pixelBytes = -1) {
    // Rows are padded to whole 32-bit words: 24 bits at width 40 make 960 bits, rounded up to 30
    // words, so a stride of 120 bytes.
    const int stride = (width * bits + 31) / 32 * 4;
    // An override also skips the multiplication, which would overflow an int for the 1 << 20
    // square case.
    const int pixels = pixelBytes >= 0 ? pixelBytes : stride * height;
    // The file header takes 14 bytes and the info header 40. Header fields not written below keep
    // the filler 0x55, as do the pixels.
    std::vector<uint8_t> bmp(14 + 40 + pixels, 0x55);
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(bmp.data() + at, &v, 4); };
    auto put16 = [&](size_t at, uint16_t v) { std::memcpy(bmp.data() + at, &v, 2); };
    bmp[0] = 'B', bmp[1] = 'M';
    // The size field is derived from the real buffer length, so an overridden pixel count still
    // gives a consistent size, and only sizeDelta makes the field disagree with the file.
    put32(2, uint32_t(bmp.size() + sizeDelta));
    put32(6, 0);
    put32(10, 54);
    put32(14, 40);
    put32(18, uint32_t(width));
    put32(22, uint32_t(height));
    put16(26, 1);
    put16(28, uint16_t(bits));
    put32(30, 0);
    return bmp;
}

// Builds what ReadSplashBytes takes apart: a 28-byte key, then the body scrambled with that key.
// The key is a fixed pattern that wraps at 256, so each run tests the same bytes.
std::vector<uint8_t> SplashFileOf(const std::vector<uint8_t>& body) {
    std::vector<uint8_t> file(28);
    for (int i = 0; i < 28; ++i)
        file[i] = uint8_t(17 * i + 5);
    const std::vector<uint8_t> scrambled = ScrambleSplashBody(file.data(), body.data(), body.size());
    file.insert(file.end(), scrambled.begin(), scrambled.end());
    return file;
}

}  // namespace

TEST(SplashFile, OnlyWholeDeepBitmapsAreShown) {
    const std::optional<std::vector<uint8_t>> good = ReadSplashBytes(SplashFileOf(SplashBmp(24, 40, 30)));
    ASSERT_TRUE(good);
    // The reader hands back the bitmap without its 14-byte file header: 40 bytes of info header
    // and 30 rows of 120 bytes, 3640 in all.
    EXPECT_EQ(good->size(), 40u + 120u * 30u);
    EXPECT_TRUE(ReadSplashBytes(SplashFileOf(SplashBmp(32, 8, 8))));
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
    };
    // Seven bytes are cut after the size field was written, so the field promises more than the
    // file holds.
    std::vector<uint8_t> truncated = SplashFileOf(SplashBmp(24, 40, 30));
    truncated.resize(truncated.size() - 7);
    std::vector<uint8_t> flipped = SplashFileOf(SplashBmp(24, 40, 30));
    // Index 28 is the first byte after the key, so the change hits the start of the scrambled body
    // and leaves the key intact.
    flipped[28] ^= 0xff;
    // Each case spoils one property. "short pixels" has a correct size field but 3599 of the 3600
    // bytes its dimensions need. "huge size" needs 2^42 pixel bytes, which is 0 in 32-bit
    // arithmetic, so a check done in 32 bits would accept its 16 bytes.
    for (const Case& c : {Case{"8-bit", SplashFileOf(SplashBmp(8, 40, 30))},
                          Case{"size field one more", SplashFileOf(SplashBmp(24, 40, 30, 1))},
                          Case{"size field one less", SplashFileOf(SplashBmp(24, 40, 30, -1))},
                          Case{"short pixels", SplashFileOf(SplashBmp(24, 40, 30, 0, 120 * 30 - 1))},
                          Case{"huge size", SplashFileOf(SplashBmp(32, 1 << 20, 1 << 20, 0, 16))},
                          Case{"truncated file", truncated}, Case{"no BM", flipped},
                          Case{"key only", std::vector<uint8_t>(28, 1)}, Case{"empty", {}}})
        EXPECT_FALSE(ReadSplashBytes(c.file)) << c.what;
    EXPECT_FALSE(ReadSplashFile("/nonexistent/vireon.dis"));
}

TEST(LayoutVersion, ALanguageChangeDiscardsTheWorkspaceOnce) {
    MemoryProfile profile;
    // The stored version is the current one, so the language alone decides the first calls.
    profile.WriteInt("Ui", "UiVersion", kCurrentLayoutVersion);
    profile.WriteString("Ui", "UiLangName", "English");
    profile.WriteString("Workspace", "Panes", "saved");
    EXPECT_TRUE(KeepOrDiscardWorkspace(profile, "English"));
    EXPECT_EQ(profile.GetString("Workspace", "Panes"), "saved");
    EXPECT_FALSE(KeepOrDiscardWorkspace(profile, "Deutsch"));
    EXPECT_EQ(profile.GetString("Workspace", "Panes"), "");
    // A second call with the same new language must keep this value, which shows that the
    // discarding call also stored the language.
    profile.WriteString("Workspace", "Panes", "new");
    EXPECT_TRUE(KeepOrDiscardWorkspace(profile, "Deutsch"));
    EXPECT_EQ(profile.GetString("Workspace", "Panes"), "new");
    // The marker forces a discard even though version and language match. It is then written back
    // as 0, and the default of -1 below tells a stored 0 from an absent entry.
    profile.WriteInt("Ui", "ResetLayout", kResetLayoutMarker);
    EXPECT_FALSE(KeepOrDiscardWorkspace(profile, "Deutsch"));
    EXPECT_EQ(profile.GetInt("Ui", "ResetLayout", -1), 0);
}

TEST(RecentFileListLimit, KeepsTheNewestUpToTheLimit) {
    MemoryProfile profile;
    RecentFileList list(profile);
    // Twelve is more than the list grants: after ten additions 8 entries remain, 9.png down to
    // 2.png.
    list.Load(12);
    for (int i = 0; i < 10; ++i)
        list.Add("/p/" + std::to_string(i) + ".png");
    EXPECT_EQ(list.Entries().size(), 8u);
    // An entry already in the list moves to the front instead of appearing twice, so the count
    // stays at 8.
    list.Add("/p/3.png");
    EXPECT_EQ(list.Entries().front(), "/p/3.png");
    EXPECT_EQ(list.Entries().size(), 8u);
    list.Add("/p/a&b.png");
    // A single & marks the menu mnemonic, so the digit gets one and the & of the file name is
    // doubled to show literally.
    EXPECT_EQ(list.MenuLabels().front(), "&1 a&&b.png");
    list.SetLimit(0);
    list.Add("/p/z.png");
    EXPECT_TRUE(list.Entries().empty());
}

class RecentFilesMenuTest : public ChromeFrameTest {};

TEST_F(RecentFilesMenuTest, MaxRecentFilesTwoListsTheLastTwoOpened) {
    state_.maxRecentFiles = 2;
    StartMainFrame();
    for (int i = 1; i <= 5; ++i)
        ASSERT_NE(OpenPicture(32, 24, "recent" + std::to_string(i) + ".png"), nullptr);
    wxMenu* file = main_->GetMenuBar()->GetMenu(0);
    std::vector<wxString> recent;
    // GetItemLabelText drops the mnemonic mark, so the entries read "1 ..." and not "&1 ...".
    for (wxMenuItem* item : file->GetMenuItems())
        if (item->GetItemLabelText().Contains("recent")) recent.push_back(item->GetItemLabelText());
    EXPECT_EQ(recent, (std::vector<wxString>{"1 recent5.png", "2 recent4.png"}));

    // With every window closed an entry still opens its file.
    std::vector<wxMDIChildFrame*> frames;
    // The frames are gathered before any is closed, because closing removes views from the list
    // this loop walks. From each view the climb through its parents stops at the nearest child
    // frame.
    for (CScopeView* view : ScopeViewList())
        for (wxWindow* window = view; window; window = window->GetParent())
            if (auto* frame = dynamic_cast<wxMDIChildFrame*>(window)) {
                frames.push_back(frame);
                break;
            }
    for (wxMDIChildFrame* frame : frames)
        frame->Close(true);
    // A closed frame is destroyed later from the event loop, so the empty list has to be waited
    // for.
    ASSERT_TRUE(GuiWaitFor([] { return ScopeViewList().empty(); }));
    ASSERT_TRUE(ClickFrameMenu(main_, {"File", "2 recent4.png"}));
    ASSERT_TRUE(GuiWaitFor([] { return ScopeViewList().size() == 1; }));
    EXPECT_EQ(ScopeViewList().back()->SourcePath(), folder_.File("recent4.png"));
}
