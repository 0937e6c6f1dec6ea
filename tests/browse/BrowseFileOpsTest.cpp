// File operations of the browser on real files: file lists, copy and move with their questions,
// links and the trash.
#include <gtest/gtest.h>
#include <wx/defs.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "BrowseTestSupport.h"
#include "browse/BrowseFileOps.h"
#include "browse/ThumbnailStrip.h"
#include "tests/support/TestDataHome.h"

namespace {

namespace fs = std::filesystem;

// Runs the browser's file operations on real files in a scratch folder and judges them by what is
// on disk afterwards. The transfer tests share a fixture with a "from" and a "to" folder that
// clash in one name; it passes each operation a scripted answer in place of a dialog and records
// every question. The launch tests start real processes that are not waited for, so they poll for
// the file the process leaves behind. Where a test changes an environment variable, it puts the
// value back before checking the files.
std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(BrowseUriListTest, AwkwardNamesSurviveTheRoundTrip) {
    const std::vector<std::string> paths = {"/tmp/a b/it's \"x\";$(x).jpg", "/tmp/100%/ü.png",
                                            "/plain/p.tif"};
    const std::string list = BrowseUriList(paths);
    // These 13 characters end just before the first space of "a b", so the slashes must have
    // stayed as they are while the space was encoded.
    EXPECT_EQ(list.substr(0, 13), "file:///tmp/a");
    EXPECT_EQ(list.find(' '), std::string::npos);
    EXPECT_EQ(ParseBrowseUriList(list), paths);
    // Comments, foreign hosts and other schemes are no local files; an encoded NUL is refused.
    EXPECT_EQ(ParseBrowseUriList("# c\nhttp://x/y.jpg\nfile://other/z.jpg\nfile:///a%00b\nfile:///ok.jpg"),
              std::vector<std::string>{"/ok.jpg"});
}

class BrowseTransferTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(scratch_.Images() + "from");
        fs::create_directories(scratch_.Images() + "to");
        a_ = From("a.jpg", "new a");
        b_ = From("b.jpg", "new b");
        // The only name present in both folders, so moving or copying a and b raises exactly one
        // question.
        std::ofstream(To("b.jpg")) << "old b";
    }
    std::string From(const std::string& name, const std::string& text) {
        const std::string path = scratch_.Images() + "from/" + name;
        std::ofstream(path) << text;
        return path;
    }
    std::string To(const std::string& name) const { return scratch_.Images() + "to/" + name; }
    // The callback writes to asked_ through this, so it must not be kept longer than the fixture
    // lives.
    BrowseAsk Answer(int answer) {
        return [this, answer](const std::string& text) {
            asked_.push_back(text);
            return answer;
        };
    }

    BrowseScratch scratch_;
    std::string a_, b_;
    std::vector<std::string> asked_;
};

TEST_F(BrowseTransferTest, CopyAsksBeforeReplacing) {
    struct Case {
        int answer;
        bool ok;
        const char* b;
    } cases[] = {{wxYES, true, "new b"}, {wxNO, true, "old b"}, {wxCANCEL, false, "old b"}};
    for (const Case& c : cases) {
        // A round answered with wxYES leaves "new b" here, so each round first puts the old text
        // back. Removing a.jpg at the end of the round serves the same purpose: left in place, it
        // would be a second clash.
        std::ofstream(To("b.jpg")) << "old b";
        asked_.clear();
        // Files are taken in the order given: a.jpg is already copied when b.jpg raises the
        // question. That is why a.jpg is expected in the target even for wxCANCEL, where the
        // result is false.
        EXPECT_EQ(TransferBrowseFiles({a_, b_}, scratch_.Images() + "to", false, Answer(c.answer)), c.ok);
        EXPECT_EQ(ReadWhole(To("a.jpg")), "new a");
        EXPECT_EQ(ReadWhole(To("b.jpg")), c.b) << c.answer;
        // Must stop the test on failure, since the next check reads asked_[0].
        ASSERT_EQ(asked_.size(), 1u);
        EXPECT_NE(asked_[0].find("b.jpg"), std::string::npos);
        EXPECT_TRUE(fs::exists(a_) && fs::exists(b_));
        fs::remove(To("a.jpg"));
    }
}

TEST_F(BrowseTransferTest, MoveTakesTheFilesAndLeavesAFileInItsOwnFolder) {
    EXPECT_TRUE(TransferBrowseFiles({a_, b_}, scratch_.Images() + "to", true, Answer(wxYES)));
    EXPECT_FALSE(fs::exists(a_));
    EXPECT_FALSE(fs::exists(b_));
    EXPECT_EQ(ReadWhole(To("b.jpg")), "new b");
    // Pasting files into the folder they are in changes nothing and asks nothing.
    asked_.clear();
    EXPECT_TRUE(TransferBrowseFiles({To("a.jpg")}, scratch_.Images() + "to", false, Answer(wxYES)));
    EXPECT_TRUE(asked_.empty());
    EXPECT_EQ(ReadWhole(To("a.jpg")), "new a");
}

