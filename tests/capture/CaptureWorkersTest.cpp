// The save queue of automatically captured frames: how many workers run, when memory stops a grab,
// and that a failed write is reported while the jobs after it are still written.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include "../FfprobeStream.h"
#include "capture/AviCaptureQueue.h"
#include "capture/CaptureWorkers.h"
#include "platform/framehub/FramehubAvi.h"
#include "platform/framehub/FramehubRecorder.h"

namespace {

DibBuffer WorkerTestFrame(int width, int height, bool raw) {
    std::vector<uint8_t> bgr(size_t(width) * 3 * height);
    for (size_t i = 0; i < bgr.size(); ++i)
        bgr[i] = uint8_t(i * 13);
    std::vector<uint8_t> dib;
    if (raw) {
        FramehubBgrToRawDib(bgr.data(), width, height, width * 3, dib);
    } else {
        const size_t stride = (size_t(width) * 3 + 3) / 4 * 4;
        dib.assign(sizeof(BitmapInfoHeader) + stride * height, 0);
        BitmapInfoHeader h{};
        h.biSize = 40;
        h.biWidth = width;
        h.biHeight = height;
        h.biPlanes = 1;
        h.biBitCount = 24;
        std::memcpy(dib.data(), &h, 40);
        for (int y = 0; y < height; ++y)
            std::memcpy(dib.data() + 40 + stride * y, bgr.data() + size_t(width) * 3 * y, size_t(width) * 3);
    }
    DibBuffer out(static_cast<uint8_t*>(std::malloc(dib.size())));
    std::memcpy(out.get(), dib.data(), dib.size());
    return out;
}

CaptureJob WorkerTestJob(const std::string& path, bool raw) {
    CaptureJob job;
    job.dib = WorkerTestFrame(32, 16, raw);
    job.format = raw ? 1 : 0;
    job.path = path;
    job.metadata.frameTimeStamp = 1234567;
    job.metadata.sequenceNumber = 7;
    job.timestampFile = true;
    return job;
}

}  // namespace

TEST(CaptureWorkerPool, WorkersFollowTheProcessorsAndMemoryStopsGrabsBehindFourJobs) {
    struct Case {
        long processors;
        int workers;
    } cases[] = {{1, 1}, {8, 1}, {9, 2}, {12, 2}, {13, 3}, {16, 3}, {64, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(CaptureWorkerCount(c.processors), c.workers) << c.processors;

    const uint64_t under = (1ull << 30) - 1;
    EXPECT_TRUE(CaptureMemoryAllows(under, 3));
    EXPECT_FALSE(CaptureMemoryAllows(under, 4));
    EXPECT_TRUE(CaptureMemoryAllows(1ull << 30, 40));

    // The pool starts its workers on first use by the processor count it is given.
    CaptureWorkerHooks hooks;
    hooks.processors = [] { return 12L; };
    hooks.availableMemory = [] { return 1ull << 20; };
    const std::string folder = std::filesystem::temp_directory_path() / "vireon-workers-XXXXXX";
    std::string pattern = folder;
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    {
        CaptureWorkers pool(hooks);
        EXPECT_EQ(pool.Workers(), 0);
        EXPECT_TRUE(pool.HasMemoryForCapture());
        pool.QueueCaptureForSaving(WorkerTestJob(pattern + "/one.png", false));
        EXPECT_EQ(pool.Workers(), 2);
    }
    // The pool joins its workers as it goes, so none is still writing into the folder.
    std::filesystem::remove_all(pattern);
}

TEST(CaptureWorkerPool, AFailedDngWriteIsReportedAndTheJobsAfterItAreWritten) {
    std::string folder = (std::filesystem::temp_directory_path() / "vireon-workers-XXXXXX").string();
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    std::mutex lock;
    std::vector<std::string> failed;
    CaptureWorkerHooks hooks;
    hooks.processors = [] { return 1L; };
    hooks.saveFailed = [&](const std::string& path) {
        std::lock_guard guard(lock);
        failed.push_back(path);
    };
    {
        CaptureWorkers pool(hooks);
        pool.QueueCaptureForSaving(WorkerTestJob(folder + "/missing/first.dng", true));
        pool.QueueCaptureForSaving(WorkerTestJob(folder + "/second.tif", false));
        pool.QueueCaptureForSaving(WorkerTestJob(folder + "/third.raw", true));
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < end &&
               !(std::filesystem::exists(folder + "/third.raw") && pool.Queued() == 0))
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0], folder + "/missing/first.dng");
    EXPECT_GT(std::filesystem::file_size(folder + "/second.tif"), 32u * 16u * 3u);
    EXPECT_GE(std::filesystem::file_size(folder + "/third.raw"), 32u * 16u);
    // Each written frame left a line with its time stamp, sequence number and file name.
    std::ifstream stamps(folder + "/timestamp.txt", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(stamps)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "1234567\t7\tsecond.tif\r\n1234567\t7\tthird.raw\r\n");
    std::filesystem::remove_all(folder);
}

// Frames queued for a time-lapse AVI are written by the queue's thread at the fixed rate; the close
// request waits behind them, a frame of another size is left out, and frames without a file are dropped.
TEST(AviCaptureQueue, FramesBeforeTheCloseRequestMakeTheFileAtItsRate) {
    const std::string folder =
        std::filesystem::temp_directory_path() / ("avi-queue-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    struct Case {
        int quality;
        bool mono;
        const char* probe;
    };
    const Case cases[] = {{80, false, "mjpeg,yuvj420p,5/1,5"},
                          {-1, false, "rawvideo,bgr24,5/1,5"},
                          {-1, true, "rawvideo,gray,5/1,5"}};
    for (const Case& c : cases) {
        std::mutex lock;
        std::vector<bool> closed;
        AviCaptureQueue queue([] { return uint64_t(1) << 40; },
                              [&](bool ok) {
                                  std::lock_guard guard(lock);
                                  closed.push_back(ok);
                              });
        queue.EnqueueAviFrame(WorkerTestFrame(32, 16, false));  // no file yet: dropped once taken
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (queue.Queued() != 0 && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const std::string path = folder + "/tl" + std::to_string(c.quality) + (c.mono ? "m" : "") + ".avi";
        FramehubAvi* avi =
            framehub_avi_open(std::u16string(path.begin(), path.end()).c_str(), 32, 16, c.quality, 5, c.mono);
        ASSERT_NE(avi, nullptr);
        queue.Open(avi);
        EXPECT_TRUE(queue.IsOpen());
        for (int i = 0; i < 5; ++i) {
            queue.EnqueueAviFrame(WorkerTestFrame(32, 16, false));
            if (i == 2) queue.EnqueueAviFrame(WorkerTestFrame(40, 16, false));
        }
        queue.EnqueueAviFrame(nullptr);
        while (queue.IsOpen() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_FALSE(queue.IsOpen());
        // A second close request with no file open does nothing.
        queue.EnqueueAviFrame(nullptr);
        while (queue.Queued() != 0 && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        {
            std::lock_guard guard(lock);
            EXPECT_EQ(closed, std::vector<bool>{true});
        }
        EXPECT_EQ(FfprobeStream(path, "codec_name,pix_fmt,nb_frames,r_frame_rate", false), c.probe);
    }
    // A file that cannot be made gives no handle.
    const std::u16string below = u"/proc/version/x.avi";
    EXPECT_EQ(framehub_avi_open(below.c_str(), 32, 16, 80, 5, false), nullptr);
    std::filesystem::remove_all(folder);
}
