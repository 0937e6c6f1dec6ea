// LiveBroadcastTest.cpp - Start/Stop Broadcast of the live ZG410 and Open Broadcast of a stream, from the
// menus.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <wx/textctrl.h>

#include <atomic>
#include <cstdio>
#include <future>
#include <thread>
#include <vector>

#include "LiveFrameFixture.h"
#include "camera/RunModeFlags.h"
#include "platform/framehub/FramehubBroadcast.h"
#include "platform/videofile/VideoStreamSender.h"

namespace {

constexpr int kProbeMilliseconds = 60000;
constexpr int kLiveWidth = 1920;
constexpr int kSentWidth = 320;
constexpr int kSentHeight = 240;
constexpr int kSentFrameMs = 40;

int FreeLoopbackPort() {
    const int s = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof at;
    const bool bound = bind(s, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0 &&
                       getsockname(s, reinterpret_cast<sockaddr*>(&at), &size) == 0;
    close(s);
    return bound ? ntohs(at.sin_port) : 0;
}

// The first line ffprobe writes about the stream's video at `address`: "codec,width,height". A transport
// stream has no header, so ffprobe reads it for as long as it is told: five seconds of video by default,
// which a sanitized encoder beside a busy machine takes minutes to make. One second holds two key frames.
std::string ProbeStream(const std::string& address) {
    // Datagrams are awaited on the loopback address alone; an HTTP viewer connects to the sender.
    const std::string url =
        address.rfind("http", 0) == 0 ? address : address + "?timeout=10000000&localaddr=127.0.0.1";
    const std::string command =
        "ffprobe -v quiet -rw_timeout 10000000 -analyzeduration 1000000 -select_streams v:0 -show_entries "
        "stream=codec_name,width,height -of csv=p=0 '" +
        url + "' 2>/dev/null";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char chunk[256];
        while (size_t got = fread(chunk, 1, sizeof chunk, pipe))
            out.append(chunk, got);
        pclose(pipe);
    }
    return out.substr(0, out.find('\n'));
}

// Types `address` into the engine's broadcast dialog and presses OK.
void TypeAddressAndConfirm(wxDialog* dialog, const std::string& address) {
    auto* field = dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowByName("address", dialog));
    ASSERT_NE(field, nullptr);
    ClickControl(field);
    field->SelectAll();
    wxUIActionSimulator keys;
    keys.Char(WXK_DELETE);
    keys.Text(address.c_str());
    ASSERT_TRUE(GuiWaitFor([&] { return field->GetValue() == address; }, 5000)) << address;
    ClickControl(dialog->FindWindow(wxID_OK));
    GuiSettle();
}

// Sends an evenly grey picture to the address until destroyed; over HTTP to one viewer after another.
class StreamSender {
  public:
    explicit StreamSender(const std::string& address) {
        const auto parsed = ParseBroadcastAddress(address);
        if (!parsed) return;
        sender_.SetCancel(&stop_);
        const bool served = parsed->scheme == BroadcastScheme::Http;
        if (!served && !sender_.Open(*parsed, kSentWidth, kSentHeight)) return;
        thread_ = std::thread([this, served, to = *parsed] {
            std::vector<uint8_t> picture(size_t(kSentWidth) * 3 * kSentHeight, 128);
            while (!stop_.load() && (!served || sender_.Open(to, kSentWidth, kSentHeight))) {
                for (int64_t frame = 0; !stop_.load(); ++frame) {
                    if (!sender_.Write(picture.data(), kSentWidth * 3, frame * kSentFrameMs * 1000)) break;
                    std::this_thread::sleep_for(std::chrono::milliseconds(kSentFrameMs));
                }
                if (!served) break;
                sender_.EndViewer();
            }
        });
    }
    ~StreamSender() {
        stop_.store(true);
        if (thread_.joinable()) thread_.join();
    }
    bool Sending() const { return thread_.joinable(); }

  private:
    VideoStreamSender sender_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Each test takes one screenshot: later grabs of the screen in the same process showed the first again.
class LiveBroadcastTest : public LiveFrameFixture {
  protected:
    // Opens the ZG410 at its second resolution, 1920 x 1080, which keeps the encoder ahead of the camera on
    // a busy machine, and waits until frames of the old size are past; null when it did not come.
    CVideoFrame* OpenLiveVideo() {
        OpenMainFrame();
        CVideoFrame* live = OpenCamera(wxString("410"), 2);
        if (!live) return nullptr;
        FramehubHandle handle = live->CaptureHandle();
        SendFrameMessage(live, kMsgResolutionChanged, 1, 0);
        if (!GuiWaitFor(
                [&] {
                    return framehub_video_size(handle, &width_, &height_) && width_ == kLiveWidth &&
                           framehub_can_grab(handle, 0);
                },
                10000))
            return nullptr;
        FramehubInfo info{};
        if (!framehub_info(handle, &info) || !LiveFramesReceived(live, info.framesReceived + 3, 10000))
            return nullptr;
        return live;
    }

