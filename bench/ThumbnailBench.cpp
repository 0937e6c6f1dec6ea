// ThumbnailBench.cpp - browser thumbnails per second for 200 pictures of 1024 x 768, without and with
// the thumbnail cache, next to an OpenCV read-and-shrink loop over the same files.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <strings.h>
#include <chrono>
#include <filesystem>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <thread>

#include "browse/BrowseList.h"

namespace {

constexpr int kBenchPictures = 200;

// The pictures, written once per run into a scratch folder that goes at exit.
struct ThumbnailBenchFolder {
    ThumbnailBenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "thumb-bench-XXXXXX").string();
        root = ::mkdtemp(pattern.data());
        images = root + "/images/";
        std::filesystem::create_directories(images);
        cv::RNG rng(7);
        for (int k = 0; k < kBenchPictures; ++k) {
            cv::Mat picture(768, 1024, CV_8UC3);
            rng.fill(picture, cv::RNG::UNIFORM, 0, 255);
            cv::GaussianBlur(picture, picture, cv::Size(9, 9), 3);
            cv::imwrite(images + "p" + std::to_string(k) + (k % 2 ? ".jpg" : ".png"), picture);
        }
    }
    ~ThumbnailBenchFolder() { std::filesystem::remove_all(root); }
    std::string root, images;
};

ThumbnailBenchFolder& BenchFolder() {
    static ThumbnailBenchFolder folder;
    return folder;
}

void LoadAllThumbnails(const std::string& cacheRoot) {
    BrowseListOptions options;
    options.formats = [](const std::string& ext) { return ext == "png" || ext == "jpg"; };
    options.cacheRoot = cacheRoot;
    BrowseList list(options);
    list.SetFolder(BenchFolder().images);
    list.Resume(0);
    bool finished = false;
    while (!list.allLoaded()) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        list.ApplyLoaded(finished);
    }
}

void BM_BrowserThumbnailsCold(benchmark::State& state) {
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