TEST_F(BrowseTransferTest, LinksAreNamedAfterTheFileAndAskBeforeReplacing) {
    // The result tells three outcomes apart: 1 for a link made, -1 for this file skipped, 0 for
    // cancelled.
    EXPECT_EQ(CreateBrowseShortcut(a_, scratch_.Images() + "to", Answer(wxYES)), 1);
    EXPECT_EQ(fs::read_symlink(To("a.jpg.lnk")), fs::path(a_));
    EXPECT_EQ(CreateBrowseShortcut(a_, scratch_.Images() + "to", Answer(wxNO)), -1);
    EXPECT_EQ(CreateBrowseShortcut(a_, scratch_.Images() + "to", Answer(wxCANCEL)), 0);
    // The first link met no existing name and asked nothing; the two questions come from the wxNO
    // and wxCANCEL calls.
    EXPECT_EQ(asked_.size(), 2u);
    EXPECT_EQ(CreateBrowseShortcut(b_, scratch_.Images() + "to", Answer(wxYES)), 1);
    // A real file of the link's name is never replaced by a link.
    std::ofstream(To("c.jpg.lnk")) << "file";
    // The answer offered is wxYES, so the -1 comes from the existing file itself and not from the
    // reply.
    EXPECT_EQ(CreateBrowseShortcut(From("c.jpg", "c"), scratch_.Images() + "to", Answer(wxYES)), -1);
    EXPECT_EQ(ReadWhole(To("c.jpg.lnk")), "file");
}

TEST_F(BrowseTransferTest, TrashKeepsTheFileAndWhereItCameFrom) {
    // Puts the trash inside the scratch folder, which keeps the test out of the user's own trash.
    const std::string data = scratch_.Images() + "data";
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    ASSERT_TRUE(MoveBrowseFileToTrash(a_));
    // The first file is gone from "from", so this makes a new one at the same path. Both want the
    // name a.jpg in the trash, and the second has to get a.jpg.2 without overwriting the first.
    const std::string second = From("a.jpg", "second a");
    ASSERT_TRUE(MoveBrowseFileToTrash(second));
    RestoreStartDataHome();
    EXPECT_FALSE(fs::exists(a_));
    EXPECT_EQ(ReadWhole(data + "/Trash/files/a.jpg"), "new a");
    EXPECT_EQ(ReadWhole(data + "/Trash/files/a.jpg.2"), "second a");
    const std::string info = ReadWhole(data + "/Trash/info/a.jpg.trashinfo");
    EXPECT_NE(info.find("[Trash Info]\nPath=" + a_ + "\nDeletionDate="), std::string::npos) << info;
    EXPECT_FALSE(MoveBrowseFileToTrash(scratch_.Images() + "from/none.jpg"));
}

}  // namespace

namespace {

TEST(BrowseLaunchTest, AnAwkwardNameReachesTheProgramAsOneArgument) {
    BrowseScratch scratch;
    // Both kinds of quote, a command substitution and backticks: if a shell interpreted the name,
    // touch would create something else and the exact path would never appear.
    const std::string name = scratch.Image("it's \"x\"; $(touch y) `z`.jpg");
    ASSERT_TRUE(LaunchWithArgument("touch", name));
    // The launch returns without waiting for touch, so look for the file up to 200 times, 10 ms
    // apart, about two seconds.
    for (int i = 0; i < 200 && !std::filesystem::exists(name); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(std::filesystem::exists(name));
    EXPECT_FALSE(LaunchWithArgument("no-such-program-here", name));
}

}  // namespace

namespace {

// The properties request goes to the session bus through dbus-send; a stand-in of that name on
// PATH records its arguments, one a line.
TEST(BrowseLaunchTest, PropertiesAskTheFileManagerWithAnEncodedUri) {
    BrowseScratch scratch;
    const std::string bin = scratch.Image("bin");
    fs::create_directories(bin);
    const std::string record = scratch.Image("args.txt");
    {
        std::ofstream script(bin + "/dbus-send");
        // The arguments go to a .part file that is renamed when complete. The test waits for the
        // final name to exist, so it cannot read a half-written record.
        script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" << record
               << ".part\"\nmv \"" << record << ".part\" \"" << record << "\"\n";
    }
    fs::permissions(bin + "/dbus-send", fs::perms::owner_all);
    // Copied into a string because setenv may invalidate the pointer getenv returned.
    const std::string oldPath = ::getenv("PATH") ? ::getenv("PATH") : "";
    ::setenv("PATH", (bin + ":" + oldPath).c_str(), 1);
    const bool sent = ShowBrowseFileProperties("/data/a b,c;$(x).png");
    ::setenv("PATH", oldPath.c_str(), 1);
    // Checked only after PATH is restored, so a failure here does not leave the changed PATH to
    // later tests.
    ASSERT_TRUE(sent);
    for (int i = 0; i < 500 && !fs::exists(record); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The comma has to arrive as %2C: dbus-send splits array values at commas and would otherwise
    // pass two broken entries.
    EXPECT_EQ(ReadWhole(record),
              "--session\n--type=method_call\n--dest=org.freedesktop.FileManager1\n/org/freedesktop/"
              "FileManager1\norg.freedesktop.FileManager1.ShowItemProperties\narray:string:file:///data/"
              "a%20b%2Cc%3B%24%28x%29.png\nstring:\n");
}

}  // namespace
