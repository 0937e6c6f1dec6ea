// A user takes pictures and recordings from the simulated ZG410's live frame in a real main window:
// Capture Image, Quick Save and Save As of the live frame, and Start/Stop Record into SER, AVI and MP4.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <wx/app.h>
#include <wx/aui/framemanager.h>
#include <wx/bookctrl.h>
#include <wx/image.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/toolbar.h>
#include "../../FfprobeStream.h"
#include "../StatusPathNotice.h"
#include "../TabsBehindMessages.h"
#include "../WxTestApp.h"
#include "LiveFramePace.h"
#include "LiveMagnification.h"
#include "TiffPictureSize.h"
#include "app/LibraryApi.h"
#include "app/LibraryBinding.h"
#include "app/MainFrame.h"
#include "app/Profile.h"
#include "app/chrome/StatusBarLayouts.h"
#include "app/chrome/ToolbarControls.h"
#include "app/images/ImageFrames.h"
#include "app/live/LiveCapture.h"
#include "app/live/LiveFrames.h"
#include "app/live/RecordWizard.h"
#include "app/prefs/OutputPage.h"
#include "camera/CameraPane.h"
#include "camera/CaptureGroup.h"
#include "camera/trigger/TriggerGroup.h"
#include "camera/trigger/TriggerSheet.h"
#include "capture/LiveVideoGeometry.h"
#include "measure/layers/MagnificationTable.h"
#include "platform/framehub/FramehubCapture.h"
#include "platform/framehub/FramehubRecorder.h"
#include "platform/lingo/Lingo.h"
#include "platform/lingo/Utf.h"
#include "tests/support/GuiHarness.h"
#include "tests/support/ScreenGrab.h"
#include "view/CommandIds.h"
#include "view/ScopeViewList.h"

#include "app/live/TimeLapseWizard.h"
#include "capture/AviCaptureQueue.h"
#include "capture/CaptureWorkers.h"
#include "files/FileDemosaic.h"
#include "files/ImageFileInfo.h"
#include "files/SerFile.h"
#include "measure/layers/LayerSet.h"
#include "measure/objects/shapes/Text.h"
#include "platform/picfile/PicFile.h"
#include "platform/picfile/PicFileRecord.h"
#include "tests/support/DesktopStandIn.h"
#include "tests/support/MainFrameFixture.h"

namespace {

const bool kCaptureSimulatorOn = [] {
    setenv("ZENVOYCAM_SIM", "1", 0);
    setenv("ZENVOYCAM_SIM_DEVICES", "14C8", 0);
    setenv("ORIELNAM_SIM", "1", 0);
    UseProcessSettingsFolder();
    return true;
}();

// What ffprobe says of the video stream: "width,height,nb_read_frames,codec,r_frame_rate".
std::string ProbeVideo(const std::string& path) {
    return FfprobeStream(path, "width,height,nb_read_frames,codec_name,avg_frame_rate", true);
}

struct SerFields {
    int32_t colorId = -1, width = 0, height = 0, depth = 0, frames = 0;
    bool ok = false;
};

// The fixed 178-byte SER header: file id, colour id, byte order, width, height, depth, frame count.
SerFields ReadSerHeader(const std::string& path) {
    SerFields h;
    std::ifstream in(path, std::ios::binary);
    char raw[178] = {};
    if (!in.read(raw, sizeof raw)) return h;
    auto field = [&raw](int offset) {
        int32_t v;
        std::memcpy(&v, raw + offset, 4);
        return v;
    };
    h.ok = std::string(raw, 14) == "LUCAM-RECORDER";
    h.colorId = field(18);
    h.width = field(26);
    h.height = field(30);
    h.depth = field(34);
    h.frames = field(38);
    return h;
}

// Red, green and blue of pixel (x, y) (top row first) of a SER file's first frame as ffmpeg decodes it;
// empty when ffmpeg decodes nothing.
std::vector<int> FfmpegSerPixel(const std::string& path, int width, int height, int x, int y) {
    const std::string command =
        "ffmpeg -v error -i '" + path + "' -frames:v 1 -f rawvideo -pix_fmt rgb24 - 2>/dev/null";
    std::vector<uint8_t> rgb;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::vector<uint8_t> buffer(1 << 16);
        while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe))
            rgb.insert(rgb.end(), buffer.begin(), buffer.begin() + ptrdiff_t(n));
        pclose(pipe);
    }
    if (rgb.size() != size_t(width) * size_t(height) * 3) return {};
    const uint8_t* p = rgb.data() + (size_t(y) * size_t(width) + size_t(x)) * 3;
    return {p[0], p[1], p[2]};
}

// The program's start-up binds the driver library, whose demosaic routine the SER reader calls; the
// tests here make no start-up.
void BindFileDemosaic() {
    static LibraryBinding binding;
    const auto folder = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
    if (!g_zenvoycam.deBayerV2) binding.Bind(folder, "zenvoycam.dll", "orielnam.dll");
    SetFileDemosaicRoutine(g_zenvoycam.deBayerV2);
}

// Answers every dialog with Cancel and keeps its kind.
class CancelEveryDialog : public DialogAnswers {
  public:
    CancelEveryDialog() {
        okCancelAnswer = wxID_CANCEL;
        yesNoAnswer = wxID_CANCEL;
    }
    int Enter(wxDialog* dialog) override {
        shown.push_back(dynamic_cast<wxMessageDialog*>(dialog) ? "message" : "dialog");
        return DialogAnswers::Enter(dialog);
    }
    std::vector<std::string> shown;
};

class LiveCaptureTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(StartWxForTests()) << "needs an X display";
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
        // As the program's start-up does, so that captured measurements load into their window.
        RegisterTextCreator();
    }

    void OpenMainFrame(bool astronomy, wxSize size = {1200, 800}) {
        ASSERT_TRUE(kCaptureSimulatorOn);
        ASSERT_TRUE(LoadTestTexts());
        ApplyProductDefaults(state_.config);
        state_.config.astronomy = astronomy;
        state_.config.driverLibrary = "zenvoycam.dll";
        profile_.WriteString("QuickSave", "Path", scratch_.File("quick"));
        profile_.WriteString("Record", "Path", scratch_.File("records"));
        // Recordings go straight into their folder unless a test chooses a sub-folder.
        profile_.WriteInt("Record", "Subdir", 0);
        frame_ = ShowTestMainFrame(state_, profile_,
                                   {.resource = astronomy ? kAstronomyMainFrame : kMicroscopeMainFrame,
                                    .size = size,
                                    .atCorner = false});
        ASSERT_NE(frame_, nullptr);
        ASSERT_TRUE(frame_->liveFrames().EnumerateCaptureDevices());
        SendFrameMessage(frame_, kMsgDeviceListChanged, 0, 1);
        GuiSettle(20);
    }

    void TearDown() override {
        if (frame_) frame_->Destroy();
        GuiSettle(20);
        framehub_fini();
    }

    // Double-clicks the camera in the camera pane and waits for its first frames; then the video is
    // made 1920 x 1080 (resolution 1) through the capture group's resolution.
    CVideoFrame* OpenCamera(int resolution = 1) {
        wxListBox* list = nullptr;
        for (wxWindow* child : frame_->cameraPane()->GetChildren())
            if (auto* box = dynamic_cast<wxListBox*>(child)) list = box;
        if (!list) return nullptr;
        int y = 0;
        while (y < list->GetClientSize().y && list->HitTest(wxPoint(12, y)) != 0)
            ++y;
        for (int attempt = 0; attempt < 3 && !ActiveVideoFrame(); ++attempt) {
            frame_->Raise();
            GuiSettle(5);
            DoubleClickAt(list->ClientToScreen(wxPoint(12, y + 4)));
            GuiWaitFor([] { return ActiveVideoFrame() != nullptr; }, 2000);
        }
        CVideoFrame* live = ActiveVideoFrame();
        if (!live || !GuiWaitFor([live] { return live->CaptureHandle() != nullptr; }, 3000)) return nullptr;
        SendFrameMessage(live, kMsgResolutionChanged, resolution, 0);
        if (!GuiWaitFor([live] { return framehub_can_grab(live->CaptureHandle(), 0); }, 5000)) return nullptr;
        // The latest frame may still be one of the old size: grabs wait for frames of the new one.
        return FreshFramesArrive(live) ? live : nullptr;
    }

    // Three more frames arrive, so a recording takes the size of frames that already come at the
    // camera's new resolution.
    static bool FreshFramesArrive(CVideoFrame* live) {
        FramehubInfo info{};
        if (!framehub_info(live->CaptureHandle(), &info)) return false;
        const uint64_t before = info.framesReceived;
        return GuiWaitFor(
            [&] { return framehub_info(live->CaptureHandle(), &info) && info.framesReceived >= before + 3; },
            10000);
    }

    // The view of the image window opened last.
    static CScopeView* NewestImageView() {
        return ScopeViewList().empty() ? nullptr : ScopeViewList().back();
    }

    wxString StatusText() const {
        return frame_->GetStatusBar() ? frame_->GetStatusBar()->GetStatusText(0) : "";
    }

    // Starts a recording with Start/Stop Record and waits for its end; the rate of the frames as
    // the test saw them counted is returned through `rate`.
    bool RecordUntilEnd(CVideoFrame* live, double* rate, const std::string& menu = "Capture") {
        FramehubHandle handle = live->CaptureHandle();
        // The frames are counted as they come on a thread of the test's own, started before the click,
        // so neither the click nor a slow repaint of the window blurs their times.
        using Clock = std::chrono::steady_clock;
        Clock::time_point first{}, last{};
        uint32_t seen = 0;
        std::atomic<bool> watching{true};
        std::thread watcher([&] {
            bool started = false;
            while (watching.load()) {
                const bool recording = framehub_frecording(handle);
                if (!recording && started) break;
                started = started || recording;
                const uint32_t count = recording ? framehub_get_framecount(handle) : 0;
                if (count >= 1 && seen == 0) first = Clock::now();
                if (count > seen) last = Clock::now();
                if (recording) seen = std::max(seen, count);
                std::this_thread::sleep_for(std::chrono::microseconds(500));
            }
        });
        const bool clicked = ClickFrameMenu(frame_, {menu.c_str(), "Start/Stop Record..."});
        if (clicked) GuiWaitFor([handle] { return !framehub_frecording(handle); }, 60000);
        watching.store(false);
        watcher.join();
        GuiSettle(5);
        if (!clicked) return false;
        if (rate && seen > 1) *rate = double(seen - 1) / std::chrono::duration<double>(last - first).count();
        return !framehub_frecording(handle);
    }

    AppState state_;
    MemoryProfile profile_;
    FrameScratchFolder scratch_;
    CMainFrame* frame_ = nullptr;
};

