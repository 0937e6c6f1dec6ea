// ImageStackingCommandTest.cpp - tests that "Image &Stacking..." averages a video's aligned frames into
// a new image window and says why when a video gives too few frames or none.
#include <gtest/gtest.h>
#include <wx/filedlg.h>

#include <cstdio>
#include <fstream>
#include <opencv2/imgproc.hpp>
#include <string>
#include <vector>

#include "WxTestApp.h"
#include "app/LibraryApi.h"
#include "app/LibraryBinding.h"
#include "app/MainFrame.h"
#include "app/ProductConfig.h"
#include "imaging/multi/stacking/StackingDlg.h"
#include "platform/framehub/Framehub.h"
#include "platform/framehub/ProgramModule.h"
#include "platform/lingo/Lingo.h"
#include "tests/support/GuiHarness.h"
#include "tests/support/MainFrameFixture.h"
#include "view/ScopeView.h"
#include "view/ScopeViewList.h"

namespace image_stacking_test {

// Runs the image stacking command from end to end: synthetic frames are piped into ffmpeg as a
// video, the menu command is run on it in a real main frame, and the new window's pixels are
// compared with the known scene. The fixture answers the file dialog with the test's video and
// leaves the stacking dialog to run by itself. Stack records the number of views before its click,
// so a test judges the outcome by comparing the view list with that count, or by reading the
// collected messages.
constexpr int kWidth = 160;
constexpr int kHeight = 120;
constexpr int kStackWaitMs = 60000;

// Writes the frames (BGR, top row first) as an uncompressed AVI through ffmpeg; whether it worked.
bool WriteVideo(const std::string& path, const std::vector<cv::Mat>& frames) {
    // Raw input has no header, so the size and pixel format given here must match the bytes
    // written below: 160 x 120 pixels of three bytes, 57600 bytes a frame. The output is
    // uncompressed too, so exact pixel values survive, which the test of 10 and 13 needs.
    const std::string command = "ffmpeg -v error -y -f rawvideo -pix_fmt bgr24 -s " + std::to_string(kWidth) +
                                "x" + std::to_string(kHeight) + " -r 25 -i - -c:v rawvideo -pix_fmt bgr24 '" +
                                path + "'";
    FILE* pipe = popen(command.c_str(), "w");
    if (!pipe) return false;
    // Each frame is written as one block, so its rows must lie without gaps in memory; a crop of a
    // larger Mat has to be cloned first, as the callers do.
    for (const cv::Mat& frame : frames)
        std::fwrite(frame.data, 1, frame.total() * frame.elemSize(), pipe);
    // Closing the pipe waits for ffmpeg to end, so the file is complete before the command under
    // test opens it.
    return pclose(pipe) == 0;
}

// Smooth texture with a sharp vertical edge in the middle: dark left, bright right.
cv::Mat Scene() {
    // The 40 extra pixels leave a margin of 20 on each side of the centred frame, so shifts of up
    // to 20 pixels stay inside the scene.
    cv::Mat noise(kHeight + 40, kWidth + 40, CV_8UC3);
    cv::RNG rng(1215);
    rng.fill(noise, cv::RNG::UNIFORM, 0, 256);
    cv::Mat texture;
    cv::GaussianBlur(noise, texture, cv::Size(), 2.5);
    // The texture spans 60 to 140 and the right half then 140 to 220, so the added step does not
    // saturate and most of the later noise fits as well.
    cv::normalize(texture, texture, 60, 140, cv::NORM_MINMAX);
    texture(cv::Rect(texture.cols / 2, 0, texture.cols / 2, texture.rows)) += cv::Scalar::all(80);
    return texture;
}

// The scene seen through a frame shifted by (dx, dy), with Gaussian noise of `sigma`.
cv::Mat Frame(const cv::Mat& scene, int dx, int dy, double sigma, cv::RNG& rng) {
    cv::Mat frame = scene(cv::Rect(20 + dx, 20 + dy, kWidth, kHeight)).clone();
    // Signed 16-bit noise keeps its negative values; the sum is clipped to 0..255 only when it is
    // converted back below.
    cv::Mat noise(frame.size(), CV_16SC3);
    rng.fill(noise, cv::RNG::NORMAL, 0, sigma);
    cv::Mat noisy;
    frame.convertTo(noisy, CV_16SC3);
    noisy += noise;
    noisy.convertTo(frame, CV_8UC3);
    return frame;
}

cv::Mat PictureOf(CScopeView* view) {
    // The Mat over the view's pixels copies nothing and takes the DIB's row stride. The flip then
    // makes a separate picture with the top row first, which stays valid after the view is gone.
    // The image must have 24 bits per pixel.
    const BitmapInfoHeader& h = *DibHeader(view->Image());
    const cv::Mat rows(int(DibHeight(h)), h.biWidth, CV_8UC3, DibPixels(view->Image()), DibStride(h));
    cv::Mat picture;
    cv::flip(rows, picture, 0);
    return picture;
}

class ImageStackingCommandTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(StartWxForTests()) << "needs an X display"; }

    void SetUp() override {
        ASSERT_TRUE(LoadTestTexts());
        ZenvoycamApi zen;
        ASSERT_TRUE(binding_.Bind(ProgramFolder(), "zenvoycam.dll", "orielnam.dll", zen, g_orielnam).ok);
        ApplyProductDefaults(state_.config);
        main_ = ShowTestMainFrame(state_, profile_, {.size = {1200, 900}});
        ASSERT_NE(main_, nullptr);
        GuiSettle();
        // The file dialog is answered with the video; the stacking dialog runs as it would.
        const DialogAnswer files = answers_.other;
        // The earlier handler is copied into the lambda because the lambda replaces the member it
        // came from; calling answers_.other inside would call itself. The answer wxID_NONE leaves
        // the stacking dialog to its own course.
        answers_.other = [files](wxDialog* dialog) {
            return dynamic_cast<CStackingDlg*>(dialog) ? int(wxID_NONE) : files(dialog);
        };
    }

    void TearDown() override {
        // The frame is ended before the global table is emptied, so nothing it does while closing
        // meets an empty table.
        EndTestMainFrame(main_);
        g_orielnam = OrielnamApi{};
    }

    // Clicks "Image &Stacking..." on the video and waits until a window or a message came.
    void Stack(const std::string& video) {
        answers_.savePath = video;
        before_ = ScopeViewList().size();
        ASSERT_TRUE(ClickFrameMenuLabelled(main_, "Image Stacking..."));
        // A message left from an earlier run would end this wait at once, so a test that stacks
        // twice clears the messages in between.
        GuiWaitFor([&] { return ScopeViewList().size() > before_ || !answers_.messages.empty(); },
                   kStackWaitMs);
        GuiSettle();
    }

    AppState state_;
    MemoryProfile profile_;
    LibraryBinding binding_;
    CMainFrame* main_ = nullptr;
    FrameDialogAnswers answers_;
    FrameScratchFolder folder_;
    size_t before_ = 0;
};

