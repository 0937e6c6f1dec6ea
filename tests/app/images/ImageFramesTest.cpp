// ImageFramesTest.cpp - images opened into real child frames by path and message, and saved back.
#include "app/images/ImageFrames.h"

#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/log.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/tokenzr.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <string>
#include <vector>

#include "TabsBehindMessages.h"
#include "WxTestApp.h"
#include "app/MainFrame.h"
#include "app/ProductConfig.h"
#include "commands/CommandNames.h"
#include "platform/framehub/Framehub.h"
#include "platform/lingo/Lingo.h"
#include "platform/picfile/DibLayout.h"
#include "tests/support/GuiHarness.h"
#include "tests/support/MainFrameFixture.h"
#include "view/CommandIds.h"
#include "view/ScopeViewList.h"

namespace {

// A picture with distinct samples in every channel, so that a swapped channel or row shows.
cv::Mat Pattern(int width, int height, int type) {
    // cv::Mat takes rows before columns, so the height goes first; swapped, the 61 x 37 pictures
    // would come out 37 wide.
    cv::Mat image(height, width, type);
    const int channels = image.channels();
    const bool deep = image.depth() == CV_16U;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < channels; ++c) {
                // The steps 7, 13 and 50 make neighbouring columns, rows and channels differ. At
                // x=3, y=2, c=1 the value is 21 + 26 + 50 = 97, stored as 97 in 8 bits and as 97 *
                // 251 + 1 = 24348 in 16 bits.
                const int value = (x * 7 + y * 13 + c * 50) % 256;
                // Deep samples spread over the 16-bit range, so a loss of the low byte shows; the
                // largest, 255 * 251 + 2 = 64007, still fits uint16_t.
                if (deep)
                    image.ptr<uint16_t>(y)[x * channels + c] = uint16_t(value * 251 + c);
                else
                    image.ptr<uint8_t>(y)[x * channels + c] = uint8_t(value);
            }
        }
    }
    return image;
}

// The view's image as OpenCV holds pictures: rows from the top, samples in stored order.
cv::Mat ViewPicture(const uint8_t* dib) {
    const BitmapInfoHeader& h = *DibHeader(dib);
    const int height = int(DibHeight(h));
    // Bit counts are per pixel: 24 and 48 hold three samples, and other counts are taken as a
    // single grey sample.
    const int channels = h.biBitCount == 24 || h.biBitCount == 48 ? 3 : 1;
    // 16 and 48 bits per pixel give 16-bit samples, 8 and 24 give 8-bit ones; 24 needs the strict
    // comparison to stay on the 8-bit side.
    const int depth = h.biBitCount > 24 || h.biBitCount == 16 ? CV_16U : CV_8U;
    cv::Mat picture(height, h.biWidth, CV_MAKETYPE(depth, channels));
    // Counts the samples of one row only, 61 * 3 = 183 bytes for a 24-bit row, so padding at the
    // end of a DIB row is never copied into the picture.
    const size_t rowBytes = picture.cols * picture.elemSize();
    // The DIB stores its bottom row first. With 37 rows, picture row 0 is read from stored row 36
    // and picture row 36 from stored row 0.
    for (int y = 0; y < height; ++y)
        std::memcpy(picture.ptr(y), DibPixels(dib) + DibStride(h) * (height - 1 - y), rowBytes);
    return picture;
}

// Size and type are compared first because cv::norm throws when they differ; an unreadable file,
// which cv::imread returns as an empty picture, thus gives false. NORM_INF is the largest single
// difference, so zero means that every sample matches.
bool SameSamples(const cv::Mat& a, const cv::Mat& b) {
    return a.size() == b.size() && a.type() == b.type() && cv::norm(a, b, cv::NORM_INF) == 0;
}

