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

namespace {

// A property read by name; the empty value when it cannot be read.
Variant Property(DispatchObject& object, const char* name) {
    Variant value;
    if (DispatchGetPropertyByName(object, name, value) < 0) return {};
    return value;
}

}  // namespace

void ReplacePicturePlaceholders(DispatchObject& holder, const std::string& collection, int32_t type,
                                std::vector<PictureSlot>& slots) {
    DispatchPtr shapes;
    if (DispatchGetObject(collection, holder, shapes) < 0 || !shapes) return;
    const int32_t count = VariantInt(Property(*shapes, "Count"));
    for (int32_t i = 1; i <= count; ++i) {
        DispatchPtr shape;
        if (DispatchInvokeObject(DISPATCH_METHOD, shape, *shapes, "Item", {i}) < 0 || !shape) continue;
        if (VariantInt(Property(*shape, "Type")) != type) continue;
        const std::optional<int> number = PictureNumber(VariantText(Property(*shape, "Title")),
                                                        VariantText(Property(*shape, "AlternativeText")));
        if (!number) continue;
        PictureSlot slot{shape, VariantFloat(Property(*shape, "Width")),
                         VariantFloat(Property(*shape, "Height")), *number};
        if (slot.width > 0 && slot.height > 0) slots.push_back(std::move(slot));
    }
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