// Frame 0 is left unshifted so that the result can be compared with a known crop; the others move
// by -4 to 4 pixels each way, as the upper bound of uniform is exclusive.
TEST_F(ImageStackingCommandTest, ShiftedNoisyFramesAverageIntoALowNoiseSharpImage) {
    const cv::Mat scene = Scene();
    cv::RNG rng(7);
    std::vector<cv::Mat> frames;
    for (int k = 0; k < 20; ++k)
        frames.push_back(
            Frame(scene, k == 0 ? 0 : rng.uniform(-4, 5), k == 0 ? 0 : rng.uniform(-4, 5), 12.0, rng));
    const std::string video = folder_.File("shifted.avi");
    ASSERT_TRUE(WriteVideo(video, frames));
    Stack(video);
    EXPECT_TRUE(answers_.messages.empty());
    ASSERT_EQ(ScopeViewList().size(), before_ + 1);
    const cv::Mat stacked = PictureOf(ScopeViewList().back());
    ASSERT_EQ(stacked.size(), cv::Size(kWidth, kHeight));
    EXPECT_EQ(DibHeader(ScopeViewList().back()->Image())->biXPelsPerMeter, 0);
    // Away from the borders, where shifted frames bring in other content.
    const cv::Rect inner(8, 8, kWidth - 16, kHeight - 16);
    // This crop is what frame 0 saw, so the comparison holds only if the stack is aligned to the
    // first frame.
    const cv::Mat truth = scene(cv::Rect(20, 20, kWidth, kHeight));
    // Measures the green channel's standard deviation from the scene. Float differences keep their
    // sign, and an even brightness offset, such as one from rounding down, does not count.
    auto noise = [&](const cv::Mat& picture) {
        cv::Mat a, b, d;
        picture(inner).convertTo(a, CV_32FC3);
        truth(inner).convertTo(b, CV_32FC3);
        cv::Scalar mean, deviation;
        cv::meanStdDev(a - b, mean, deviation);
        return deviation[1];
    };
    // Averaging 20 frames ideally divides the noise by the square root of 20, about 4.5, so a
    // factor of 3 leaves room for alignment and rounding errors.
    EXPECT_LE(noise(stacked) * 3.0, noise(frames[0]));
    // The edge stays a step: across two pixels it still rises by most of its height.
    const int edge = kWidth / 2;
    // The scene's step at column 100 lies at column 80 of the frame, so column 78 is dark and
    // column 81 bright. Each is averaged over 80 rows to even out the texture around the step of
    // 80.
    const double rise = cv::mean(stacked(cv::Rect(edge + 1, 20, 1, 80)))[1] -
                        cv::mean(stacked(cv::Rect(edge - 2, 20, 1, 80)))[1];
    EXPECT_GE(rise, 60.0);
    EXPECT_TRUE(SaveWindowShot(main_, "image-stacking.png"));
}