TEST_F(LiveCaptureTest, CaptureImageQuickSaveAndSaveAsTakeTheLiveFrame) {
    // Each capture takes the latest frame; the case spends its time on menus, windows and files.
    const LiveFramePace pace(kSparseFrameMilliseconds);
    OpenMainFrame(false);
    CVideoFrame* live = OpenCamera();
    ASSERT_NE(live, nullptr);

    // Capture Image opens the whole frame in a new image window.
    ASSERT_TRUE(ClickFrameMenu(frame_, {"File", "Capture Image"}));
    CScopeView* image = NewestImageView();
    ASSERT_NE(image, nullptr);
    ASSERT_NE(image->Image(), nullptr);
    EXPECT_EQ(DibHeader(image->Image())->biWidth, 1920);
    EXPECT_EQ(int(DibHeight(*DibHeader(image->Image()))), 1080);

    // A selection inside the video is what a capture keeps; one touching the right edge is ignored.
    live->Activate();
    GuiSettle(5);
    live->View()->ShowImageSelection({100, 50, 300, 150});
    ASSERT_TRUE(ClickFrameMenu(frame_, {"File", "Capture Image"}));
    ASSERT_NE(NewestImageView(), image);
    image = NewestImageView();
    EXPECT_EQ(DibHeader(image->Image())->biWidth, 200);
    EXPECT_EQ(int(DibHeight(*DibHeader(image->Image()))), 100);
    // Crop on the live video captures what the selection holds.
    live->Activate();
    GuiSettle(5);
    ASSERT_TRUE(ClickFrameMenu(frame_, {"Image", "Crop"}));
    ASSERT_TRUE(GuiWaitFor([&] { return NewestImageView() != image; }));
    image = NewestImageView();
    EXPECT_EQ(DibHeader(image->Image())->biWidth, 200);
    EXPECT_EQ(int(DibHeight(*DibHeader(image->Image()))), 100);
    live->Activate();
    GuiSettle(5);
    live->View()->ShowImageSelection({100, 50, 1920, 150});
    ASSERT_TRUE(ClickFrameMenu(frame_, {"File", "Capture Image"}));
    ASSERT_NE(NewestImageView(), image);
    image = NewestImageView();
    EXPECT_EQ(DibHeader(image->Image())->biWidth, 1920);
    live->View()->HideSelection();

    // Without "switch focus to the new image" the live window stays the active one.
    profile_.WriteInt("Settings", "FousNew", 0);
    live->Activate();
    GuiSettle(5);
    ASSERT_TRUE(ClickFrameMenu(frame_, {"File", "Capture Image"}));
    ASSERT_NE(NewestImageView(), image);
    image = NewestImageView();
    GuiSettle(5);
    EXPECT_EQ(frame_->GetActiveChild(), live);
    profile_.WriteInt("Settings", "FousNew", 1);

    // With "Capture with grids" the automatic grid shown over the video is drawn into the capture.
    profile_.WriteInt("Settings", "CaptureWithGrid", 1);
    live->Activate();
    GuiSettle(5);
    ASSERT_TRUE(ClickFrameMenuLabelled(frame_, "Auto Grids"));
    ASSERT_TRUE(ClickFrameMenu(frame_, {"File", "Capture Image"}));
    image = NewestImageView();
    const BitmapInfoHeader& grid = *DibHeader(image->Image());
    const int gridRows = int(DibHeight(grid));
    const size_t stride = DibStride(grid);
    const uint8_t* pixels = image->Image() + grid.biSize;
    int redColumns = 0;
    for (int x = 0; x < grid.biWidth; ++x) {
        bool red = true;
        for (int y = 0; y < gridRows && red; ++y) {
            const uint8_t* bgr = pixels + size_t(y) * stride + size_t(x) * 3;
            red = bgr[0] == 0 && bgr[1] == 0 && bgr[2] == 255;
        }
        redColumns += red ? 1 : 0;
    }
    EXPECT_GT(redColumns, 1);
    profile_.WriteInt("Settings", "CaptureWithGrid", 0);

    // A text measured on the live video goes along as a layer; with "calibration only" it stays
    // behind; with "burn in" it is drawn into the pixels, after the label options were asked.
    live->View()->Layers().AddLayer(nullptr);
    auto label = std::make_unique<Text>(IPoint{300, 500});
    label->bounds = {300, 500, 900, 700};
    label->text = u"CELLS";
    // Filled in pure green, which the moving video never shows, so the burnt box can be told apart.
    label->bBrush = 1;
    label->logbrush.style = 0;
    label->logbrush.colour = 0x0000FF00;
    live->View()->Layers().AddObject(std::move(label));
    auto captureWith = [&](int mode) {
        profile_.WriteInt("Settings", "CaptureWithMeasurement", mode);
        live->Activate();
        GuiSettle(5);
        const size_t before = ScopeViewList().size();
        EXPECT_TRUE(ClickFrameMenu(frame_, {"File", "Capture Image"}));
        return ScopeViewList().size() > before ? NewestImageView() : nullptr;
    };
    CScopeView* kept = captureWith(1);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->Layers().GetObjectCount(), 1);
    CScopeView* plain = captureWith(2);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->Layers().GetObjectCount(), 0);
    {
        CancelEveryDialog person;
        CScopeView* cancelled = captureWith(0);
        EXPECT_EQ(person.shown, std::vector<std::string>{"dialog"});
        ASSERT_NE(cancelled, nullptr);
        EXPECT_EQ(cancelled->Layers().GetObjectCount(), 0);
    }
    profile_.WriteInt("ExportOptions", "ShowDlg", 0);
    CScopeView* burnt = captureWith(0);
    ASSERT_NE(burnt, nullptr);
    EXPECT_EQ(burnt->Layers().GetObjectCount(), 0);
    // The text's box is green in the burnt capture and not in the plain one.
    auto greenShare = [](const uint8_t* image) {
        const BitmapInfoHeader& h = *DibHeader(image);
        const uint8_t* pixels = image + DibPixelOffset(h);
        int green = 0, count = 0;
        for (int y = 520; y < 680; ++y)
            for (int x = 320; x < 880; ++x, ++count) {
                const uint8_t* p = pixels + size_t(DibHeight(h) - 1 - y) * DibStride(h) + size_t(x) * 3;
                green += p[0] == 0 && p[1] == 255 && p[2] == 0 ? 1 : 0;
            }
        return double(green) / count;
    };
    EXPECT_GT(greenShare(burnt->Image()), 0.5);
    EXPECT_LT(greenShare(plain->Image()), 0.05);
    profile_.WriteInt("Settings", "CaptureWithMeasurement", 1);

    // Quick Save writes the live frame with its measurement into the Quick Save folder and says so in the
    // status bar.
    live->Activate();
    GuiSettle(5);
    ASSERT_TRUE(ClickFrameMenu(frame_, {"File", "Quick Save"}));
    std::vector<std::filesystem::path> saved;
    for (const auto& entry : std::filesystem::directory_iterator(scratch_.File("quick")))
        saved.push_back(entry.path());
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(TiffPictureSize(saved[0]), "Image Width: 1920 Image Length: 1080");
    EXPECT_TRUE(ShowsPathNotice(frame_->statusBar(), 140, "Quick Save: ", saved[0].string()));
    {
        ImageFileInfo info;
        info.Set<uint32_t>(picrec::kLayerDataSize, 1);
        DibBuffer opened(PicFile_Open(saved[0].string(), info.data()));
        ASSERT_TRUE(opened);
        LayerSet layers;
        EXPECT_TRUE(info.LayerDataSize() > 0 && layers.LoadFromBlob(info.LayerData(), info.LayerDataSize()));
        PicFile_Free(info.LayerData());
        EXPECT_EQ(layers.GetObjectCount(), 1);
    }
    // With "burn in" the quick-saved frame shows the text's green box.
    profile_.WriteInt("Settings", "CaptureWithMeasurement", 0);
    live->Activate();
    GuiSettle(5);
    ASSERT_TRUE(ClickFrameMenu(frame_, {"File", "Quick Save"}));
    std::filesystem::path burntFile;
    for (const auto& entry : std::filesystem::directory_iterator(scratch_.File("quick")))
        if (entry.path() != saved[0]) burntFile = entry.path();
    ASSERT_FALSE(burntFile.empty());
    {
        ImageFileInfo info;
        DibBuffer opened(PicFile_Open(burntFile.string(), info.data()));
        ASSERT_TRUE(opened);
        EXPECT_GT(greenShare(opened.get()), 0.5);
    }
    profile_.WriteInt("Settings", "CaptureWithMeasurement", 1);
    live->View()->Layers().Clear();

    // Save As asks for a name and writes the live frame there.
    FrameDialogAnswers person;
    person.savePath = scratch_.File("still.png");
    ASSERT_TRUE(ClickFrameMenu(frame_, {"File", "Save As..."}));
    EXPECT_TRUE(std::filesystem::exists(person.savePath));
    EXPECT_TRUE(person.messages.empty());

    // In the RAW capture format Capture Image opens no window: the sensor frame goes into the file
    // the user names.
    framehub_put_capture(live->CaptureHandle(), kFramehubRaw);
    live->Activate();
    GuiSettle(5);
    const size_t windows = ScopeViewList().size();
    person.savePath = scratch_.File("mosaic.raw");
    ASSERT_TRUE(ClickFrameMenu(frame_, {"File", "Capture Image"}));
    ASSERT_TRUE(std::filesystem::exists(person.savePath));
    EXPECT_GE(std::filesystem::file_size(person.savePath), 1920u * 1080u);
    EXPECT_EQ(ScopeViewList().size(), windows);
    EXPECT_TRUE(person.messages.empty());
    // Quick Save writes it as DNG into the Quick Save folder.
    live->Activate();
    GuiSettle(5);
    ASSERT_TRUE(ClickFrameMenu(frame_, {"File", "Quick Save"}));
    std::vector<std::filesystem::path> dng;
    for (const auto& entry : std::filesystem::directory_iterator(scratch_.File("quick")))
        if (entry.path().extension() == ".dng") dng.push_back(entry.path());
    ASSERT_EQ(dng.size(), 1u);
    EXPECT_GE(std::filesystem::file_size(dng[0]), 1920u * 1080u);
    EXPECT_TRUE(person.messages.empty());
    framehub_put_capture(live->CaptureHandle(), kFramehubRgb24);
}

