// ThumbnailBench.cpp - browser thumbnails per second for 200 files of 1024 x 768 (PNG, JPEG, 16-bit
// TIFF, FITS, four broken), without and with the thumbnail cache, next to an OpenCV read-and-shrink
// loop over the same files.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <thread>

#include "ThumbnailBenchFolder.h"
#include "browse/BrowseList.h"

namespace {

ThumbnailBenchFolder& BenchFolder() {
    static ThumbnailBenchFolder folder;
    return folder;
}

void LoadAllThumbnails(const std::string& cacheRoot) {
    BrowseListOptions options;
    options.formats = [](const std::string& ext) {
        return ext == "png" || ext == "jpg" || ext == "tif" || ext == "fit";
    };
    options.astronomy = true;
    options.cacheRoot = cacheRoot;
    BrowseList list(options);
    list.SetFolder(BenchFolder().images);
    list.Resume(0);
    bool finished = false;
    bool busy = false;
    while (!list.allLoaded()) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        list.ApplyLoaded(finished, busy);
    }
}

void BM_BrowserThumbnailsCold(benchmark::State& state) {
    // The pictures are made before the clock runs: the first use of the folder writes them all.
    BenchFolder();
    for (auto _ : state)
        LoadAllThumbnails({});
    state.SetItemsProcessed(state.iterations() * kBenchPictures);
}

void BM_BrowserThumbnailsCached(benchmark::State& state) {
    const std::string cache = BenchFolder().root + "/cache/";
    std::filesystem::create_directories(cache);
    LoadAllThumbnails(cache);
    for (auto _ : state)
        LoadAllThumbnails(cache);
    state.SetItemsProcessed(state.iterations() * kBenchPictures);
}

void BM_OpenCvReadAndShrink(benchmark::State& state) {
    for (auto _ : state) {
        for (const auto& entry : std::filesystem::directory_iterator(BenchFolder().images)) {
            const cv::Mat picture = cv::imread(entry.path().string());
            // OpenCV reads no FITS and no broken file: those cost it only the attempt.
            if (picture.empty()) continue;
            cv::Mat large, small;
            cv::resize(picture, large, cv::Size(96, 72), 0, 0, cv::INTER_AREA);
            cv::resize(picture, small, cv::Size(32, 24), 0, 0, cv::INTER_AREA);
            benchmark::DoNotOptimize(small.data);
        }
    }
    state.SetItemsProcessed(state.iterations() * kBenchPictures);
}

}  // namespace

BENCHMARK(BM_BrowserThumbnailsCold)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BrowserThumbnailsCached)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenCvReadAndShrink)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