// Error output is merged into the returned text, so a failed expectation that prints it also shows
// what the tool complained about. If the pipe cannot be started the result is empty, and the
// searches in it fail.
std::string RunTiffinfo(const std::string& path) {
    std::string output;
    FILE* pipe = ::popen(("tiffinfo '" + path + "' 2>&1").c_str(), "r");
    if (!pipe) return output;
    char buffer[512];
    // fgets returns at most 511 characters at a time; longer lines arrive in pieces and are joined
    // again here.
    while (std::fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    ::pclose(pipe);
    return output;
}

// wx is started once for the suite, while each test gets its own main frame, so the view list is
// expected to start empty every time.
class ImageFramesTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(StartWxForTests()) << "needs an X display"; }

    void SetUp() override {
        ASSERT_TRUE(LoadTestTexts());
        ApplyProductDefaults(state_.config);
        main_ = ShowTestMainFrame(state_, profile_, {.size = {1200, 800}, .atCorner = false, .raise = false});
        ASSERT_NE(main_, nullptr);
        GuiSettle();
    }

    void TearDown() override {
        main_->Destroy();
        // wx defers the deletion of a destroyed top-level window to its event loop, so events are
        // run here, before framehub_fini ends the framework beneath the windows.
        GuiSettle();
        framehub_fini();
    }

    // The view of the image frame opened last, or null.
    static CScopeView* LastView() { return ScopeViewList().empty() ? nullptr : ScopeViewList().back(); }

    AppState state_;
    MemoryProfile profile_;
    // Owned by wx: it is ended with Destroy(), not with delete.
    CMainFrame* main_ = nullptr;
    // Stands in for the person at modal dialogs: savePath is the file given to the save dialog,
    // and messages collects the texts of message boxes in the order they appear.
    FrameDialogAnswers answers_;
    FrameScratchFolder folder_;
};

TEST_F(ImageFramesTest, GreyColourAndDeepImagesOpenInFramesAndSaveAsTiffWithTheirSamples) {
    struct Case {
        const char* name;
        int type;
        int bitCount;
        bool lossless;
    };
    // JPEG changes samples when it compresses, so that case is checked for size and depth against
    // the original, but not for its samples.
    const Case cases[] = {{"grey8.png", CV_8UC1, 8, true},
                          {"colour24.jpg", CV_8UC3, 24, false},
                          {"grey16.tif", CV_16UC1, 16, true},
                          {"colour48.tif", CV_16UC3, 48, true}};
    // Frames of earlier cases stay open, so the expected number of views grows by one with each
    // case.
    int opened = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // At a width of 61 the rows of the four cases take 61, 183, 122 and 366 bytes. None is a
        // multiple of four, so DIB row padding comes into play each time, and unequal sides reveal
        // swapped dimensions.
        const cv::Mat original = Pattern(61, 37, c.type);
        const std::string source = folder_.File(c.name);
        ASSERT_TRUE(cv::imwrite(source, original));

        main_->imageFrames().OpenPath(source);
        GuiSettle();
        ASSERT_EQ(ScopeViewList().size(), size_t(++opened));
        CScopeView* view = LastView();
        auto* frame = dynamic_cast<CScopeFrame*>(view->GetParent());
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->GetTitle(), c.name);
        ASSERT_NE(view->Image(), nullptr);
        const BitmapInfoHeader& header = *DibHeader(view->Image());
        EXPECT_EQ(header.biWidth, 61);
        EXPECT_EQ(DibHeight(header), 37u);
        EXPECT_EQ(header.biBitCount, c.bitCount);
        const cv::Mat shown = ViewPicture(view->Image());
        if (c.lossless) {
            EXPECT_TRUE(SameSamples(shown, original));
        }

        const std::string saved = folder_.File(std::string(c.name) + ".tif");
        // Must be set before the command is sent, because the save dialog is answered while
        // ProcessEvent is still running.
        answers_.savePath = saved;
        wxCommandEvent saveAs(wxEVT_MENU, WxCommandId(kCmdSaveAs));
        frame->GetEventHandler()->ProcessEvent(saveAs);
        GuiSettle();
        // The streamed part is evaluated only when the expectation fails, so front() is not called
        // on an empty list.
        EXPECT_TRUE(answers_.messages.empty()) << answers_.messages.front();
        // The image keeps its own file; the copy went to the chosen one.
        EXPECT_EQ(frame->GetTitle(), c.name);
        EXPECT_EQ(view->SourcePath(), source);

        // Readers outside the program see the same picture.
        const cv::Mat reread = cv::imread(saved, cv::IMREAD_UNCHANGED);
        // Compared with what the view showed, not with the original, so the JPEG case must match
        // exactly too: TIFF saving may add no loss of its own.
        EXPECT_TRUE(SameSamples(reread, shown));
        const std::string info = RunTiffinfo(saved);
        EXPECT_NE(info.find("Image Width: 61 Image Length: 37"), std::string::npos) << info;
        // Tiffinfo reports bits per sample, not per pixel: 8 and 24 become 8, 16 and 48 become 16.
        EXPECT_NE(info.find("Bits/Sample: " + std::to_string(c.bitCount > 24 || c.bitCount == 16 ? 16 : 8)),
                  std::string::npos)
            << info;
        EXPECT_NE(info.find("Samples/Pixel: " + std::to_string(original.channels())), std::string::npos)
            << info;
    }
}

