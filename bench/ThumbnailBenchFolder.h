// ThumbnailBenchFolder.h - the browser benchmarks' folder: 200 files of 1024 x 768 (PNG, JPEG, 16-bit
// TIFF, FITS) of which four are empty or cut, written into a scratch folder that goes at exit.
#pragma once

#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <string>

#include "files/fits/FitsFile.h"

inline constexpr int kBenchPictures = 200;
inline constexpr int kBenchBroken = 4;

// The pictures, written once per run into a scratch folder that goes at exit.
struct ThumbnailBenchFolder {
    ThumbnailBenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "thumb-bench-XXXXXX").string();
        root = ::mkdtemp(pattern.data());
        images = root + "/images/";
        std::filesystem::create_directories(images);
        cv::RNG rng(7);
        // Colour PNG and JPEG, 16-bit grey TIFF and 24-bit FITS in turn; the last four are empty or cut.
        for (int k = 0; k < kBenchPictures - kBenchBroken; ++k) {
            cv::Mat picture(768, 1024, CV_8UC3);
            rng.fill(picture, cv::RNG::UNIFORM, 0, 255);
            cv::GaussianBlur(picture, picture, cv::Size(9, 9), 3);
            const std::string base = images + "p" + std::to_string(1000 + k);
            switch (k % 4) {
                case 0:
                    cv::imwrite(base + ".png", picture);
                    break;
                case 1:
                    cv::imwrite(base + ".jpg", picture);
                    break;
                case 2: {
                    cv::Mat grey, deep;
                    cv::cvtColor(picture, grey, cv::COLOR_BGR2GRAY);
                    grey.convertTo(deep, CV_16U, 257.0);
                    cv::imwrite(base + ".tif", deep);
                    break;
                }
                default:
                    WriteBenchFits(base + ".fit", picture);
                    break;
            }
        }
        for (int k = 0; k < kBenchBroken; ++k) {
            std::ofstream broken(images + "broken" + std::to_string(k) + (k % 2 ? ".jpg" : ".fit"),
                                 std::ios::binary);
            if (k >= 2)
                broken << (k % 2 ? std::string("\xff\xd8\xff\xe0")
                                 : std::string("SIMPLE  =") + std::string(70, ' '));
        }
    }
    // A bottom-up 24-bit picture of the rows, written as FITS.
    static void WriteBenchFits(const std::string& path, const cv::Mat& picture) {
        DibBuffer dib = AllocateDib(picture.cols, picture.rows, 24);
        const BitmapInfoHeader& header = *DibHeader(dib.get());
        for (int y = 0; y < picture.rows; ++y)
            std::memcpy(DibPixels(dib.get()) + DibStride(header) * size_t(picture.rows - 1 - y),
                        picture.ptr(y), size_t(picture.cols) * 3);
        FitsWriteParams params;
        params.writeMetadata = false;
        WriteFitsImage(path, dib.get(), params);
    }
    ~ThumbnailBenchFolder() { std::filesystem::remove_all(root); }
    std::string root, images;
};
