// ReportPictures.h - picture placeholders: their numbers, which image each receives, and putting the images
// in their places through the office shape collections.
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
    bool inlinePicture = false;   // one of Word's InlineShapes
    float width = 0, height = 0;  // points
    float left = 0, top = 0;      // points, floating pictures only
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

// Puts the images into the slots' places through the holder's shape collections (the Word document,
// `word`, or the Excel worksheet): each placeholder is deleted and a picture of its image added at its
// place, fitted into its box. A slot whose image does not exist stays as it is.
void PlacePictures(DispatchObject& holder, const std::vector<PictureSlot>& slots,
                   const std::vector<DibBuffer>& images, bool word);

struct PictureSize {
    float width = 0, height = 0;
};
// The image as large as fits in the box with its own aspect ratio.
PictureSize FitPicture(float boxWidth, float boxHeight, const uint8_t* dib);

// Writes the image as a PNG file under the temporary folder; its path, or empty when it cannot be
// written (nothing is left behind then).
std::string SavePictureFile(const uint8_t* dib);