TEST_F(ImageFramesTest, DamagedOrMissingFilesGiveOneMessageAndNoFrame) {
    const cv::Mat picture = Pattern(40, 30, CV_8UC3);
    std::vector<uchar> png, jpeg, tiff, bmp;
    cv::imencode(".png", picture, png);
    cv::imencode(".jpg", picture, jpeg);
    cv::imencode(".tif", picture, tiff);
    cv::imencode(".bmp", picture, bmp);
    struct Damage {
        std::string name;
        std::vector<uchar> bytes;
    };
    // The cuts end at different depths: halfway through the PNG, within the first bytes of the
    // JPEG and TIFF, and just past the 54 bytes of BMP headers. The last entry has a PNG name but
    // no PNG signature.
    std::vector<Damage> damaged = {{"cut.png", {png.begin(), png.begin() + png.size() / 2}},
                                   {"cut.jpg", {jpeg.begin(), jpeg.begin() + 20}},
                                   {"cut.tif", {tiff.begin(), tiff.begin() + 12}},
                                   {"cut.bmp", {bmp.begin(), bmp.begin() + 60}},
                                   {"noise.png", std::vector<uchar>(500, 0x5A)}};
    for (const Damage& d : damaged) {
        SCOPED_TRACE(d.name);
        const std::string path = folder_.File(d.name);
        // The temporary stream is closed at the end of this statement, so the whole file is
        // written before OpenPath reads it.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(d.bytes.data()), d.bytes.size());
        // Emptied for each file, so the count of one below belongs to this file alone.
        answers_.messages.clear();
        main_->imageFrames().OpenPath(path);
        GuiSettle();
        EXPECT_TRUE(ScopeViewList().empty());
        ASSERT_EQ(answers_.messages.size(), 1u);
        // rfind with position 0 can match only at the start, which makes this a test for the
        // prefix; the reason that follows differs between formats.
        EXPECT_EQ(answers_.messages[0].rfind("The file could not be opened.\n", 0), 0u)
            << answers_.messages[0];
        EXPECT_NE(answers_.messages[0].find(path), std::string::npos);
    }
    answers_.messages.clear();
    // A missing file has its own message, without the "could not be opened" line that damaged
    // files get.
    main_->imageFrames().OpenPath(folder_.File("absent.png"));
    GuiSettle();
    EXPECT_TRUE(ScopeViewList().empty());
    ASSERT_EQ(answers_.messages.size(), 1u);
    EXPECT_EQ(answers_.messages[0], "The file was not found.\n" + folder_.File("absent.png"));
}

// A file that is refused, named on the command line or chosen with File > Open, shows its message with
// no tab of its own behind it and leaves none; the image opened before keeps its tab. A SER file cut
// short of the frames its header counts is told damaged or truncated, as a cut picture is.
TEST_F(ImageFramesTest, RefusedFilesLeaveNoTabBehindTheirMessage) {
    // In this test the dialogs' answers and messages go through this object instead of answers_.
    // For each message it also records, in behind, the tabs that were present while the message
    // was up.
    TabsBehindMessages person(main_);
    const std::string kept = folder_.File("kept.png"), cut = folder_.File("cut.png");
    const std::string signedTiff = folder_.File("signed.tif"), video = folder_.File("rec1.avi");
    const std::string shortSer = folder_.File("short.ser");
    ASSERT_TRUE(cv::imwrite(kept, Pattern(20, 10, CV_8UC3)));
    std::vector<uchar> png;
    cv::imencode(".png", Pattern(40, 30, CV_8UC3), png);
    // 60 bytes keep the 8-byte signature and the 25-byte header chunk, so the file is still
    // recognised as a PNG but its image is incomplete.
    std::ofstream(cut, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), 60);
    // 8 x 8 grey frames of 8 bits: the header counts 50, the file holds 3.
    const std::string make =
        "/usr/bin/python3 -c \"import sys, struct; from PIL import Image; "
        "Image.new('I', (9, 7), -5).save(sys.argv[1]); "
        "open(sys.argv[2], 'wb').write(b'LUCAM-RECORDER' + struct.pack('<7i', 0, 0, 0, 8, 8, 8, 50) + "
        "bytes(136) + bytes(3 * 64))\" '" +
        signedTiff + "' '" + shortSer +
        "' && ffmpeg -v error -f lavfi -i testsrc=size=64x48:rate=5 -frames:v 5 '" + video + "'";
    // The commands are joined with &&, so a failure of either tool stops the test here. The SER
    // file has 14 + 28 + 136 = 178 header bytes and 3 * 64 = 192 bytes of frames, where 50 frames
    // would need 3200.
    ASSERT_EQ(std::system(make.c_str()), 0);

    // The good picture comes first, so its tab already exists when the refused files raise their
    // messages.
    main_->imageFrames().OpenCommandLine({"vireon", kept, cut, signedTiff, shortSer});
    GuiSettle();
    ASSERT_EQ(ScopeViewList().size(), 1u);
    EXPECT_EQ(ScopeViewList()[0]->SourcePath(), kept);
    const std::string opened = "The file could not be opened.\n";
    EXPECT_EQ(person.messages,
              (std::vector<std::string>{
                  opened + "The file is damaged or truncated.\n" + cut,
                  opened + "The file holds signed integer samples, which cannot be opened as a picture.\n" +
                      signedTiff,
                  opened + "The file is damaged or truncated.\n" + shortSer}));

    person.savePath = video;
    ASSERT_TRUE(ClickFrameMenu(main_, {"File", "Open..."}));
    // Waits for the fourth message, after the three from the command line, before the texts are
    // compared.
    ASSERT_TRUE(GuiWaitFor([&] { return person.messages.size() == 4; }, kGuiLongWaitMilliseconds));
    GuiSettle();
    EXPECT_EQ(person.messages.back(),
              opened + "The file is not an image format that can be opened.\n" + video);
    EXPECT_EQ(ScopeViewList().size(), 1u);
    // Checked before the loop, which would pass without testing anything if no tabs had been
    // recorded.
    ASSERT_EQ(person.behind.size(), 4u);
    for (const auto& tabs : person.behind)
        EXPECT_EQ(tabs, std::vector<std::string>{"kept.png"});
}