TEST_F(LiveCaptureTest, AstronomyRecordingsHoldTheFrameLimitInSerAviAndMp4) {
    OpenMainFrame(true);
    profile_.WriteInt("Record", "Format", 6);
    profile_.WriteString("Record", "Title", "T");
    profile_.WriteInt("Record", "bLimitFrame", 1);
    profile_.WriteInt("Record", "LimitFrame", 50);
    CVideoFrame* live = OpenCamera();
    ASSERT_NE(live, nullptr);
    FrameDialogAnswers person;

    for (int container : {1, 2}) {
        profile_.WriteInt("Record", "Ext", container);
        double rate = 0;
        ASSERT_TRUE(RecordUntilEnd(live, &rate)) << container;
        EXPECT_EQ(framehub_get_framecount(live->CaptureHandle()), 50u);
        const std::string path = scratch_.File(container == 1 ? "records/T-0001.avi" : "records/T-0002.mp4");
        const std::string probe = ProbeVideo(path);
        int width = 0, height = 0, frames = 0, num = 0, den = 1;
        char codec[32] = {};
        ASSERT_EQ(
            std::sscanf(probe.c_str(), "%31[^,],%d,%d,%d/%d,%d", codec, &width, &height, &num, &den, &frames),
            6)
            << probe;
        EXPECT_EQ(width, 1920) << probe;
        EXPECT_EQ(height, 1080) << probe;
        EXPECT_EQ(frames, 50) << probe;
        const double probed = double(num) / double(den);
        EXPECT_NEAR(probed, rate, rate * 0.05) << probe << " against " << rate;
    }

    profile_.WriteInt("Record", "Ext", 0);
    ASSERT_TRUE(RecordUntilEnd(live, nullptr));
    const SerFields ser = ReadSerHeader(scratch_.File("records/T-0003.ser"));
    ASSERT_TRUE(ser.ok);
    EXPECT_EQ(ser.width, 1920);
    EXPECT_EQ(ser.height, 1080);
    EXPECT_EQ(ser.depth, 8);
    EXPECT_EQ(ser.frames, 50);
    // The scene's red disk is red in ffmpeg's decoding and in our reader's.
    const std::string serPath = scratch_.File("records/T-0003.ser");
    constexpr int kRedX = 1920 / 5, kRedY = 1080 * 3 / 10;
    const std::vector<int> decoded = FfmpegSerPixel(serPath, 1920, 1080, kRedX, kRedY);
    ASSERT_EQ(decoded.size(), 3u);
    EXPECT_GT(decoded[0], 2 * decoded[1]) << decoded[0] << "," << decoded[1] << "," << decoded[2];
    EXPECT_GT(decoded[0], 2 * decoded[2]) << decoded[0] << "," << decoded[1] << "," << decoded[2];
    BindFileDemosaic();
    SerFile reader;
    ASSERT_EQ(reader.Open(serPath), 0);
    EXPECT_EQ(reader.FrameCount(), 50);
    DibBuffer first = reader.ReadFrame(kSerFirstFrame);
    ASSERT_TRUE(first);
    const BitmapInfoHeader& firstHeader = *DibHeader(first.get());
    const uint8_t* own =
        DibPixels(first.get()) + DibStride(firstHeader) * size_t(1080 - 1 - kRedY) + size_t(kRedX) * 3;
    EXPECT_GT(own[2], 2 * own[1]) << int(own[2]) << "," << int(own[1]) << "," << int(own[0]);
    EXPECT_GT(own[2], 2 * own[0]) << int(own[2]) << "," << int(own[1]) << "," << int(own[0]);

    live->Activate();
    live->View()->Raise();
    GuiSettle(5);
    EXPECT_TRUE(ScreenImageOf(live->View())
                    .SaveFile(std::string(TEST_BINARY_DIR) + "/live-recorded.png", wxBITMAP_TYPE_PNG));
    EXPECT_TRUE(person.messages.empty()) << person.messages.front();
    EXPECT_EQ(frame_->cameraPane()->State().runMode & 0x1u, 0u);
}

// The number after "label=" in a status readout; -1 when the readout has no such part.
long ReadoutNumber(const std::string& text, const std::string& label) {
    const size_t at = text.find(label + "=");
    return at == std::string::npos ? -1 : std::strtol(text.c_str() + at + label.size() + 1, nullptr, 10);
}

// Three seconds of the full 3840 x 2160 video at the camera's own pace into an AVI and an MP4 file, in a
// microscope window of 1280 x 800: every readout shown meanwhile fits the source pane, and when the
// recording ends the pane keeps its last readout, whose frames are the file's and whose dropped frames are
// the engine's; dropped frames are named in a message as well.
TEST_F(LiveCaptureTest, A4kRecordingHoldsTheFramesItsReadoutCountsAndNamesTheDropped) {
    const LiveFramePace pace("1");
    OpenMainFrame(false, {1280, 800});
    profile_.WriteInt("Record", "ShowRenameDlg", 0);
    profile_.WriteInt("Record", "QuickRecord", 1);
    profile_.WriteInt("Record", "bLimitFrame", 0);
    profile_.WriteInt("Record", "bLimitTime", 1);
    profile_.WriteInt("Record", "LimitTime", 3);
    CVideoFrame* live = OpenCamera(0);
    ASSERT_NE(live, nullptr);
    FramehubHandle handle = live->CaptureHandle();
    int width = 0, height = 0;
    ASSERT_TRUE(framehub_video_size(handle, &width, &height));
    ASSERT_EQ(width, 3840);
    ASSERT_EQ(height, 2160);
    MainStatusBar* bar = frame_->statusBar();
    wxTimer& notice = live->Capture()->NoticeTimer();

    for (const int container : {1, 2}) {
        profile_.WriteInt("Record", "Ext", container);
        FrameDialogAnswers person;
        notice.Stop();
        ASSERT_TRUE(ClickFrameMenu(frame_, {"File", "Start/Stop Record..."}));
        ASSERT_TRUE(GuiWaitFor([handle] { return framehub_frecording(handle); }, 5000));
        std::vector<std::string> readouts, cut;
        while (framehub_frecording(handle)) {
            const wxString before = bar->PaneText(140);
            GuiWaitFor([&] { return bar->PaneText(140) != before || !framehub_frecording(handle); }, 5000);
            const std::string text = bar->PaneText(140).utf8_string();
            if (!text.starts_with("Record: ")) continue;
            // The bar draws the new text before it says whether the text was cut.
            bar->Update();
            GuiSettle(2);
            readouts.push_back(text);
            if (bar->GetField(bar->PaneIndex(140)).IsEllipsized()) cut.push_back(text);
        }
        ASSERT_FALSE(readouts.empty()) << container;
        EXPECT_TRUE(cut.empty()) << cut.front();

        ASSERT_TRUE(GuiWaitFor([&] { return notice.IsRunning(); }, 5000)) << container;
        const std::string last = bar->PaneText(140).utf8_string();
        const uint32_t frames = framehub_get_framecount(handle), dropped = framehub_get_dropped(handle);
        EXPECT_EQ(ReadoutNumber(last, "Frame"), long(frames)) << last;
        EXPECT_EQ(ReadoutNumber(last, "Discarded"), dropped > 0 ? long(dropped) : -1) << last;
        const std::string path = Utf16ToUtf8(framehub_filepath(handle));
        EXPECT_EQ(FfprobeStream(path, "nb_read_frames", true), std::to_string(frames)) << path;
        std::printf("%s: %u frames kept, %u dropped; %s\n", path.c_str(), frames, dropped, last.c_str());
        if (dropped > 0) {
            ASSERT_TRUE(GuiWaitFor([&] { return !person.messages.empty(); }, 5000));
            EXPECT_NE(person.messages[0].find(std::to_string(dropped) + " frames"), std::string::npos)
                << person.messages[0];
            EXPECT_NE(person.messages[0].find(path), std::string::npos) << person.messages[0];
        } else {
            EXPECT_TRUE(person.messages.empty()) << person.messages.front();
        }
    }
    SaveWindowShot(frame_, "live-recorded-4k.png");
}

TEST_F(LiveCaptureTest, ARecordingThatCannotBeWrittenSaysSoAndKeepsWhatWasWritten) {
    OpenMainFrame(true);
    CVideoFrame* live = OpenCamera();
    ASSERT_NE(live, nullptr);
    FrameDialogAnswers person;

    // The record folder lies below a regular file: nothing starts and the path is named.
    std::ofstream(scratch_.File("plain")) << "x";
    profile_.WriteString("Record", "Path", scratch_.File("plain") + "/records");
    profile_.WriteInt("Record", "Ext", 2);
    ASSERT_TRUE(ClickFrameMenu(frame_, {"Capture", "Start/Stop Record..."}));
    EXPECT_FALSE(framehub_frecording(live->CaptureHandle()));
    ASSERT_EQ(person.messages.size(), 1u);
    EXPECT_NE(person.messages[0].find(scratch_.File("plain") + "/records/"), std::string::npos)
        << person.messages[0];
    EXPECT_EQ(frame_->cameraPane()->State().runMode & 0x1u, 0u);

    // The file reaches the size limit of the process: the recording stops with a message that names
    // the video, and what was written so far still plays: MP4 fragments, and SER frames (of 2 MB each)
    // with their header and time stamps.
    profile_.WriteString("Record", "Path", scratch_.File("records"));
    std::filesystem::create_directories(scratch_.File("records"));
    std::ofstream(scratch_.File("records/earlier.txt")) << "kept";
    signal(SIGXFSZ, SIG_IGN);
    const struct {
        int ext;
        const char* extension;
        rlim_t limit;
    } containers[] = {{2, ".mp4", 200 * 1024}, {0, ".ser", 7 * 1024 * 1024}};
    for (const auto& c : containers) {
        person.messages.clear();
        profile_.WriteInt("Record", "Ext", c.ext);
        rlimit before{};
        getrlimit(RLIMIT_FSIZE, &before);
        rlimit small = before;
        small.rlim_cur = c.limit;
        setrlimit(RLIMIT_FSIZE, &small);
        const bool ended = RecordUntilEnd(live, nullptr);
        setrlimit(RLIMIT_FSIZE, &before);
        ASSERT_TRUE(ended) << c.extension;
        GuiWaitFor([&] { return !person.messages.empty(); }, 2000);
        ASSERT_EQ(person.messages.size(), 1u) << c.extension;
        EXPECT_NE(person.messages[0].find("video"), std::string::npos) << person.messages[0];
        EXPECT_NE(person.messages[0].find(c.extension), std::string::npos) << person.messages[0];
        EXPECT_EQ(frame_->cameraPane()->State().runMode & 0x1u, 0u);
        std::string cut;
        for (const auto& entry : std::filesystem::directory_iterator(scratch_.File("records")))
            if (entry.path().extension() == c.extension) cut = entry.path().string();
        ASSERT_FALSE(cut.empty()) << c.extension;
        const std::string probe = ProbeVideo(cut);
        int frames = 0;
        ASSERT_FALSE(probe.empty()) << cut;
        std::sscanf(probe.substr(probe.rfind(',') + 1).c_str(), "%d", &frames);
        EXPECT_GT(frames, 0) << probe;
        if (c.ext != 0) continue;
        // Three whole frames fit below the limit; the header counts them and so does ffprobe.
        const SerFields ser = ReadSerHeader(cut);
        ASSERT_TRUE(ser.ok);
        EXPECT_EQ(ser.frames, 3);
        EXPECT_EQ(frames, 3) << probe;
        BindFileDemosaic();
        SerFile reader;
        ASSERT_EQ(reader.Open(cut), 0);
        EXPECT_TRUE(reader.ReadFrame(~2));
    }
    std::ifstream earlier(scratch_.File("records/earlier.txt"));
    std::string kept;
    earlier >> kept;
    EXPECT_EQ(kept, "kept");
}

}  // namespace

