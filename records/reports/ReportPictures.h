// ReportPictures.h - picture placeholders: their numbers, which image each receives, and fitting.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/office/Dispatch.h"
#include "platform/picfile/DibLayout.h"

// The picture number of a placeholder's title, or of its alternative text when the title is
// empty: 0 for "{{IP}}" (and "{{IP0}}"), n for a text beginning "{{IP<n>"; nullopt otherwise.
std::optional<int> PictureNumber(const std::string& title, const std::string& alternativeText);

// One picture placeholder found in a document or sheet, in the order of discovery.
struct PictureSlot {
    DispatchPtr shape;
    float width = 0, height = 0;  // points
    int number = 0;               // 0 for "{{IP}}", n for "{{IP<n>}}"
};

// Appends the placeholders among the shapes of `holder`'s collection `collection` ("InlineShapes"
// or "Shapes") whose Type is `type`, read by name: a title, or an alternative text when the title
// is empty, that gives a picture number, and a width and height above 0. A shape whose reading
// fails is skipped.
void ReplacePicturePlaceholders(DispatchObject& holder, const std::string& collection, int32_t type,
                                std::vector<PictureSlot>& slots);

// The image index each placeholder receives, -1 for none: image number - 1 while every slot is
// numbered, else the order of discovery.
std::vector<int> AssignPictures(const std::vector<int>& numbers, size_t imageCount);

struct PictureSize {
    float width = 0, height = 0;
};
// The image as large as fits in the box with its own aspect ratio.
PictureSize FitPicture(float boxWidth, float boxHeight, const uint8_t* dib);

// The image as a PNG file's bytes; empty when it cannot be encoded.
std::string EncodeReportPng(const uint8_t* dib);
