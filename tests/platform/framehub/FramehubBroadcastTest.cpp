// FramehubBroadcastTest.cpp - broadcast addresses, and the H.264 stream as ffprobe and our reader see it.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/videofile/VideoFileReader.h"
#include "platform/videofile/VideoStreamSender.h"

namespace {

constexpr int kSentWidth = 321;  // odd: the stream carries 320
constexpr int kSentHeight = 241;
constexpr int kSentFrameMs = 40;
const uint8_t kSentBgr[3] = {40, 160, 220};

// A UDP port of the loopback address that nothing uses now.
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

// Whether a UDP socket can be bound to `host`:`port` now.
bool CanBind(const char* host, int port) {
    const int s = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(uint16_t(port));
    inet_pton(AF_INET, host, &at.sin_addr);
    const bool bound = bind(s, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0;
    close(s);
    return bound;
}

std::string RunCommand(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char chunk[256];
        while (size_t got = fread(chunk, 1, sizeof chunk, pipe))
            out.append(chunk, got);
        pclose(pipe);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

// Sends an evenly coloured picture to the address until destroyed. Over HTTP it serves one viewer after
// another, each from its first frame.
class TestBroadcast {
  public:
    explicit TestBroadcast(const BroadcastAddress& address) {
        sender_.SetCancel(&stop_);
        const bool served = address.scheme == BroadcastScheme::Http;
        if (!served && !sender_.Open(address, kSentWidth, kSentHeight)) return;
        opened_ = true;
        thread_ = std::thread([this, address, served] {
            const int stride = (kSentWidth * 3 + 3) / 4 * 4;
            std::vector<uint8_t> picture(size_t(stride) * kSentHeight);
            for (int y = 0; y < kSentHeight; ++y)
                for (int x = 0; x < kSentWidth; ++x)
                    for (int c = 0; c < 3; ++c)
                        picture[size_t(y) * stride + size_t(x) * 3 + c] = kSentBgr[c];
            while (!stop_.load() && (!served || sender_.Open(address, kSentWidth, kSentHeight))) {
                for (int64_t frame = 0; !stop_.load(); ++frame) {
                    if (!sender_.Write(picture.data(), stride, frame * kSentFrameMs * 1000)) {
                        sent_.store(false);
                        break;
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(kSentFrameMs));
                }
                if (!served) break;
                sender_.EndViewer();
            }
        });
    }
    ~TestBroadcast() {
        stop_.store(true);
        if (thread_.joinable()) thread_.join();
    }
    bool Opened() const { return opened_; }
    bool Sent() const { return sent_.load(); }

  private:
    VideoStreamSender sender_;
    bool opened_ = false;
    std::atomic<bool> stop_{false};
    std::atomic<bool> sent_{true};  // every write so far succeeded
    std::thread thread_;
};

// The first line ffprobe writes about the stream's video: "codec,width,height".
std::string ProbeVideo(const std::string& url) {
    const std::string probed = RunCommand(
        "ffprobe -v quiet -rw_timeout 10000000 -select_streams v:0 -show_entries "
        "stream=codec_name,width,height "
        "-of csv=p=0 '" +
        url + "' 2>/dev/null");
    return probed.substr(0, probed.find('\n'));
}

}  // namespace

TEST(FramehubBroadcast, TakesAUdpRtpOrHttpHostAndPortOnly) {
    struct Case {
        const char* text;
        const char* host;  // null: refused
        int port;
        BroadcastScheme scheme;
    };
    constexpr BroadcastScheme kUdp = BroadcastScheme::Udp, kRtp = BroadcastScheme::Rtp,
                              kHttp = BroadcastScheme::Http;
    const Case cases[] = {
        {"udp://127.0.0.1:5000", "127.0.0.1", 5000, kUdp},
        {"UDP://localhost:1", "localhost", 1, kUdp},
        {"udp://[::1]:65535", "::1", 65535, kUdp},
        {"udp://239.0.0.1:5004", "239.0.0.1", 5004, kUdp},
        {"rtp://127.0.0.1:5000", "127.0.0.1", 5000, kRtp},
        {"http://127.0.0.1:8080", "127.0.0.1", 8080, kHttp},
        {"HTTP://[::1]:80", "::1", 80, kHttp},
        {"udp://0.0.0.0:5000", nullptr, 0, kUdp},  // every interface
        {"udp://[::]:5000", nullptr, 0, kUdp},
        {"http://0.0.0.0:8080", nullptr, 0, kHttp},
        {"udp://127.0.0.1:0", nullptr, 0, kUdp},
        {"udp://127.0.0.1:65536", nullptr, 0, kUdp},
        {"udp://127.0.0.1:5000?localaddr=0.0.0.0", nullptr, 0, kUdp},
        {"http://127.0.0.1:8080?listen=2", nullptr, 0, kHttp},
        {"udp://127.0.0.1:5000/x", nullptr, 0, kUdp},
        {"http://127.0.0.1:8080/", nullptr, 0, kHttp},
        {"udp://:5000", nullptr, 0, kUdp},
        {"udp://127.0.0.1", nullptr, 0, kUdp},
        {"udp://a b:5000", nullptr, 0, kUdp},
        {"https://127.0.0.1:443", nullptr, 0, kHttp},
        {"rtsp://127.0.0.1:554", nullptr, 0, kUdp},
        {"file:///etc/passwd", nullptr, 0, kUdp},
        {"", nullptr, 0, kUdp},
    };
    for (const Case& c : cases) {
        const auto parsed = ParseBroadcastAddress(c.text);
        ASSERT_EQ(parsed.has_value(), c.host != nullptr) << c.text;
        if (!parsed) continue;
        EXPECT_EQ(parsed->host, c.host) << c.text;
        EXPECT_EQ(parsed->port, c.port) << c.text;
        EXPECT_EQ(parsed->scheme, c.scheme) << c.text;
    }
    EXPECT_EQ(BroadcastAddressText(*ParseBroadcastAddress("UDP://[::1]:7")), "udp://[::1]:7");
    EXPECT_EQ(BroadcastAddressText(*ParseBroadcastAddress("Rtp://host:7")), "rtp://host:7");
    EXPECT_EQ(BroadcastAddressText(*ParseBroadcastAddress("HTTP://[::1]:7")), "http://[::1]:7");
}

TEST(FramehubBroadcast, StreamIsH264ThatFfprobeAndTheReaderOpenOnTheGivenAddressOnly) {
    const int port = FreeLoopbackPort();
    ASSERT_GT(port, 0);
    const auto address = ParseBroadcastAddress("udp://127.0.0.1:" + std::to_string(port));
    ASSERT_TRUE(address);
    TestBroadcast broadcast(*address);
    ASSERT_TRUE(broadcast.Opened());

    // The stream is listed once for itself and once under its programme.
    EXPECT_EQ(ProbeVideo("udp://127.0.0.1:" + std::to_string(port) + "?timeout=10000000&localaddr=127.0.0.1"),
              "h264,320,240");

    VideoFileReader reader;
    ASSERT_EQ(reader.Open(BroadcastReceiveUrl(*address), true), 0);
    // Bound to the loopback address alone: another local address keeps the port free.
    EXPECT_TRUE(CanBind("127.0.0.2", port));
    EXPECT_FALSE(CanBind("127.0.0.1", port));
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(reader.Next(pixels, &width, &height));
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 240);
    const size_t centre = size_t(height / 2) * size_t((width * 3 + 3) / 4 * 4) + size_t(width / 2) * 3;
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(pixels[centre + c], kSentBgr[c], 12) << c;
    EXPECT_TRUE(broadcast.Sent());
}

TEST(FramehubBroadcast, ReaderGivesUpWhenNothingIsSent) {
    const int port = FreeLoopbackPort();
    const auto address = ParseBroadcastAddress("udp://127.0.0.1:" + std::to_string(port));
    ASSERT_TRUE(address);
    VideoFileReader reader;
    EXPECT_LT(reader.Open(BroadcastReceiveUrl(*address), true), 0);
}

TEST(FramehubBroadcast, RtpAndHttpStreamsAreH264ThatFfprobeAndTheReaderOpen) {
    for (const char* scheme : {"rtp", "http"}) {
        SCOPED_TRACE(scheme);
        const int port = FreeLoopbackPort();
        ASSERT_GT(port, 0);
        const auto address =
            ParseBroadcastAddress(std::string(scheme) + "://127.0.0.1:" + std::to_string(port));
        ASSERT_TRUE(address);
        TestBroadcast broadcast(*address);
        ASSERT_TRUE(broadcast.Opened());
        EXPECT_EQ(ProbeVideo(BroadcastReceiveUrl(*address)), "h264,320,240");
        // Over HTTP the reader is the second viewer, served after ffprobe left.
        VideoFileReader reader;
        ASSERT_EQ(reader.Open(BroadcastReceiveUrl(*address), true), 0);
        std::vector<uint8_t> pixels;
        int width = 0, height = 0;
        ASSERT_TRUE(reader.Next(pixels, &width, &height));
        EXPECT_EQ(width, 320);
        EXPECT_EQ(height, 240);
        const size_t centre = size_t(height / 2) * size_t((width * 3 + 3) / 4 * 4) + size_t(width / 2) * 3;
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(pixels[centre + c], kSentBgr[c], 12) << c;
    }
}

TEST(FramehubBroadcast, HttpSenderRefusesAPortInUseAndStopsWaitingWhenCancelled) {
    const int port = FreeLoopbackPort();
    const auto address = ParseBroadcastAddress("http://127.0.0.1:" + std::to_string(port));
    ASSERT_TRUE(address);
    EXPECT_TRUE(BroadcastPortFree(*address));
    {
        // A sender waits for a viewer; cancelling ends the wait without one.
        std::atomic<bool> cancel{false};
        VideoStreamSender sender;
        sender.SetCancel(&cancel);
        std::thread waiting([&] { EXPECT_FALSE(sender.Open(*address, kSentWidth, kSentHeight)); });
        for (int i = 0; i < 500 && BroadcastPortFree(*address); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_FALSE(BroadcastPortFree(*address)) << "the sender listens";
        cancel.store(true);
        waiting.join();
    }
    EXPECT_TRUE(BroadcastPortFree(*address));
}
