// FilterImages.h - real and scene images for the filter tests, and conversions to and from OpenCV.
#pragma once

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "../DibTestImages.h"

// A packed image holding the matrix's pixels (CV_8UC1 or CV_8UC3, top row first).
class MatDib : public TestDib {
  public:
    explicit MatDib(const cv::Mat& mat) : TestDib(mat.cols, mat.rows, mat.channels() == 1 ? 8 : 24) {
        for (int y = 0; y < mat.rows; ++y)
            std::memcpy(Pixel(0, y), mat.ptr(y), size_t(mat.cols) * size_t(mat.channels()));
    }
};

inline cv::Mat MatFromDib(const TestDib& dib) {
    const int channels = dib.Bits() / 8;
    cv::Mat mat(dib.Height(), dib.Width(), channels == 1 ? CV_8UC1 : CV_8UC3);
    for (int y = 0; y < mat.rows; ++y)
        std::memcpy(mat.ptr(y), dib.Pixel(0, y), size_t(mat.cols) * size_t(channels));
    return mat;
}

// A lit bench scene: a shaded background, discs, bars and text, with sensor noise of a fixed seed.
inline cv::Mat BenchScene(int width = 200, int height = 150) {
    cv::Mat scene(height, width, CV_8UC3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            scene.at<cv::Vec3b>(y, x) = cv::Vec3b(uint8_t(40 + x * 150 / width),
                                                  uint8_t(60 + y * 120 / height), uint8_t(90 + (x + y) % 50));
    cv::circle(scene, {width / 3, height / 2}, height / 4, {230, 200, 40}, cv::FILLED);
    cv::circle(scene, {2 * width / 3, height / 3}, height / 8, {10, 20, 250}, cv::FILLED);
    cv::rectangle(scene, {width / 10, height * 3 / 4}, {width * 9 / 10, height * 3 / 4 + 6}, {0, 0, 0},
                  cv::FILLED);
    cv::putText(scene, "Vireon", {width / 2, height - 10}, cv::FONT_HERSHEY_SIMPLEX, 0.8, {255, 255, 255}, 2);
    cv::Mat noise(scene.size(), CV_16SC3);
    cv::RNG rng(7);
    rng.fill(noise, cv::RNG::NORMAL, 0, 6);
    cv::Mat noisy;
    cv::add(scene, noise, noisy, cv::noArray(), CV_8UC3);
    return noisy;
}

inline cv::Mat Grey(const cv::Mat& colour) {
    cv::Mat grey;
    cv::cvtColor(colour, grey, cv::COLOR_BGR2GRAY);
    return grey;
}

// Largest absolute difference inside a border of `margin` pixels.
inline double MaxDifferenceInside(const cv::Mat& a, const cv::Mat& b, int margin) {
    const cv::Rect inside(margin, margin, a.cols - 2 * margin, a.rows - 2 * margin);
    cv::Mat difference;
    cv::absdiff(a(inside), b(inside), difference);
    double largest = 0;
    cv::minMaxLoc(difference.reshape(1), nullptr, &largest);
    return largest;
}
