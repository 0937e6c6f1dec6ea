// FramehubBroadcastTest.cpp - broadcast addresses, and the H.264 stream as ffprobe and our reader see it.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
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

namespace {

// A TCP port of the loopback address that takes connections and never answers them.
class StalledPeer {
  public:
    StalledPeer() {
        socket_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof at;
        if (bind(socket_, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0 && listen(socket_, 4) == 0 &&
            getsockname(socket_, reinterpret_cast<sockaddr*>(&at), &size) == 0)
            port_ = ntohs(at.sin_port);
    }
    ~StalledPeer() { close(socket_); }
    int port() const { return port_; }

  private:
    int socket_ = -1;
    int port_ = 0;
};

// A connection to the loopback port that sends `text` and then keeps silent; its reads give up after
// `waitSeconds`.
int ConnectAndSend(int port, const std::string& text, int waitSeconds) {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(uint16_t(port));
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    timeval wait{waitSeconds, 0};
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    if (connect(s, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0) {
        close(s);
        return -1;
    }
    if (!text.empty()) send(s, text.data(), text.size(), MSG_NOSIGNAL);
    return s;
}

using Clock = std::chrono::steady_clock;

}  // namespace

// A peer that takes the request and never answers, and one that sends a bad datagram now and then: the
// user's cancel ends the wait at once, else the opening gives up at its deadline.
TEST(FramehubBroadcast, ReaderOpeningEndsOnCancelAndAtItsDeadline) {
    StalledPeer stalled;
    ASSERT_GT(stalled.port(), 0);
    std::atomic<bool> cancel{false};
    VideoFileReader reader;
    reader.SetCancel(&cancel);
    std::thread user([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        cancel.store(true);
    });
    auto began = Clock::now();
    EXPECT_EQ(uint32_t(reader.Open("http://127.0.0.1:" + std::to_string(stalled.port()), true)), 0x80004004u);
    EXPECT_LT(Clock::now() - began, std::chrono::seconds(kStreamOpenSeconds));
    user.join();

    const int port = FreeLoopbackPort();
    const auto address = ParseBroadcastAddress("udp://127.0.0.1:" + std::to_string(port));
    ASSERT_TRUE(address);
    std::atomic<bool> stop{false};
    std::thread junk([&] {
        const int s = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(uint16_t(port));
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // A transport packet's sync byte, then nonsense: never a stream, yet data often enough that no
        // read times out.
        std::vector<uint8_t> datagram(188, 0xff);
        datagram[0] = 0x47;
        while (!stop.load()) {
            sendto(s, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
        close(s);
    });
    cancel.store(false);
    began = Clock::now();
    EXPECT_LT(reader.Open(BroadcastReceiveUrl(*address), true), 0);
    EXPECT_LT(Clock::now() - began, std::chrono::seconds(kStreamOpenSeconds + 2));
    stop.store(true);
    junk.join();
}

// Silent peers and one whose request never ends hold no viewer up: the viewer who asks is served while they
// wait, and they are dropped.
TEST(FramehubBroadcast, HttpSenderServesTheViewerWhoAsksAndDropsSilentPeers) {
    constexpr int kSilentPeers = 100;
    const int port = FreeLoopbackPort();
    const auto address = ParseBroadcastAddress("http://127.0.0.1:" + std::to_string(port));
    ASSERT_TRUE(address);
    TestBroadcast broadcast(*address);
    ASSERT_TRUE(broadcast.Opened());
    for (int i = 0; i < 500 && BroadcastPortFree(*address); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::vector<int> peers;
    for (int i = 0; i < kSilentPeers; ++i)
        peers.push_back(ConnectAndSend(port, i == 0 ? "GET / HTTP/1.1\r\nHost: x\r\n" : "", 10));
    ASSERT_EQ(std::count(peers.begin(), peers.end(), -1), 0);

    auto reader = std::make_unique<VideoFileReader>();
    ASSERT_EQ(reader->Open(BroadcastReceiveUrl(*address), true), 0);
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(reader->Next(pixels, &width, &height));
    EXPECT_EQ(width, 320);

    // Each silent peer's connection ends without a stream: refused as busy, or dropped at its deadline.
    const auto received = [](int peer) {
        std::string got;
        char chunk[256];
        ssize_t n = 0;
        while ((n = recv(peer, chunk, sizeof chunk, 0)) > 0)
            got.append(chunk, size_t(n));
        return n == 0 ? got : "(still open) " + got;
    };
    for (const int peer : peers) {
        const std::string got = received(peer);
        EXPECT_EQ(got.find("still open"), std::string::npos) << got;
        EXPECT_EQ(got.find("200 OK"), std::string::npos) << got;
        close(peer);
    }

    // One viewer at a time: the next who asks waits until the first leaves, and is served then.
    const int next = ConnectAndSend(port, "GET / HTTP/1.1\r\n\r\n", 1);
    char head[64];
    EXPECT_LT(recv(next, head, sizeof head, 0), 0) << "served beside the first viewer";
    reader.reset();
    timeval wait{10, 0};
    setsockopt(next, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    const ssize_t n = recv(next, head, sizeof head - 1, 0);
    ASSERT_GT(n, 0);
    EXPECT_EQ(std::string(head, size_t(n)).rfind("HTTP/1.1 200 OK", 0), 0u);
    close(next);

    // Awaiting a viewer again, the sender drops a peer that never asks.
    const int silent = ConnectAndSend(port, "", kViewerRequestSeconds + 5);
    const auto began = Clock::now();
    EXPECT_EQ(received(silent), "");
    EXPECT_LT(Clock::now() - began, std::chrono::seconds(kViewerRequestSeconds + 5));
    close(silent);
}