    // What a viewer of the live video's broadcast should see: H.264 at the video's size, made even.
    std::string ExpectedStream() const {
        return "h264," + std::to_string(width_ & ~1) + "," + std::to_string(height_ & ~1);
    }

    int width_ = 0, height_ = 0;
};

}  // namespace

TEST_F(LiveBroadcastTest, StartStopBroadcastSendsTheLiveVideoAtItsSize) {
    CVideoFrame* live = OpenLiveVideo();
    ASSERT_NE(live, nullptr);
    FramehubHandle handle = live->CaptureHandle();
    const std::string address = "udp://127.0.0.1:" + std::to_string(FreeLoopbackPort());
    EXPECT_FALSE(FrameMenuItemLabelled(frame_, "Open Broadcast...", true)) << "a live frame is active";

    // A first address that would reach every interface is refused and the dialog stays open.
    DialogAnswers answers([&](wxDialog* dialog) {
        return RunOnceShown(dialog, [&](wxDialog* shown) {
            TypeAddressAndConfirm(shown, "udp://0.0.0.0:5000");
            EXPECT_TRUE(shown->IsModal());
            TypeAddressAndConfirm(shown, address);
        });
    });
    ASSERT_TRUE(ClickFrameMenuLabelled(frame_, "Start Broadcast..."));
    ASSERT_TRUE(GuiWaitFor([&] { return framehub_fbroadcasting(handle); }, 5000));
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_TRUE(FrameMenuItemLabelled(frame_, "Stop Broadcast", true));
    EXPECT_FALSE(FrameMenuItemLabelled(frame_, "Start/Stop Record...", true))
        << "no recording while broadcasting";
    EXPECT_NE(frame_->cameraPane()->State().runMode & kRunBroadcasting, 0u);

    auto probe = std::async(std::launch::async, ProbeStream, address);
    ASSERT_TRUE(
        GuiWaitFor([&] { return probe.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
                   kProbeMilliseconds));
    EXPECT_EQ(probe.get(), ExpectedStream());
    GuiScreenshot(frame_).SaveFile(std::string(TEST_BINARY_DIR) + "/live-broadcast-running.png",
                                   wxBITMAP_TYPE_PNG);

    ASSERT_TRUE(ClickFrameMenuLabelled(frame_, "Stop Broadcast"));
    EXPECT_TRUE(GuiWaitFor([&] { return !framehub_fbroadcasting(handle); }, 5000));
    EXPECT_TRUE(FrameMenuItemLabelled(frame_, "Start Broadcast...", true));
    EXPECT_TRUE(GuiWaitFor([&] { return (frame_->cameraPane()->State().runMode & kRunBroadcasting) == 0; }));

    live->Close(true);
    ASSERT_TRUE(GuiWaitFor([] { return ActiveVideoFrame() == nullptr; }, 5000));
    EXPECT_FALSE(FrameMenuItemLabelled(frame_, "Start Broadcast...", true)) << "no live frame";
}

// The same live video over RTP, and over HTTP to the viewer that connects.
TEST_F(LiveBroadcastTest, RtpAndHttpBroadcastsSendTheLiveVideoAtItsSize) {
    CVideoFrame* live = OpenLiveVideo();
    ASSERT_NE(live, nullptr);
    FramehubHandle handle = live->CaptureHandle();
    DialogAnswers answers;
    for (const char* scheme : {"rtp", "http"}) {
        SCOPED_TRACE(scheme);
        const std::string other = std::string(scheme) + "://127.0.0.1:" + std::to_string(FreeLoopbackPort());
        answers.other = [&](wxDialog* dialog) {
            return RunOnceShown(dialog, [&](wxDialog* shown) { TypeAddressAndConfirm(shown, other); });
        };
        ASSERT_TRUE(ClickFrameMenuLabelled(frame_, "Start Broadcast..."));
        ASSERT_TRUE(GuiWaitFor([&] { return framehub_fbroadcasting(handle); }, 5000));
        auto seen = std::async(std::launch::async, ProbeStream, other);
        ASSERT_TRUE(
            GuiWaitFor([&] { return seen.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
                       kProbeMilliseconds));
        EXPECT_EQ(seen.get(), ExpectedStream());
        ASSERT_TRUE(ClickFrameMenuLabelled(frame_, "Stop Broadcast"));
        EXPECT_TRUE(GuiWaitFor([&] { return !framehub_fbroadcasting(handle); }, 5000));
    }
    live->Close(true);
    ASSERT_TRUE(GuiWaitFor([] { return ActiveVideoFrame() == nullptr; }, 5000));
}

TEST_F(LiveBroadcastTest, OpenBroadcastShowsTheStreamOfTheAddressInALiveFrame) {
    OpenMainFrame();
    for (const char* scheme : {"udp", "rtp", "http"}) {
        SCOPED_TRACE(scheme);
        const std::string address =
            std::string(scheme) + "://127.0.0.1:" + std::to_string(FreeLoopbackPort());
        int width = 0, height = 0;
        DialogAnswers answers;
        // A stream another sender sends to the address opens in a live frame of its own.
        StreamSender sender(address);
        ASSERT_TRUE(sender.Sending());
        answers.other = [&](wxDialog* dialog) {
            return RunOnceShown(dialog, [&](wxDialog* shown) { TypeAddressAndConfirm(shown, address); });
        };
        ASSERT_TRUE(ClickFrameMenuLabelled(frame_, "Open Broadcast..."));
        ASSERT_TRUE(
            GuiWaitFor([] { return ActiveVideoFrame() && ActiveVideoFrame()->CaptureHandle(); }, 15000));
        CVideoFrame* shown = ActiveVideoFrame();
        EXPECT_EQ(shown->Source().kind, int(CameraBroadcast));
        EXPECT_TRUE(shown->GetTitle().Contains(wxString::FromUTF8(address))) << shown->GetTitle();
        EXPECT_TRUE(LiveFramesDrawn(shown, 2, 15000));
        ASSERT_TRUE(framehub_video_size(shown->CaptureHandle(), &width, &height));
        EXPECT_EQ(width, kSentWidth);
        EXPECT_EQ(height, kSentHeight);
        EXPECT_FALSE(FrameMenuItemLabelled(frame_, "Start Broadcast...", true))
            << "a broadcast is not sent on";
        if (std::string(scheme) == "http")
            GuiScreenshot(frame_).SaveFile(std::string(TEST_BINARY_DIR) + "/live-broadcast-opened.png",
                                           wxBITMAP_TYPE_PNG);
        shown->Close(true);
        ASSERT_TRUE(GuiWaitFor([] { return ActiveVideoFrame() == nullptr; }, 5000));
    }
}

// A peer that takes the connection and never answers: while the opening waits on it the program's windows
// go on painting, and Cancel in the wait dialog ends the wait without a live frame or a message.
TEST_F(LiveBroadcastTest, OpenBroadcastOfAStalledPeerWaitsInADialogThatCancelEnds) {
    OpenMainFrame();
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof at;
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
    ASSERT_EQ(listen(listener, 4), 0);
    ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&at), &size), 0);
    const std::string address = "http://127.0.0.1:" + std::to_string(ntohs(at.sin_port));

    DialogAnswers answers([&](wxDialog* dialog) {
        return RunOnceShown(dialog, [&](wxDialog* shown) { TypeAddressAndConfirm(shown, address); });
    });
    bool painted = false, cancelled = false;
    answers.wait = [&](wxDialog* wait) {
        return RunOnceShown(wait, [&](wxDialog* shown) {
            ASSERT_NE(ActiveVideoFrame(), nullptr);
            wxWindow* view = ActiveVideoFrame()->View();
            const auto paint = [&](wxPaintEvent& event) {
                painted = true;
                event.Skip();
            };
            view->Bind(wxEVT_PAINT, paint);
            view->Refresh();
            EXPECT_TRUE(GuiWaitFor([&] { return painted; })) << "the view painted while the opening waits";
            view->Unbind(wxEVT_PAINT, paint);
            EXPECT_TRUE(shown->IsModal());
            cancelled = ClickButtonUntilPressed(shown->FindWindow(wxID_CANCEL));
        });
    };
    ASSERT_TRUE(ClickFrameMenuLabelled(frame_, "Open Broadcast..."));
    EXPECT_TRUE(GuiWaitFor([&] { return cancelled && ActiveVideoFrame() == nullptr; }, 15000));
    EXPECT_TRUE(painted);
    EXPECT_TRUE(answers.messages.empty()) << answers.messages.front();
    close(listener);
}