TEST_F(ImageFramesTest, CommandLineAndOpenMessageOpenEachImageOnce) {
    const std::string a = folder_.File("a.png"), b = folder_.File("b.jpg"), notes = folder_.File("notes.txt");
    ASSERT_TRUE(cv::imwrite(a, Pattern(20, 10, CV_8UC1)));
    ASSERT_TRUE(cv::imwrite(b, Pattern(20, 10, CV_8UC3)));
    std::ofstream(notes) << "not an image";
    const std::string link = folder_.File("link.png");
    std::filesystem::create_symlink(a, link);

    // The first entry is the program's name. The empty argument and the text file are passed over
    // without a message, unlike a damaged picture.
    main_->imageFrames().OpenCommandLine({"vireon", a, "", notes, b});
    GuiSettle();
    ASSERT_EQ(ScopeViewList().size(), 2u);
    EXPECT_EQ(ScopeViewList()[0]->SourcePath(), a);
    EXPECT_EQ(ScopeViewList()[1]->SourcePath(), b);
    EXPECT_TRUE(answers_.messages.empty());

    // An image already open, by any letter case or through a link, is brought to the front.
    std::string upper = a;
    // The path ends in the five characters "a.png"; only these are replaced, so the folder part
    // keeps its case.
    upper.replace(upper.size() - 5, 5, "A.PNG");
    main_->imageFrames().OpenPath(upper);
    main_->imageFrames().OpenPath(link);
    GuiSettle();
    EXPECT_EQ(ScopeViewList().size(), 2u);
    // b.jpg was opened last, so a.png can be the active child only if the repeated opens raised
    // its frame.
    EXPECT_EQ(main_->GetActiveChild(), ScopeViewList()[0]->GetParent());

    // The open message frees its path; the new frame shows the file.
    const std::string c = folder_.File("c.png");
    ASSERT_TRUE(cv::imwrite(c, Pattern(8, 8, CV_8UC1)));
    // A heap copy is sent because the receiver frees it; c.c_str() would hand over memory that the
    // string still owns.
    EXPECT_TRUE(SendFrameMessage(main_, 1125, intptr_t(::strdup(c.c_str())), 0));
    GuiSettle();
    ASSERT_EQ(ScopeViewList().size(), 3u);
    EXPECT_EQ(ScopeViewList()[2]->SourcePath(), c);
}