namespace {

TEST_F(LiveCaptureTest, AutoCaptureTakesItsCountOfFramesThroughTheWorkersAndStops) {
    OpenMainFrame(true);
    // The automatic-capture page keeps mode, interval and count for the running program.
    state_.capture.autoAstroInterval = 1;
    state_.capture.autoAstroUseCount = true;
    state_.capture.autoAstroCount = 3;
    profile_.WriteString("Autoastro", "Path", scratch_.File("auto"));
    // Target then date; with no target chosen only the date folder.
    profile_.WriteInt("Autoastro", "Subdir", 4);
    profile_.WriteString("titleext", "title", "TL");
    profile_.WriteString("titleext", "ext", "png");
    profile_.WriteInt("Auto", "filenameFormat", 6);
    CVideoFrame* live = OpenCamera();
    ASSERT_NE(live, nullptr);
    FrameDialogAnswers person;
    LiveCapture* capture = live->Capture();
    ASSERT_NE(capture, nullptr);
    // The test makes the ticks: the series' own timer, which a loaded machine lets fire while the menu
    // click settles, is held back.
    bool testTick = false;
    const auto onlyTestTicks = [&testTick](wxTimerEvent& event) { event.Skip(testTick); };
    capture->Bind(wxEVT_TIMER, onlyTestTicks, capture->TimeLapseTimer().GetId());

    ASSERT_TRUE(ClickFrameMenu(frame_, {"Capture", "Start Auto Capture"}));
    ASSERT_TRUE(capture->TimeLapseRunning());
    EXPECT_TRUE(capture->TimeLapseTimer().IsRunning());
    EXPECT_EQ(capture->TimeLapseTimer().GetInterval(), 1000);
    EXPECT_NE(frame_->cameraPane()->State().runMode & 0x8u, 0u);
    // Recording waits while the series runs.
    EXPECT_FALSE(FrameMenuItem(frame_, {"Capture", "Start/Stop Record..."})->IsEnabled());

    testTick = true;
    for (int tick = 0; tick < 3; ++tick)
        capture->TimeLapseTimer().Notify();
    testTick = false;
    capture->Unbind(wxEVT_TIMER, onlyTestTicks, capture->TimeLapseTimer().GetId());
    EXPECT_FALSE(capture->TimeLapseRunning());
    EXPECT_EQ(frame_->cameraPane()->State().runMode & 0x8u, 0u);
    char date[16];
    const std::time_t now = std::time(nullptr);
    std::strftime(date, sizeof date, "%Y%m%d", std::localtime(&now));
    const std::string dateFolder = scratch_.File("auto") + "/" + date;
    std::vector<std::string> names;
    ASSERT_TRUE(GuiWaitFor(
        [&] {
            names.clear();
            size_t partial = 0;
            std::error_code missing;
            for (const auto& entry : std::filesystem::directory_iterator(dateFolder, missing)) {
                names.push_back(entry.path().filename().string());
                if (entry.path().extension() != ".png") ++partial;
            }
            return names.size() == 3 && partial == 0;
        },
        30000))
        << names.size();
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        EXPECT_EQ(name.substr(0, 2), "TL") << name;
        EXPECT_EQ(name.substr(name.size() - 4), ".png") << name;
    }
    GuiSettle(5);
    EXPECT_TRUE(person.messages.empty());
}

}  // namespace

TEST_F(LiveCaptureTest, LiveVideoDraggedOntoTheMainWindowCapturesAnImage) {
    OpenMainFrame(false);
    CVideoFrame* live = OpenCamera();
    ASSERT_NE(live, nullptr);
    live->Activate();
    frame_->Raise();
    GuiSettle(5);
    CScopeView* view = live->View();
    const wxPoint centre = view->GetScreenRect().GetPosition() + view->GetSize() / 2;
    // Shift drags out a still of the video; dropped on the main window it is captured into a new image.
    ASSERT_TRUE(DragWithKeyHeld(WXK_SHIFT, centre, centre + wxPoint(160, 90),
                                [] { return !ScopeViewList().empty(); }));
    ASSERT_NE(NewestImageView()->Image(), nullptr);
    EXPECT_EQ(DibHeader(NewestImageView()->Image())->biWidth, 1920);
}

namespace {

// Lets the time-lapse wizard show and answers every message box with OK, keeping its text.
class WizardMessageRecorder : public DialogAnswers {
  public:
    WizardMessageRecorder() : DialogAnswers(LetDialogShow) {}
};

CAutoSheet* ShownTimeLapseWizard() {
    return ShownTopLevel<CAutoSheet>();
}

// The user's choice in a control: its value set and its change event sent, as a click or a selection does.
void ChooseRadio(wxWindow* page, int id) {
    auto* radio = static_cast<wxRadioButton*>(page->FindWindow(id));
    radio->SetValue(true);
    wxCommandEvent event(wxEVT_RADIOBUTTON, id);
    event.SetEventObject(radio);
    radio->ProcessWindowEvent(event);
}
void ChooseEntry(wxWindow* page, int id, int index) {
    auto* choice = static_cast<wxChoice*>(page->FindWindow(id));
    choice->SetSelection(index);
    wxCommandEvent event(wxEVT_CHOICE, id);
    event.SetEventObject(choice);
    choice->ProcessWindowEvent(event);
}

// Runs `steps` one after the other whenever the wizard is shown, each ending with a click on the
// wizard's Next/Finish button; returns once the wizard has closed (or after 20 s).
void DriveTimeLapseWizard(std::vector<std::function<void(CAutoSheet&)>> steps,
                          const std::function<void()>& open) {
    size_t next = 0;
    wxTimer user;
    user.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        CAutoSheet* sheet = ShownTimeLapseWizard();
        if (!sheet || next >= steps.size()) return;
        user.Stop();
        steps[next++](*sheet);
        wxWindow* forward = sheet->FindWindow(wxID_FORWARD);
        sheet->Raise();
        GuiSettle();
        ClickControl(forward);
        user.Start(60);
    });
    user.Start(60);
    open();
    user.Stop();
}

TEST_F(LiveCaptureTest, TimeLapseWizardTakesNumberedImagesAtItsInterval) {
    OpenMainFrame(false);
    CVideoFrame* live = OpenCamera();
    ASSERT_NE(live, nullptr);
    const std::string folder = scratch_.File("series");
    // The live video calibrated by the magnification chosen in the toolbar.
    ASSERT_TRUE(ChooseLiveTestMagnification(frame_, u"10X", 2.5e6));
    ASSERT_EQ(frame_->toolbarControls().MagnificationCombo()->GetString(0), "10X");
    ASSERT_TRUE(GuiWaitFor([] { return TheLiveVideoGeometry().pixelsPerMetre == 2.5e6; }, 10000));
    EXPECT_EQ(live->View()->Layers().calibration.magnification, u"10X");
    EXPECT_GT(live->View()->Layers().calibration.resolution, 0);
    WizardMessageRecorder person;
    DriveTimeLapseWizard(
        {[](CAutoSheet& sheet) {
             wxWindow* page = sheet.Step1();
             ChooseRadio(page, CAutoStep1Page::kImageRadio);
             ChooseRadio(page, CAutoStep1Page::kTimeSlotRadio);
             TypeInto(page, CAutoStep1Page::kIntervalEdit, "1");
             static_cast<wxCheckBox*>(page->FindWindow(CAutoStep1Page::kLimitCheck))->SetValue(true);
             TypeInto(page, CAutoStep1Page::kTotalEdit, "5");
         },
         [&](CAutoSheet& sheet) {
             wxWindow* page = sheet.Step2();
             TypeInto(page, NamingForm::kFolderEdit, folder);
             ChooseEntry(page, NamingForm::kSubfolderList, 0);
             ChooseEntry(page, NamingForm::kNameStyleList, NamingForm::kCounterStyle);
             TypeInto(page, NamingForm::kPrefixEdit, "TL");
             auto* types = static_cast<wxChoice*>(page->FindWindow(NamingForm::kTypeList));
             int tif = -1;
             for (unsigned i = 0; i < types->GetCount() && tif < 0; ++i)
                 if (types->GetString(i).StartsWith("tif ")) tif = int(i);
             ChooseEntry(page, NamingForm::kTypeList, tif);
             static_cast<wxCheckBox*>(page->FindWindow(NamingForm::kCounterCheck))->SetValue(true);
             static_cast<wxTextCtrl*>(page->FindWindow(NamingForm::kCounterEdit))->SetValue("1");
         }},
        [&] {
            ASSERT_TRUE(ClickFrameMenu(frame_, {"File", "Start Time-lapse (Auto Capture)..."}));
        });
    LiveCapture* capture = live->Capture();
    ASSERT_TRUE(person.messages.empty()) << person.messages[0];
    EXPECT_EQ(capture->TimeLapseTimer().GetInterval(), 1000);
    EXPECT_EQ(profile_.GetInt("Auto", "Times", 0), 5);
    // On a loaded machine the running timer may have taken all five before the menu call returns.
    if (capture->TimeLapseRunning()) {
        EXPECT_NE(frame_->cameraPane()->State().runMode & 0x8u, 0u);
    }

    // The test fires timer 3 itself (the running timer may fire too on a slow machine): the fifth
    // frame ends the series.
    for (int tick = 0; tick < 10 && capture->TimeLapseRunning(); ++tick)
        capture->TimeLapseTimer().Notify();
    EXPECT_FALSE(capture->TimeLapseRunning());
    EXPECT_EQ(frame_->cameraPane()->State().runMode & 0x8u, 0u);
    std::vector<std::string> names;
    ASSERT_TRUE(GuiWaitFor(
        [&] {
            names.clear();
            std::error_code missing;
            size_t partial = 0;
            for (const auto& entry : std::filesystem::directory_iterator(folder, missing)) {
                names.push_back(entry.path().filename().string());
                if (names.back().front() == '.') ++partial;
            }
            return names.size() >= 5 && partial == 0 && ProgramCaptureWorkers().Queued() == 0;
        },
        30000))
        << names.size();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"TL0001.tif", "TL0002.tif", "TL0003.tif", "TL0004.tif",
                                               "TL0005.tif"}));
    GuiSettle(5);
    EXPECT_TRUE(person.messages.empty()) << person.messages[0];

    // Each image carries the live calibration as a layer set without objects.
    ImageFileInfo info;
    info.Set<uint32_t>(picrec::kLayerDataSize, 1);
    DibBuffer opened(PicFile_Open(folder + "/TL0003.tif", info.data()));
    ASSERT_TRUE(opened);
    ASSERT_GT(info.LayerDataSize(), 0u);
    LayerSet calibration;
    EXPECT_TRUE(calibration.LoadFromBlob(info.LayerData(), info.LayerDataSize()));
    PicFile_Free(info.LayerData());
    EXPECT_DOUBLE_EQ(calibration.calibration.resolution, 2.5e6);
    ForgetLiveTestMagnifications();
}

