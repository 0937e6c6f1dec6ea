// ReportPictures.cpp - numbering, assigning and fitting the pictures of a report, and their PNG form.
#include "records/reports/ReportPictures.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/picfile/Codec.h"

std::optional<int> PictureNumber(const std::string& title, const std::string& alternativeText) {
    const std::string& text = title.empty() ? alternativeText : title;
    if (text.empty()) return std::nullopt;
    if (text == "{{IP}}") return 0;
    unsigned number = 0;
    if (std::sscanf(text.c_str(), "{{IP%u}}", &number) != 1 || int32_t(number) < 0) return std::nullopt;
    return int(number);
}

std::vector<int> AssignPictures(const std::vector<int>& numbers, size_t imageCount) {
    const bool inOrder = std::any_of(numbers.begin(), numbers.end(), [](int n) { return n == 0; });
    std::vector<int> images;
    for (size_t j = 0; j < numbers.size(); ++j) {
        const size_t image = inOrder ? j : size_t(numbers[j] - 1);
        images.push_back(image < imageCount ? int(image) : -1);
    }
    return images;
}

PictureSize FitPicture(float boxWidth, float boxHeight, const uint8_t* dib) {
    const BitmapInfoHeader& header = *DibHeader(dib);
    const float width = float(header.biWidth), height = float(DibHeight(header));
    const float scale = std::min(boxWidth / width, boxHeight / height);
    return {width * scale, height * scale};
}

std::string EncodeReportPng(const uint8_t* dib) {
    const int memory = memfd_create("report-picture", 0);
    if (memory < 0) return {};
    const int writer = dup(memory);
    EncodeRequest request;
    request.dib = dib;
    std::string bytes;
    if (writer >= 0 && EncodePng(writer, request)) {
        const off_t size = lseek(memory, 0, SEEK_END);
        if (size > 0) {
            bytes.resize(size_t(size));
            if (pread(memory, bytes.data(), bytes.size(), 0) != size) bytes.clear();
        }
    }
    close(memory);
    return bytes;
}
