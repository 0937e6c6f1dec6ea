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

// Sends an evenly coloured picture to the address until destroyed.
class TestBroadcast {
  public:
    explicit TestBroadcast(const BroadcastAddress& address) {
        opened_ = sender_.Open(address, kSentWidth, kSentHeight);
        if (!opened_) return;
        thread_ = std::thread([this] {
            const int stride = (kSentWidth * 3 + 3) / 4 * 4;
            std::vector<uint8_t> picture(size_t(stride) * kSentHeight);
            for (int y = 0; y < kSentHeight; ++y)
                for (int x = 0; x < kSentWidth; ++x)
                    for (int c = 0; c < 3; ++c)
                        picture[size_t(y) * stride + size_t(x) * 3 + c] = kSentBgr[c];
            for (int64_t frame = 0; !stop_.load(); ++frame) {
                if (!sender_.Write(picture.data(), stride, frame * kSentFrameMs * 1000)) sent_.store(false);
                std::this_thread::sleep_for(std::chrono::milliseconds(kSentFrameMs));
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

}  // namespace

TEST(FramehubBroadcast, TakesOnlyAUdpHostAndPort) {
    struct Case {
        const char* text;
        const char* host;  // null: refused
        int port;
    };
    const Case cases[] = {
        {"udp://127.0.0.1:5000", "127.0.0.1", 5000},
        {"UDP://localhost:1", "localhost", 1},
        {"udp://[::1]:65535", "::1", 65535},
        {"udp://239.0.0.1:5004", "239.0.0.1", 5004},
        {"udp://0.0.0.0:5000", nullptr, 0},  // every interface
        {"udp://[::]:5000", nullptr, 0},
        {"udp://127.0.0.1:0", nullptr, 0},
        {"udp://127.0.0.1:65536", nullptr, 0},
        {"udp://127.0.0.1:5000?localaddr=0.0.0.0", nullptr, 0},
        {"udp://127.0.0.1:5000/x", nullptr, 0},
        {"udp://:5000", nullptr, 0},
        {"udp://127.0.0.1", nullptr, 0},
        {"udp://a b:5000", nullptr, 0},
        {"rtp://127.0.0.1:5000", nullptr, 0},
        {"file:///etc/passwd", nullptr, 0},
        {"", nullptr, 0},
    };
    for (const Case& c : cases) {
        const auto parsed = ParseBroadcastAddress(c.text);
        ASSERT_EQ(parsed.has_value(), c.host != nullptr) << c.text;
        if (!parsed) continue;
        EXPECT_EQ(parsed->host, c.host) << c.text;
        EXPECT_EQ(parsed->port, c.port) << c.text;
    }
    EXPECT_EQ(BroadcastAddressText(*ParseBroadcastAddress("UDP://[::1]:7")), "udp://[::1]:7");
}

TEST(FramehubBroadcast, StreamIsH264ThatFfprobeAndTheReaderOpenOnTheGivenAddressOnly) {
    const int port = FreeLoopbackPort();
    ASSERT_GT(port, 0);
    const auto address = ParseBroadcastAddress("udp://127.0.0.1:" + std::to_string(port));
    ASSERT_TRUE(address);
    TestBroadcast broadcast(*address);
    ASSERT_TRUE(broadcast.Opened());

    const std::string probed = RunCommand(
        "ffprobe -v error -select_streams v:0 -show_entries stream=codec_name,width,height -of csv=p=0 "
        "'udp://127.0.0.1:" +
        std::to_string(port) + "?timeout=10000000&localaddr=127.0.0.1'");
    // The stream is listed once for itself and once under its programme.
    EXPECT_EQ(probed.substr(0, probed.find('\n')), "h264,320,240") << probed;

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