TEST_F(LiveCaptureTest, TimeLapseIntoOneAviRefusesQuality24AndWaitsForItsFileBeforeANewStart) {
    OpenMainFrame(false);
    CVideoFrame* live = OpenCamera();
    ASSERT_NE(live, nullptr);
    const std::string movie = scratch_.File("films/movie");
    WizardMessageRecorder person;
    auto videoPage = [&](const char* quality) {
        return [&movie, quality](CAutoSheet& sheet) {
            wxWindow* page = sheet.Step3();
            TypeInto(page, CAutoStep3Page::kFileEdit, movie);
            ChooseRadio(page, CAutoStep3Page::kMjpgRadio);
            TypeInto(page, CAutoStep3Page::kQualityEdit, quality);
            TypeInto(page, CAutoStep3Page::kRateEdit, "5");
        };
    };
    DriveTimeLapseWizard(
        {[](CAutoSheet& sheet) {
             wxWindow* page = sheet.Step1();
             ChooseRadio(page, CAutoStep1Page::kAviRadio);
             ChooseRadio(page, CAutoStep1Page::kTimeSlotRadio);
             TypeInto(page, CAutoStep1Page::kIntervalEdit, "1");
             static_cast<wxCheckBox*>(page->FindWindow(CAutoStep1Page::kLimitCheck))->SetValue(true);
             TypeInto(page, CAutoStep1Page::kTotalEdit, "5");
         },
         videoPage("24"), videoPage("80")},
        [&] {
            ASSERT_TRUE(ClickFrameMenu(frame_, {"File", "Start Time-lapse (Auto Capture)..."}));
        });
    // Quality 24 kept the wizard on its page with the range message; 80 was taken.
    ASSERT_EQ(person.messages, std::vector<std::string>{lingo_string_utf8("ids_outofrange")});
    LiveCapture* capture = live->Capture();
    EXPECT_EQ(capture->Job().path, movie + ".avi");
    EXPECT_EQ(profile_.GetInt("Auto", "Quality", 0), 80);
    // The running timer may take some of the five frames on a loaded machine; the test fires the rest.
    for (int tick = 0; tick < 10 && capture->TimeLapseRunning(); ++tick)
        capture->TimeLapseTimer().Notify();
    EXPECT_FALSE(capture->TimeLapseRunning());
    // Until the writer has finished the file (2139), no new time-lapse starts. The writer may finish at any
    // moment, so only a file still open after the item's state was taken shows the rule.
    const bool startEnabled =
        FrameMenuItem(frame_, {"File", "Start Time-lapse (Auto Capture)..."})->IsEnabled();
    if (ProgramAviQueue().IsOpen()) {
        EXPECT_FALSE(startEnabled);
    }
    ASSERT_TRUE(GuiWaitFor([] { return !ProgramAviQueue().IsOpen(); }, 20000));
    GuiSettle(5);
    EXPECT_TRUE(FrameMenuItem(frame_, {"File", "Start Time-lapse (Auto Capture)..."})->IsEnabled());
    EXPECT_EQ(FfprobeStream(movie + ".avi", "codec_name,nb_frames,r_frame_rate", false), "mjpeg,5/1,5");
    EXPECT_EQ(person.messages.size(), 1u);
}

}  // namespace

namespace {

// Automatic capture of every frame, started and stopped twenty times while the resolution changes
// under it: the engine's thread grabs and queues frames while the user-interface thread stops the
// series and restarts the video (run under ASan, so a torn-down state in use shows).
// Stop clicks for one series: the first may land just after the series ended by itself.
constexpr int kStopAttempts = 3;

TEST_F(LiveCaptureTest, CaptureEveryFrameRunsSurviveResolutionChanges) {
    OpenMainFrame(true);
    state_.capture.autoAstroAll = true;
    state_.capture.autoAstroUseCount = true;
    state_.capture.autoAstroCount = 2;
    profile_.WriteString("Autoastro", "Path", scratch_.File("every"));
    profile_.WriteInt("Autoastro", "Subdir", 0);
    profile_.WriteString("titleext", "ext", "jpg");
    CVideoFrame* live = OpenCamera();
    ASSERT_NE(live, nullptr);
    WizardMessageRecorder person;
    LiveCapture* capture = live->Capture();
    for (int run = 0; run < 20; ++run) {
        ASSERT_TRUE(GuiWaitFor([live] { return framehub_can_grab(live->CaptureHandle(), 0); }, 10000)) << run;
        ASSERT_TRUE(ClickFrameMenu(frame_, {"Capture", "Start Auto Capture"})) << run;
        EXPECT_FALSE(capture->TimeLapseTimer().IsRunning());
        SendFrameMessage(live, kMsgResolutionChanged, (run + 1) % 2, 0);
        // The series ends by its count of two frames or by a frame lost to the size change; else the
        // user stops it. It may also end by itself between the menu showing Stop and the click: the
        // command, a toggle, then starts another series, which ends or is stopped in turn.
        for (int attempt = 0;
             attempt < kStopAttempts && !GuiWaitFor([capture] { return !capture->TimeLapseRunning(); }, 300);
             ++attempt) {
            // The series may still end by itself while the menu opens, greying Stop Auto Capture.
            const bool stopped = ClickFrameMenu(frame_, {"Capture", "Stop Auto Capture"});
            ASSERT_TRUE(stopped || !capture->TimeLapseRunning()) << run;
        }
        EXPECT_FALSE(capture->TimeLapseRunning());
        EXPECT_EQ(frame_->cameraPane()->State().runMode & 0x8u, 0u);
    }
    SendFrameMessage(live, kMsgResolutionChanged, 1, 0);
    ASSERT_TRUE(GuiWaitFor([] { return ProgramCaptureWorkers().Queued() == 0; }, 60000));
    // A frame lost to a size change ends its series with the notice.
    for (const std::string& message : person.messages)
        EXPECT_EQ(message, lingo_string_utf8("ids_videoautofail"));
    std::error_code missing;
    EXPECT_FALSE(std::filesystem::is_empty(scratch_.File("every"), missing));
}

}  // namespace

namespace {

// Batch Record with BatchRecord\Number 1 makes two recordings (the least a batch takes), the second
// started by the batch's timer right after the first ended at its frame limit.
TEST_F(LiveCaptureTest, BatchRecordMakesAtLeastTwoRecordingsOneAfterTheOther) {
    OpenMainFrame(true);
    profile_.WriteInt("BatchRecord", "Number", 1);
    profile_.WriteInt("BatchRecord", "Inteval", 0);
    profile_.WriteInt("Record", "Ext", 0);
    profile_.WriteInt("Record", "Format", 6);
    profile_.WriteString("Record", "Title", "B-");
    profile_.WriteInt("Record", "bLimitFrame", 1);
    profile_.WriteInt("Record", "LimitFrame", 5);
    CVideoFrame* live = OpenCamera();
    ASSERT_NE(live, nullptr);
    // The first recording takes the size of frames that already come at the new resolution.
    ASSERT_TRUE(FreshFramesArrive(live));
    WizardMessageRecorder person;
    ASSERT_TRUE(ClickFrameMenu(frame_, {"Capture", "Batch Record"}));
    LiveCapture* capture = live->Capture();
    ASSERT_TRUE(GuiWaitFor([capture] { return !capture->BatchRunning(); }, 60000));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(scratch_.File("records")))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 2u);
    for (const std::string& name : names) {
        EXPECT_EQ(name.substr(0, 2), "B-") << name;
        const SerFields header = ReadSerHeader(scratch_.File("records/" + name));
        EXPECT_TRUE(header.ok) << name;
        EXPECT_EQ(header.frames, 5) << name;
    }
    EXPECT_TRUE(person.messages.empty());
    // The recording bit is clear again after the batch.
    EXPECT_EQ(frame_->cameraPane()->State().runMode & 0x1u, 0u);
}

// The go-to button opens the folder of what runs, without dropping its menu: the image folder while
// Auto Capture runs, the record folder while the video records.
TEST_F(LiveCaptureTest, GoToButtonOpensTheFolderOfTheRunningCapture) {
    OpenMainFrame(true);
    profile_.WriteString("Autoastro", "Path", scratch_.File("auto"));
    profile_.WriteInt("Autoastro", "Subdir", 0);
    profile_.WriteInt("Autoastro", "AutoastroInteval", 60);
    profile_.WriteInt("Record", "Ext", 0);
    profile_.WriteInt("Record", "bLimitFrame", 0);
    profile_.WriteInt("Record", "bLimitTime", 0);
    const std::string list = scratch_.File("opened.txt");
    const std::string opener = scratch_.File("opener.sh");
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << list << "'\n";
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    ::setenv("VIREON_FOLDER_OPENER", opener.c_str(), 1);
    auto opened = [&list](size_t count) {
        std::vector<std::string> lines;
        GuiWaitFor(
            [&] {
                lines.clear();
                std::ifstream in(list);
                for (std::string line; std::getline(in, line);)
                    lines.push_back(line);
                return lines.size() >= count;
            },
            5000);
        return lines;
    };
    CVideoFrame* live = OpenCamera();
    ASSERT_NE(live, nullptr);
    ASSERT_TRUE(FreshFramesArrive(live));
    wxToolBar* bar = frame_->GetToolBar();
    bool menuShown = false;
    auto onOpen = [&menuShown](wxMenuEvent& e) {
        e.Skip();
        menuShown = true;
        wxTheApp->CallAfter([] { wxUIActionSimulator().Char(WXK_ESCAPE); });
    };
    bar->Bind(wxEVT_MENU_OPEN, onOpen);

    ASSERT_TRUE(ClickFrameMenu(frame_, {"Capture", "Start Auto Capture"}));
    ASSERT_TRUE(live->Capture()->TimeLapseRunning());
    bar->OnLeftClick(WxCommandId(31457), false);
    EXPECT_EQ(opened(1), std::vector<std::string>{scratch_.File("auto")});
    ASSERT_TRUE(ClickFrameMenu(frame_, {"Capture", "Stop Auto Capture"}));
    ASSERT_FALSE(live->Capture()->TimeLapseRunning());

    FramehubHandle handle = live->CaptureHandle();
    ASSERT_TRUE(ClickFrameMenu(frame_, {"Capture", "Start/Stop Record..."}));
    ASSERT_TRUE(GuiWaitFor([handle] { return framehub_frecording(handle); }, 5000));
    bar->OnLeftClick(WxCommandId(31457), false);
    const std::vector<std::string> both = opened(2);
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[1], scratch_.File("records"));
    ASSERT_TRUE(ClickFrameMenu(frame_, {"Capture", "Start/Stop Record..."}));
    EXPECT_TRUE(GuiWaitFor([handle] { return !framehub_frecording(handle); }, 10000));
    bar->Unbind(wxEVT_MENU_OPEN, onOpen);
    ::setenv("VIREON_FOLDER_OPENER", kStandInOpener, 1);
    EXPECT_FALSE(menuShown);
}