TEST_F(ImageFramesTest, FifosOnTheCommandLineGiveAMessageEachAndTheNextFileStillOpens) {
    const std::string pipe = folder_.File("pipe.jpg"), container = folder_.File("pipe.tft");
    const std::string after = folder_.File("after.png");
    // Nothing ever writes to these pipes. An ordinary blocking open for reading would wait
    // forever, so the test finishes only if opening them does not block.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(container.c_str(), 0600), 0);
    ASSERT_TRUE(cv::imwrite(after, Pattern(12, 8, CV_8UC1)));

    main_->imageFrames().OpenCommandLine({"vireon", pipe, container, after});
    GuiSettle();
    ASSERT_EQ(ScopeViewList().size(), 1u);
    EXPECT_EQ(ScopeViewList()[0]->SourcePath(), after);
    ASSERT_EQ(answers_.messages.size(), 2u);
    // The two pipes fail in different readers, as the second line of each message shows: the
    // picture's and the .tft container's wording differ.
    EXPECT_EQ(answers_.messages[0], "The file could not be opened.\nThe file could not be read.\n" + pipe);
    EXPECT_EQ(answers_.messages[1], "The file could not be opened.\nFailed to read file\n" + container);
}

TEST_F(ImageFramesTest, NewImageMessageShowsTheImageUntitledAndIgnoresNull) {
    // A null image still counts as a handled message, but no frame may appear for it.
    EXPECT_TRUE(SendFrameMessage(main_, 1141, 0, 0));
    GuiSettle();
    EXPECT_TRUE(ScopeViewList().empty());

    DibBuffer image = AllocateDib(30, 20, 24);
    std::memset(DibPixels(image.get()), 0x40, DibStride(*DibHeader(image.get())) * 20);
    // Ownership leaves the buffer here, so the test must not free the block. The view is later
    // expected to hold this very pointer, not a copy.
    uint8_t* block = image.release();
    EXPECT_TRUE(SendFrameMessage(main_, 1141, 0, intptr_t(block)));
    GuiSettle();
    ASSERT_EQ(ScopeViewList().size(), 1u);
    CScopeView* view = LastView();
    EXPECT_EQ(view->Image(), block);
    // A new untitled image counts as modified until it is saved.
    const wxString title = view->GetParent()->GetLabel();
    EXPECT_TRUE(title.EndsWith("*")) << title;
    // Four characters of name plus the star.
    EXPECT_EQ(title.length(), 5u) << title;
    EXPECT_TRUE(view->CanFileSaveAs());
    EXPECT_TRUE(view->CanFileSave());
}

// Each mode opens the formats it reads, and in both the program's own recordings and FITS files.
TEST(OpenFilters, CommandLineAcceptsTheModesOwnFormats) {
    struct Case {
        const char* path;
        bool microscope, astronomy;
    };
    for (Case c : {Case{"a.png", true, true}, Case{"a.JPG", true, true}, Case{"a.tft", true, false},
                   Case{"a.ser", true, true}, Case{"a.fits", true, true}, Case{"a.FTS", true, true},
                   Case{"a.txt", false, false}, Case{"noextension", false, false}}) {
        // The second argument selects astronomy mode. None of these files is created, so the
        // answer comes from the name alone, with the extension's letter case ignored.
        EXPECT_EQ(IsOpenableFile(c.path, false), c.microscope) << c.path;
        EXPECT_EQ(IsOpenableFile(c.path, true), c.astronomy) << c.path;
    }
    // Receives the index of the filter that covers all the openable formats.
    int all = -1;
    const std::string microscope = OpenDialogWildcard(false, all);
    EXPECT_NE(microscope.find("TFT (*.tft)|*.tft"), std::string::npos);
    EXPECT_NE(microscope.find("SER (*.ser)|*.ser"), std::string::npos);
    // The wildcard alternates description and pattern. Empty fields are kept, so a missing one
    // cannot shift the pairs unnoticed.
    wxArrayString parts = wxStringTokenize(wxString::FromUTF8(microscope), "|", wxTOKEN_RET_EMPTY_ALL);
    ASSERT_EQ(parts.size() % 2, 0u);
    // The combined filter is the last but one, followed only by "*.*": with 10 filters, all is 8.
    // Its pattern stands at 2 * all + 1, here 17.
    EXPECT_EQ(int(parts.size() / 2), all + 2);
    EXPECT_TRUE(parts[2 * all + 1].Contains("*.png") && parts[2 * all + 1].Contains("*.tft"));
    EXPECT_EQ(parts.back(), "*.*");
    EXPECT_NE(microscope.find("FITS (*.fit;*.fits;*.fts)|*.fit;*.fits;*.fts"), std::string::npos);
    EXPECT_NE(OpenDialogWildcard(true, all).find("FITS (*.fit;*.fits;*.fts)|*.fit;*.fits;*.fts"),
              std::string::npos);
}

}  // namespace
