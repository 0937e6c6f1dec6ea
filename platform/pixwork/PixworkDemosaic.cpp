// PixworkDemosaic.cpp - demosaicing a raw frame with the image library's Bayer conversions.
#include "platform/pixwork/PixworkDemosaic.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <optional>

namespace {

constexpr int kEightBits = 8, kDeepestBits = 16;
enum Method { kBilinear = 0, kVariableGradients = 1, kEdgeAware = 2 };

constexpr int Fourcc(char a, char b, char c, char d) {
    return int(uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 |
               uint32_t(uint8_t(d)) << 24);
}

// The library names a pattern by the second row's second and third samples: with the cell's letters
// column by column, the last letter, then the second.
std::optional<int> BayerConversion(int fourcc, int method) {
    const int codes[4][3] = {
        {cv::COLOR_BayerGB2BGR, cv::COLOR_BayerGB2BGR_VNG, cv::COLOR_BayerGB2BGR_EA},
        {cv::COLOR_BayerBG2BGR, cv::COLOR_BayerBG2BGR_VNG, cv::COLOR_BayerBG2BGR_EA},
        {cv::COLOR_BayerRG2BGR, cv::COLOR_BayerRG2BGR_VNG, cv::COLOR_BayerRG2BGR_EA},
        {cv::COLOR_BayerGR2BGR, cv::COLOR_BayerGR2BGR_VNG, cv::COLOR_BayerGR2BGR_EA},
    };
    const int patterns[4] = {Fourcc('G', 'B', 'R', 'G'), Fourcc('R', 'G', 'G', 'B'),
                             Fourcc('B', 'G', 'G', 'R'), Fourcc('G', 'R', 'B', 'G')};
    for (int i = 0; i < 4; ++i)
        if (patterns[i] == fourcc) return codes[i][method];
    return std::nullopt;
}

}  // namespace

int pixwork_demosaic(const void* raw, void* out, uint32_t width, uint32_t height, int bitDepth, int fourcc,
                     int flipRows, int method) {
    if (!raw || !out || width < 2 || height < 2 || bitDepth < kEightBits || bitDepth > kDeepestBits)
        return -1;
    const bool bytes = bitDepth == kEightBits;
    // The gradient method has byte samples only.
    if (method != kVariableGradients && method != kEdgeAware) method = kBilinear;
    if (method == kVariableGradients && !bytes) method = kBilinear;
    const cv::Mat input(int(height), int(width), bytes ? CV_8UC1 : CV_16UC1, const_cast<void*>(raw));
    const cv::Mat target(int(height), int(width), bytes ? CV_8UC3 : CV_16UC3, out);
    cv::Mat result = target;
    try {
        if (fourcc == Fourcc('Y', 'Y', 'Y', 'Y') || fourcc == Fourcc('M', 'O', 'N', 'O'))
            cv::cvtColor(input, result, cv::COLOR_GRAY2BGR);
        else if (const auto code = BayerConversion(fourcc, method))
            cv::demosaicing(input, result, *code);
        else
            return -1;
        if (flipRows) cv::flip(result, result, 0);
        // A conversion that made its own buffer hands its pixels over.
        if (result.data != target.data) result.copyTo(target);
    } catch (const cv::Exception&) {
        return -1;
    }
    return 0;
}