// The Ctrl+Shift+Alt keys act on the live frame whichever window is active: F8 captures from it into a
// new image window, F4 quick-saves its frame while that image is in front, F6 brings it to the front.
TEST_F(LiveCaptureTest, HotKeysActOnTheLiveFrameWhicheverWindowIsActive) {
    OpenMainFrame(false);
    CVideoFrame* live = OpenCamera();
    ASSERT_NE(live, nullptr);
    constexpr int kAllModifiers = wxMOD_CONTROL | wxMOD_SHIFT | wxMOD_ALT;
    frame_->Raise();
    live->View()->SetFocus();
    GuiSettle(5);
    const size_t views = ScopeViewList().size();
    wxUIActionSimulator keys;
    keys.Char(WXK_F8, kAllModifiers);
    ASSERT_TRUE(GuiWaitFor([&] { return ScopeViewList().size() == views + 1; }, 10000));
    CScopeView* image = NewestImageView();
    ASSERT_NE(image->Image(), nullptr);
    EXPECT_EQ(DibHeader(image->Image())->biWidth, 1920);
    ASSERT_TRUE(GuiWaitFor([&] { return frame_->GetActiveChild() != live; }, 3000));

    keys.Char(WXK_F4, kAllModifiers);
    std::vector<std::filesystem::path> saved;
    ASSERT_TRUE(GuiWaitFor(
        [&] {
            saved.clear();
            std::error_code missing;
            for (const auto& entry : std::filesystem::directory_iterator(scratch_.File("quick"), missing))
                saved.push_back(entry.path());
            return saved.size() == 1;
        },
        10000));
    EXPECT_EQ(TiffPictureSize(saved[0]), "Image Width: 1920 Image Length: 1080");
    EXPECT_NE(frame_->GetActiveChild(), live);

    keys.Char(WXK_F6, kAllModifiers);
    EXPECT_TRUE(GuiWaitFor([&] { return frame_->GetActiveChild() == live; }, 3000));
}

}  // namespace

namespace {

// Answers the question with `answer` and keeps the texts of the message boxes.
class ExitQuestionAnswer : public DialogAnswers {
  public:
    explicit ExitQuestionAnswer(int answer) : DialogAnswers(LetDialogShow) { yesNoAnswer = answer; }
};

// The trigger options sheet, while it is shown.
CTriggerSheet* ShownTriggerSheet() {
    return ShownTopLevel<CTriggerSheet>();
}

void ClickSheetControl(wxWindow* sheet, int id) {
    wxWindow* item = sheet->FindWindow(id);
    if (!item) return;
    sheet->Raise();
    GuiSettle();
    ClickAt(item->GetScreenRect().GetPosition() + wxPoint(8, item->GetSize().y / 2));
}

// Opens the trigger options sheet with the trigger group's Options button, clicks "Save to disk" on its
// Output page and OK, as a user does.
void ChooseSaveToDiskOnTheOutputPage(wxWindow* group) {
    wxTimer user;
    bool chosen = false;
    user.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        CTriggerSheet* sheet = ShownTriggerSheet();
        if (!sheet) return;
        if (!chosen) {
            sheet->GetBookCtrl()->SetSelection(0);
            ClickSheetControl(sheet, OutputNamingGroup::kSaveToDisk);
            auto* radio = dynamic_cast<wxRadioButton*>(sheet->FindWindow(OutputNamingGroup::kSaveToDisk));
            chosen = radio && radio->GetValue();
            return;
        }
        user.Stop();
        ClickSheetControl(sheet, wxID_OK);
        user.Start(200);
    });
    user.Start(100);
    ClickShownEnabledControl(group->FindWindow(kTriggerOptions));
    user.Stop();
    GuiSettle(10);
}

size_t FilesIn(const std::string& folder) {
    std::error_code error;
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        count += entry.is_regular_file() ? 1 : 0;
    return count;
}

// Software-triggered frames are saved by the workers into the automatic-capture folder only when the
// output target is "Save to disk", and still are after a time-lapse was stopped. Closing the program
// during a time-lapse asks first.
TEST_F(LiveCaptureTest, TriggeredFramesAreSavedAfterATimeLapseStopsAndClosingAsksWhileOneRuns) {
    AppTriggerSession() = TriggerSession{};
    OpenMainFrame(true);
    const std::string folder = scratch_.File("triggered");
    profile_.WriteString("Autoastro", "Path", folder);
    profile_.WriteInt("Autoastro", "Subdir", 0);
    state_.capture.autoAstroAll = false;
    state_.capture.autoAstroInterval = 3600;
    profile_.WriteString("titleext", "ext", "jpg");
    profile_.WriteInt("Auto", "seqmode", 0);
    CVideoFrame* live = OpenCamera();
    ASSERT_NE(live, nullptr);
    LiveCapture* capture = live->Capture();
    ASSERT_TRUE(ClickFrameMenu(frame_, {"Capture", "Start Auto Capture"}));
    ASSERT_TRUE(capture->TimeLapseRunning());
    ASSERT_TRUE(ClickFrameMenu(frame_, {"Capture", "Stop Auto Capture"}));
    ASSERT_FALSE(capture->TimeLapseRunning());

    // The trigger group in view, as a user makes the camera pane tall enough.
    auto* group = frame_->cameraPane()->TriggerGroup();
    ASSERT_NE(group, nullptr);
    frame_->SetSize(1200, 1000);
    wxAuiPaneInfoArray& panes = frame_->dockManager().GetAllPanes();
    for (size_t i = 0; i < panes.GetCount(); ++i)
        if (panes[i].window != frame_->cameraPane()) panes[i].Hide();
    frame_->dockManager().GetPane(frame_->cameraPane()).MinSize(wxSize(300, 700));
    frame_->dockManager().Update();
    GuiSettle(20);
    ClickShownEnabledControl(group->FindWindow(kTriggerModeRadio));
    ASSERT_EQ(AppTriggerSession().mode, kTriggerSoftware);
    for (int id : {kTriggerSeconds, kTriggerMilliseconds, kTriggerMicroseconds})
        static_cast<wxTextCtrl*>(group->FindWindow(id))->ChangeValue(id == kTriggerMilliseconds ? "20" : "0");
    auto singleFrame = [&] {
        ClickShownEnabledControl(group->FindWindow(kTriggerSingle));
        EXPECT_TRUE(GuiWaitFor([] { return AppTriggerSession().state == kTriggerIdle; }, 10000));
        GuiWaitFor([] { return ProgramCaptureWorkers().Queued() == 0; }, 10000);
    };

    // Shown in the video window only: nothing is written.
    singleFrame();
    GuiSettle(20);
    EXPECT_EQ(FilesIn(folder), 0u);

    // Saved to disk: the user chooses it on the Output page of the trigger options sheet.
    ChooseSaveToDiskOnTheOutputPage(group);
    EXPECT_EQ(profile_.GetInt("Auto", "seqmode", -1), 2);
    singleFrame();
    EXPECT_TRUE(GuiWaitFor([&] { return FilesIn(folder) == 1; }, 10000));
    singleFrame();
    EXPECT_TRUE(GuiWaitFor([&] { return FilesIn(folder) == 2; }, 10000));
    ClickShownEnabledControl(group->FindWindow(kTriggerVideoRadio));

    // Closing the program while a time-lapse runs asks first; No keeps it running.
    ASSERT_TRUE(ClickFrameMenu(frame_, {"Capture", "Start Auto Capture"}));
    {
        ExitQuestionAnswer person(wxID_NO);
        EXPECT_FALSE(frame_->Close());
        EXPECT_EQ(person.messages, std::vector<std::string>{lingo_string_utf8("ids_exacp")});
    }
    EXPECT_TRUE(capture->TimeLapseRunning());
    EXPECT_TRUE(ClickFrameMenu(frame_, {"Capture", "Stop Auto Capture"}));
}

}  // namespace

namespace {

// A Start/Stop Record that cannot start while a batch waits for its next recording counts as one of
// the batch: with two recordings asked, the batch ends after the failed one, and the user is told.
TEST_F(LiveCaptureTest, AFailedRecordDuringABatchCountsAsOneOfItsRecordings) {
    OpenMainFrame(true);
    profile_.WriteInt("BatchRecord", "Number", 2);
    profile_.WriteInt("BatchRecord", "Inteval", 3600);
    profile_.WriteInt("Record", "Ext", 0);
    profile_.WriteInt("Record", "bLimitFrame", 1);
    profile_.WriteInt("Record", "LimitFrame", 3);
    CVideoFrame* live = OpenCamera();
    ASSERT_NE(live, nullptr);
    FramehubInfo info{};
    ASSERT_TRUE(framehub_info(live->CaptureHandle(), &info));
    const uint64_t before = info.framesReceived;
    ASSERT_TRUE(GuiWaitFor(
        [&] { return framehub_info(live->CaptureHandle(), &info) && info.framesReceived >= before + 3; },
        10000));
    WizardMessageRecorder person;
    ASSERT_TRUE(ClickFrameMenu(frame_, {"Capture", "Batch Record"}));
    LiveCapture* capture = live->Capture();
    ASSERT_TRUE(GuiWaitFor([capture] { return capture->BatchTimer().IsRunning(); }, 60000));
    ASSERT_TRUE(capture->BatchRunning());

    // The record folder now lies below a regular file.
    const std::string blocker = scratch_.File("blocker");
    std::ofstream(blocker) << "x";
    profile_.WriteString("Record", "Path", blocker + "/records");
    ASSERT_TRUE(ClickFrameMenu(frame_, {"Capture", "Start/Stop Record..."}));
    EXPECT_FALSE(framehub_frecording(live->CaptureHandle()));
    EXPECT_FALSE(capture->BatchRunning());
    ASSERT_EQ(person.messages.size(), 1u);
    EXPECT_NE(person.messages[0].find(blocker), std::string::npos) << person.messages[0];
    EXPECT_EQ(frame_->cameraPane()->State().runMode & 0x1u, 0u);
}

}  // namespace

