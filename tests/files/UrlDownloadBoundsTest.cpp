// UrlDownloadBoundsTest.cpp - opening by URL against a hostile loopback server: bodies past the size limit,
// compressed bodies and stalled servers each end the download in bounded time and memory.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <vector>

#include "FileTestSupport.h"
#include "files/DownloadBounds.h"
#include "files/UrlDownload.h"
#include "tests/support/HostileServer.h"
#include "tests/support/PeakMemory.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A refused body costs at most the limit itself.
constexpr uint64_t kLimitBytes = kUrlDownloadMaxBytes;
// What the process may add besides the body: libcurl's buffers and the sanitizer's bookkeeping.
constexpr uint64_t kTransferOverheadBytes = uint64_t(48) << 20;

TEST(UrlDownloadBoundsTest, BodiesPastTheLimitAndCompressedBodiesAreRefusedInBoundedMemory) {
    ScratchFolder folder;
    HostileServer server(folder.Path());
    ASSERT_TRUE(server.started());
    struct Case {
        std::string path;
        CURLcode expected;
        uint64_t bodyBytes;  // what the refused body may have cost
    };
    const Case cases[] = {
        // 500 MB announced: refused before the body is read.
        {"/flood-500000000.tif", CURLE_FILESIZE_EXCEEDED, 0},
        // No length, or chunked: read until the limit is passed, not further.
        {"/endless-image.tif", CURLE_FILESIZE_EXCEEDED, kLimitBytes},
        {"/chunked-image.tif", CURLE_FILESIZE_EXCEEDED, kLimitBytes},
        // A small gzip body that would expand past the limit.
        {"/gzip-300000000.tif", CURLE_BAD_CONTENT_ENCODING, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const uint64_t before = ResidentMemoryBytes();
        ResetPeakMemory();
        const Clock::time_point start = Clock::now();
        const DownloadResult result = DownloadUrl(server.Url(c.path), DownloadLimits{});
        EXPECT_LT(SecondsSince(start), kDownloadStallSeconds);
        EXPECT_EQ(result.code, c.expected);
        EXPECT_EQ(result.error, curl_easy_strerror(c.expected));
        EXPECT_TRUE(result.data.empty());
        EXPECT_LT(PeakMemoryBytes(), before + c.bodyBytes + kTransferOverheadBytes);
    }

    // Opening such a URL tells the user why, once, and leaves no image.
    DocumentRig rig;
    EXPECT_FALSE(rig.doc.LoadFile(server.Url("/flood-500000000.png")));
    EXPECT_EQ(rig.doc.Image(), nullptr);
    EXPECT_EQ(rig.ui.warnings, std::vector<std::string>{curl_easy_strerror(CURLE_FILESIZE_EXCEEDED)});
}

// Only bodies as sent are taken: every content coding but identity is refused, and every transfer coding
// but chunked, in any case and in lists.
TEST(UrlDownloadBoundsTest, CodedBodiesAreRefusedByTheirHeaders) {
    const std::pair<const char*, bool> lines[] = {
        {"Content-Encoding: gzip\r\n", true},           {"content-encoding:  Identity \r\n", false},
        {"Content-Encoding: identity, br\r\n", true},   {"Transfer-Encoding: chunked\r\n", false},
        {"TRANSFER-ENCODING: gzip, chunked\r\n", true}, {"Content-Length: 10\r\n", false},
        {"X-Content-Encoding: gzip\r\n", false},        {"HTTP/1.1 200 OK\r\n", false},
    };
    for (const auto& [line, refused] : lines)
        EXPECT_EQ(DownloadHeaderRefused(line), refused) << line;
}

TEST(UrlDownloadBoundsTest, SilentStalledAndTricklingServersEndAtTheStallTime) {
    ScratchFolder folder;
    HostileServer server(folder.Path());
    ASSERT_TRUE(server.started());
    SilentListener silent;
    ASSERT_GT(silent.port(), 0);
    const std::string urls[] = {
        // Takes the connection and never answers.
        "http://127.0.0.1:" + std::to_string(silent.port()) + "/image.png",
        // Sends its headers and then nothing.
        server.Url("/stall-100000.png"),
        // Sends 2 bytes a second.
        server.Url("/trickle-100000.png"),
    };
    // The three wait side by side, so the test waits for one stall time only.
    std::vector<std::future<DownloadResult>> downloads;
    const Clock::time_point start = Clock::now();
    for (const std::string& url : urls)
        downloads.push_back(
            std::async(std::launch::async, [url] { return DownloadUrl(url, DownloadLimits{}); }));
    for (size_t i = 0; i < downloads.size(); ++i) {
        SCOPED_TRACE(urls[i]);
        const DownloadResult result = downloads[i].get();
        EXPECT_EQ(result.code, CURLE_OPERATION_TIMEDOUT);
        EXPECT_TRUE(result.data.empty());
    }
    EXPECT_LT(SecondsSince(start), 2 * kDownloadStallSeconds);
}

}  // namespace