// The mean of 10 and 13 is 11.5, so the expected 11 shows that the average is cut off, not rounded
// up. The frames differ only in the patch, and pixel (20, 20) lies well inside it.
TEST_F(ImageStackingCommandTest, ValuesTenAndThirteenAverageToEleven) {
    const cv::Mat scene = Scene()(cv::Rect(20, 20, kWidth, kHeight)).clone();
    cv::Mat first = scene.clone(), second = scene.clone();
    first(cv::Rect(10, 10, 20, 20)).setTo(cv::Scalar(10, 10, 10));
    second(cv::Rect(10, 10, 20, 20)).setTo(cv::Scalar(13, 13, 13));
    const std::string video = folder_.File("two.avi");
    ASSERT_TRUE(WriteVideo(video, {first, second}));
    Stack(video);
    ASSERT_EQ(ScopeViewList().size(), before_ + 1);
    const cv::Mat stacked = PictureOf(ScopeViewList().back());
    EXPECT_EQ(stacked.at<cv::Vec3b>(20, 20), cv::Vec3b(11, 11, 11));
}

TEST_F(ImageStackingCommandTest, TooFewFramesOrNoVideoSayWhy) {
    const std::string single = folder_.File("single.avi");
    ASSERT_TRUE(WriteVideo(single, {Scene()(cv::Rect(0, 0, kWidth, kHeight)).clone()}));
    Stack(single);
    EXPECT_EQ(ScopeViewList().size(), before_);
    EXPECT_EQ(answers_.messages, std::vector<std::string>{lingo_string_utf8("ids_stackingfail")});

    const std::string garbage = folder_.File("noise.mp4");
    {
        // The block closes the stream, so all 4096 bytes are on disk before the command opens the
        // file.
        std::ofstream out(garbage, std::ios::binary);
        cv::RNG rng(3);
        for (int i = 0; i < 4096; ++i)
            out.put(char(rng.uniform(0, 256)));
    }
    answers_.messages.clear();
    Stack(garbage);
    EXPECT_EQ(ScopeViewList().size(), before_);
    ASSERT_EQ(answers_.messages.size(), 1u);
    // A reverse search limited to position 0 is a test for a prefix: the message starts with the
    // fixed text and names the file later.
    EXPECT_EQ(answers_.messages[0].rfind(lingo_string_utf8("ids_videofilestartfail"), 0), 0u);
    EXPECT_NE(answers_.messages[0].find(garbage), std::string::npos);
}

}  // namespace image_stacking_test