namespace {

// The simulated camera of this process is the ZG410 whose 128 x 100 and 64 x 50 resolutions are still
// resolutions too; set before the driver library is loaded, taken back at the end for a run of the
// whole program in one process.
class LiveStillCameraTest : public LiveCaptureTest {
  protected:
    void SetUp() override {
        setenv("ZENVOYCAM_SIM_TEST_ROWS", "1", 1);
        setenv("ZENVOYCAM_SIM_DEVICES", "7F35", 1);
        if (const char* interval = std::getenv("ZENVOYCAM_SIM_FRAME_MS")) frameInterval_ = interval;
    }
    void TearDown() override {
        LiveCaptureTest::TearDown();
        setenv("ZENVOYCAM_SIM_DEVICES", "14C8", 1);
        unsetenv("ZENVOYCAM_SIM_TEST_ROWS");
        if (frameInterval_.empty())
            unsetenv("ZENVOYCAM_SIM_FRAME_MS");
        else
            setenv("ZENVOYCAM_SIM_FRAME_MS", frameInterval_.c_str(), 1);
    }
    std::string frameInterval_;
};

// The still size chosen in the capture group reaches the camera; a still the engine asks the camera for
// arrives through the driver's snap and can be grabbed; with the still size of the video, Capture Image
// takes the live frame at once.
TEST_F(LiveStillCameraTest, TheChosenStillSizeReachesTheCameraAndItsStillArrives) {
    OpenMainFrame(false);
    CVideoFrame* live = OpenCamera();
    ASSERT_NE(live, nullptr);
    FramehubHandle handle = live->CaptureHandle();
    int width = 0, height = 0;
    ASSERT_TRUE(framehub_video_size(handle, &width, &height));
    ASSERT_EQ(width, 64);
    CCameraPreviewDlg* group = frame_->cameraPane()->CaptureGroup();
    ASSERT_NE(group, nullptr);
    // The 128 x 100 still differs from the video: pictures would come from the camera's still capture.
    ASSERT_TRUE(group->NeedsStillCapture());

    auto* stills = dynamic_cast<wxChoice*>(group->FindWindow(kCaptureStillSize));
    ASSERT_NE(stills, nullptr);
    frame_->Raise();
    stills->SetFocus();
    GuiSettle(5);
    wxUIActionSimulator keys;
    keys.Char(WXK_DOWN);
    ASSERT_TRUE(GuiWaitFor([stills] { return stills->GetSelection() == 1; }, 3000))
        << "the keyboard did not reach the list";
    ASSERT_TRUE(GuiWaitFor([group] { return !group->NeedsStillCapture(); }, 3000));
    void* out = nullptr;
    auto* camera = static_cast<ICam*>(framehub_get_interface(handle, nullptr));
    ASSERT_GE(camera->QueryInterface(ZenvoycamIid::StillImage, &out), 0);
    auto* still = static_cast<IStillImage*>(out);
    uint32_t index = 0;
    EXPECT_EQ(still->get_eStillSize(&index), 0);
    EXPECT_EQ(index, 1u);
    still->Release();

    // The engine's still through the driver's snap, then grabbed like a frame.
    ASSERT_GE(framehub_grab_still(handle, 0), 0);
    ASSERT_TRUE(GuiWaitFor(
        [handle] {
            int w = 0, h = 0;
            return framehub_still_size(handle, &w, &h) && w == 64 && h == 50;
        },
        20000));
    const size_t size = framehub_grab_size(64, 50, 0);
    std::vector<uint8_t> dib(size);
    EXPECT_EQ(framehub_grab(handle, dib.data(), size, 64, 50, nullptr, 0, 1, 0, 0, 0, 0), 0);
    EXPECT_EQ(DibHeader(dib.data())->biWidth, 64);
    // Stills are not a live frame's only source: Capture Image grabs the video at once.
    live->Activate();
    GuiSettle(5);
    const size_t before = ScopeViewList().size();
    ASSERT_TRUE(ClickFrameMenu(frame_, {"File", "Capture Image"}));
    EXPECT_FALSE(live->Capture()->StillPending());
    ASSERT_GT(ScopeViewList().size(), before);
    EXPECT_EQ(DibHeader(NewestImageView()->Image())->biWidth, 64);
}

// Capture Image at a preview smaller than the still size asks the camera for its still, which arrives at
// the still's size in a new window.
TEST_F(LiveStillCameraTest, CaptureImageAtASmallerPreviewOpensTheCamerasStillAtItsSize) {
    OpenMainFrame(false);
    CVideoFrame* live = OpenCamera();
    ASSERT_NE(live, nullptr);
    int width = 0, height = 0;
    ASSERT_TRUE(framehub_video_size(live->CaptureHandle(), &width, &height));
    ASSERT_EQ(width, 64);
    ASSERT_TRUE(live->Capture()->NeedsStillCapture());
    const size_t before = ScopeViewList().size();
    ASSERT_TRUE(ClickFrameMenu(frame_, {"File", "Capture Image"}));
    ASSERT_TRUE(GuiWaitFor([before] { return ScopeViewList().size() > before; }, 10000))
        << "no still arrived";
    EXPECT_FALSE(live->Capture()->StillPending());
    const auto* header = DibHeader(NewestImageView()->Image());
    EXPECT_EQ(header->biWidth, 128);
    EXPECT_EQ(int(DibHeight(*header)), 100);
}

// A long exposure's countdown starts again when the camera is asked for a still and again when the engine
// reports the still's end. The camera's frames restart it too: they come 1.5 s apart here, and no event is
// handled between the two readings of a check, so no frame can come between them.
TEST_F(LiveStillCameraTest, AStillRequestAndItsEndStartTheCountdownAgain) {
    OpenMainFrame(false);
    CVideoFrame* live = OpenCamera();
    ASSERT_NE(live, nullptr);
    ASSERT_TRUE(live->Capture()->NeedsStillCapture());
    setenv("ZENVOYCAM_SIM_FRAME_MS", "1500", 1);
    // "Exposure: 12%; 01.2 / 10.0": the tenths of a second elapsed.
    auto elapsed = [this] {
        const wxString text = frame_->statusBar()->PaneText(31263);
        const int slash = text.Find(" / ");
        double seconds = -1;
        if (slash == wxNOT_FOUND || !text.Mid(0, slash).AfterLast(' ').ToCDouble(&seconds)) return -1;
        return int(std::lround(seconds * 10));
    };
    // Once the countdown has run half a second, `restart` makes it read less.
    auto restarts = [&](const std::function<void()>& restart) {
        if (!GuiWaitFor([&] { return elapsed() >= 5; }, 5000)) return false;
        const int before = elapsed();
        restart();
        const int after = elapsed();
        return after >= 0 && after < before;
    };
    // A 10 s exposure: its countdown shows from the start.
    live->StartExposureCountdown(100, 1);
    ASSERT_GE(elapsed(), 0) << frame_->statusBar()->PaneText(31263);
    auto askForStill = [&] {
        wxMenuItem* item = FrameMenuItem(frame_, {"File", "Capture Image"});
        ASSERT_TRUE(item && item->IsEnabled());
        item->GetMenu()->SendEvent(item->GetId(), -1);
        ASSERT_TRUE(live->Capture()->StillPending());
    };
    EXPECT_TRUE(restarts(askForStill)) << "the request";
    // The engine's report that the still ended is sent by the test, so that no camera frame and no real
    // still can come between the two readings of the countdown.
    auto endStill = [&] {
        SendFrameMessage(live->View(), kMsgCaptureDone, 1, 0);
        EXPECT_FALSE(live->Capture()->StillPending());
    };
    EXPECT_TRUE(restarts(endStill)) << "the still's end";
}

}  // namespace

namespace {

// Microscope recordings are named by the engine's record wizard: with Quick Record on it asks nothing
// (the rename dialog, switched off, neither); with Quick Record off the wizard asks for the folder, name and
// container first, and its choice is the recording, the container kept for the next one; cancelling it
// records nothing and says nothing.
TEST_F(LiveCaptureTest, MicroscopeQuickRecordSkipsTheWizardWhichOtherwiseAsksFolderNameAndContainer) {
    OpenMainFrame(false);
    profile_.WriteInt("Record", "ShowRenameDlg", 0);
    profile_.WriteInt("Record", "QuickRecord", 1);
    profile_.WriteInt("Record", "Ext", 1);
    profile_.WriteInt("Record", "bLimitFrame", 1);
    profile_.WriteInt("Record", "LimitFrame", 5);
    CVideoFrame* live = OpenCamera();
    ASSERT_NE(live, nullptr);
    {
        CancelEveryDialog person;
        ASSERT_TRUE(RecordUntilEnd(live, nullptr, "File"));
        EXPECT_TRUE(person.shown.empty());
    }
    std::vector<std::filesystem::path> recorded;
    for (const auto& entry : std::filesystem::directory_iterator(scratch_.File("records")))
        recorded.push_back(entry.path());
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].extension(), ".avi");

    profile_.WriteInt("Record", "QuickRecord", 0);
    const std::string chosenFolder = scratch_.File("chosen/videos");
    std::string proposedName;
    DialogAnswers person([&](wxDialog* dialog) {
        if (!dynamic_cast<CRecordWizardDlg*>(dialog)) return int(wxID_CANCEL);
        return RunOnceShown(dialog, [&](wxDialog* shown) {
            auto* name = FindControl<wxTextCtrl>(shown, CRecordWizardDlg::kName);
            proposedName = name->GetValue().utf8_string();
            FindControl<wxTextCtrl>(shown, CRecordWizardDlg::kFolder)->SetValue(chosenFolder);
            name->SetValue("clip");
            PickChoiceWithKeys(FindControl<wxChoice>(shown, CRecordWizardDlg::kContainer), 0);
            ClickButtonUntilPressed(shown->FindWindow(wxID_OK));
        });
    });
    live->Activate();
    GuiSettle(5);
    ASSERT_TRUE(RecordUntilEnd(live, nullptr, "File"));
    EXPECT_FALSE(proposedName.empty());
    EXPECT_TRUE(std::filesystem::is_regular_file(chosenFolder + "/clip.ser"));
    EXPECT_EQ(ReadSerHeader(chosenFolder + "/clip.ser").frames, 5);
    EXPECT_EQ(profile_.GetInt("Record", "Ext", -1), 0);
    EXPECT_TRUE(person.messages.empty());

    CancelEveryDialog cancelling;
    ASSERT_TRUE(ClickFrameMenu(frame_, {"File", "Start/Stop Record..."}));
    EXPECT_EQ(cancelling.shown, std::vector<std::string>{"dialog"});
    EXPECT_FALSE(framehub_frecording(live->CaptureHandle()));
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(chosenFolder))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1u);
}

// A camera opened again in the session comes back with the settings it was closed with: the driver keeps
// them for its model (the exposure time for each resolution, which the reopening changes here).
TEST_F(LiveCaptureTest, AReopenedCameraKeepsItsSettings) {
    OpenMainFrame(false);
    CVideoFrame* live = OpenCamera();
    ASSERT_NE(live, nullptr);
    auto* camera = static_cast<ICam*>(framehub_get_interface(live->CaptureHandle(), nullptr));
    ASSERT_NE(camera, nullptr);
    uint16_t lowest = 0, highest = 0, usual = 0;
    ASSERT_EQ(camera->get_ExpoAGainRange(&lowest, &highest, &usual), 0);
    const uint16_t chosenGain = uint16_t(usual + (highest - usual) / 2);
    ASSERT_GE(camera->put_AutoExpoEnable(0), 0);
    ASSERT_GE(camera->put_ExpoAGain(chosenGain), 0);
    live->Close(true);
    ASSERT_TRUE(GuiWaitFor([] { return ActiveVideoFrame() == nullptr; }, 5000));

    live = OpenCamera();
    ASSERT_NE(live, nullptr);
    camera = static_cast<ICam*>(framehub_get_interface(live->CaptureHandle(), nullptr));
    ASSERT_NE(camera, nullptr);
    int32_t automatic = -1;
    uint16_t gain = 0;
    EXPECT_GE(camera->get_AutoExpoEnable(&automatic), 0);
    EXPECT_EQ(automatic, 0);
    EXPECT_GE(camera->get_ExpoAGain(&gain), 0);
    EXPECT_EQ(gain, chosenGain);
}

// The engine's own options file and name quick recordings: its folder and prefix take the recording.
TEST_F(LiveCaptureTest, MicroscopeQuickRecordGoesWhereTheEnginesOptionsSay) {
    OpenMainFrame(false);
    profile_.WriteInt("Record", "QuickRecord", 1);
    profile_.WriteInt("Record", "Ext", 1);
    profile_.WriteInt("Record", "bLimitFrame", 1);
    profile_.WriteInt("Record", "LimitFrame", 5);
    FramehubRecordOptions options;
    options.quickFolder = scratch_.File("quick-videos");
    options.quickPrefix = "Q";
    FramehubPutRecordOptions(options);
    CVideoFrame* live = OpenCamera();
    ASSERT_NE(live, nullptr);
    {
        CancelEveryDialog person;
        EXPECT_TRUE(RecordUntilEnd(live, nullptr, "File"));
        EXPECT_TRUE(person.shown.empty());
    }
    FramehubPutRecordOptions({});
    std::vector<std::filesystem::path> recorded;
    std::error_code missing;
    for (const auto& entry : std::filesystem::directory_iterator(scratch_.File("quick-videos"), missing))
        recorded.push_back(entry.path());
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].extension(), ".avi");
    EXPECT_EQ(recorded[0].filename().string().rfind("Q-", 0), 0u) << recorded[0];
}

// An AVI recording of the open camera, reopened as the program lets a video open: while the camera is
// open Open Video is greyed, as every other live source is refused then, and File > Open refuses the
// recording with its message, leaving no tab behind it; once the camera is closed Open Video plays the
// recording in a video frame.
TEST_F(LiveCaptureTest, AnAviRecordingPlaysInAVideoFrameOnceTheCameraIsClosed) {
    OpenMainFrame(false);
    profile_.WriteInt("Record", "QuickRecord", 1);
    profile_.WriteInt("Record", "Ext", 1);
    profile_.WriteInt("Record", "bLimitFrame", 1);
    profile_.WriteInt("Record", "LimitFrame", 5);
    FramehubRecordOptions options;
    options.quickFolder = scratch_.File("videos");
    options.quickPrefix = "rec";
    FramehubPutRecordOptions(options);
    CVideoFrame* live = OpenCamera();
    ASSERT_NE(live, nullptr);
    {
        CancelEveryDialog person;
        ASSERT_TRUE(RecordUntilEnd(live, nullptr, "File"));
    }
    FramehubPutRecordOptions({});
    std::vector<std::filesystem::path> recorded;
    for (const auto& entry : std::filesystem::directory_iterator(scratch_.File("videos")))
        recorded.push_back(entry.path());
    ASSERT_EQ(recorded.size(), 1u);
    const std::string video = recorded[0].string();
    ASSERT_EQ(recorded[0].extension(), ".avi");

    wxMenuItem* openVideo = FrameMenuItem(frame_, {"File", "Open Video..."});
    ASSERT_NE(openVideo, nullptr);
    EXPECT_FALSE(openVideo->IsEnabled());
    {
        TabsBehindMessages person(frame_);
        person.savePath = video;
        ASSERT_TRUE(ClickFrameMenu(frame_, {"File", "Open..."}));
        ASSERT_TRUE(GuiWaitFor([&] { return !person.messages.empty(); }, kGuiLongWaitMilliseconds));
        GuiSettle();
        EXPECT_EQ(person.messages, std::vector<std::string>{
                                       "The file could not be opened.\nThe file is not an image format that "
                                       "can be opened.\n" +
                                       video});
        ASSERT_EQ(person.behind.size(), 1u);
        EXPECT_EQ(person.behind[0], std::vector<std::string>{live->GetTitle().utf8_string()});
        EXPECT_TRUE(ScopeViewList().empty());
    }

    live->Close(true);
    ASSERT_TRUE(GuiWaitFor([] { return ActiveVideoFrame() == nullptr; }, 5000));
    FrameDialogAnswers person;
    person.savePath = video;
    ASSERT_TRUE(ClickFrameMenu(frame_, {"File", "Open Video..."}));
    ASSERT_TRUE(GuiWaitFor([] { return ActiveVideoFrame() && ActiveVideoFrame()->CaptureHandle(); }, 5000));
    FramehubInfo info{};
    EXPECT_TRUE(GuiWaitFor(
        [&] { return framehub_info(ActiveVideoFrame()->CaptureHandle(), &info) && info.framesDrawn >= 1; },
        10000));
    EXPECT_EQ(ActiveVideoFrame()->Kind(), Playback);
    EXPECT_EQ(ActiveVideoFrame()->GetTitle(), "Video [" + recorded[0].filename().string() + "]");
    EXPECT_TRUE(person.messages.empty()) << person.messages.front();
    ActiveVideoFrame()->Close(true);
    GuiWaitFor([] { return ActiveVideoFrame() == nullptr; }, 5000);
}

// A SER recording opens again in the program that wrote it: in the microscope mode Open Video plays it;
// in the astronomy mode File > Open shows it in a frame of its own, one recorded frame at a time.
class SerReopenTest : public LiveCaptureTest {
  protected:
    // Records five frames into a SER file and closes the camera; answers the recording's path.
    std::string RecordFiveFrames(bool astronomy) {
        // Bound as start-up binds it, so that the file readers have the driver's demosaic routine.
        static LibraryBinding binding;
        const auto folder = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
        if (!binding.Bind(folder, "zenvoycam.dll", "orielnam.dll").ok) return {};
        OpenMainFrame(astronomy);
        profile_.WriteInt("Record", "Ext", 0);
        profile_.WriteInt("Record", "QuickRecord", 1);
        profile_.WriteInt("Record", "Format", 6);
        profile_.WriteString("Record", "Title", "S");
        profile_.WriteInt("Record", "bLimitFrame", 1);
        profile_.WriteInt("Record", "LimitFrame", 5);
        CVideoFrame* live = OpenCamera();
        if (!live || !RecordUntilEnd(live, nullptr, astronomy ? "Capture" : "File")) return {};
        live->Close(true);
        if (!GuiWaitFor([] { return ActiveVideoFrame() == nullptr; }, 5000)) return {};
        return scratch_.File("records/S-0001.ser");
    }
    void ExpectFileOpenShowsRecording(bool astronomy);
};

TEST_F(SerReopenTest, OpenVideoPlaysTheMicroscopesRecording) {
    const std::string recorded = RecordFiveFrames(false);
    ASSERT_FALSE(recorded.empty());
    const SerFields header = ReadSerHeader(recorded);
    ASSERT_EQ(header.frames, 5);
    FrameDialogAnswers person;
    person.savePath = recorded;
    ASSERT_TRUE(ClickFrameMenu(frame_, {"File", "Open Video..."}));
    ASSERT_TRUE(GuiWaitFor([] { return ActiveVideoFrame() && ActiveVideoFrame()->CaptureHandle(); }, 5000));
    FramehubInfo info{};
    EXPECT_TRUE(GuiWaitFor(
        [&] { return framehub_info(ActiveVideoFrame()->CaptureHandle(), &info) && info.framesDrawn >= 1; },
        10000));
    EXPECT_EQ(ActiveVideoFrame()->GetTitle(), "Video [S-0001.ser]");
    EXPECT_EQ(GetVideoWidth(), header.width);
    EXPECT_EQ(GetVideoHeight(), header.height);
    EXPECT_TRUE(person.messages.empty()) << person.messages.front();
    ActiveVideoFrame()->Close(true);
    GuiWaitFor([] { return ActiveVideoFrame() == nullptr; }, 5000);
}

// File > Open shows a recording in a frame of its own, one recorded frame at a time, in either mode.
void SerReopenTest::ExpectFileOpenShowsRecording(bool astronomy) {
    const std::string recorded = RecordFiveFrames(astronomy);
    ASSERT_FALSE(recorded.empty());
    const SerFields header = ReadSerHeader(recorded);
    ASSERT_EQ(header.frames, 5);
    FrameDialogAnswers person;
    person.savePath = recorded;
    ASSERT_TRUE(ClickFrameMenu(frame_, {"File", "Open..."}));
    ASSERT_TRUE(GuiWaitFor([] { return NewestImageView() && NewestImageView()->Image(); }, 5000));
    CScopeView* view = NewestImageView();
    EXPECT_EQ(view->SourcePath(), recorded);
    EXPECT_EQ(DibHeader(view->Image())->biWidth, header.width);
    EXPECT_EQ(int(DibHeight(*DibHeader(view->Image()))), header.height);
    EXPECT_EQ(view->GetParent()->GetLabel(), "S-0001.ser");
    EXPECT_TRUE(person.messages.empty()) << person.messages.front();
}

TEST_F(SerReopenTest, FileOpenShowsTheAstronomyRecordingFrameByFrame) {
    ExpectFileOpenShowsRecording(true);
}

TEST_F(SerReopenTest, FileOpenShowsTheMicroscopesRecordingFrameByFrame) {
    ExpectFileOpenShowsRecording(false);
}

}  // namespace
