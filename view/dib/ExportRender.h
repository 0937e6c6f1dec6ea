// ExportRender.h - an image rendered with its measurement layers drawn in, for Merge to Image.
#pragma once
// An image rendered with its measurement layers drawn into the pixels, for Merge to Image.

#include <functional>

#include "platform/picfile/DibLayout.h"

class CScopeView;
class LayerSet;
class wxDC;

// A new 24-bit image of the view's still image, same size and pixels per metre, with every layer
// drawn in at 1:1 with labels of `fontHeight` pixels and `weight` (0 normal, 1 bold, 2 heavy). Deep
// colour and deep grey sources are reduced to 8 bits per channel first. Null without an image.
DibBuffer BurnLayersIntoDib(CScopeView& view, int fontHeight, int weight);
// The same for any image and layer set (a grabbed live frame with the live view's layers).
DibBuffer BurnLayersIntoImage(const uint8_t* source, LayerSet& layers, int fontHeight, int weight);
// A new 24-bit copy of `source` (same size and pixels per metre, deep images reduced to 8 bits per
// channel) with `draw` drawing into it at 1:1; the source is untouched. Null when it cannot be made.
DibBuffer DrawIntoImageCopy(const uint8_t* source, const std::function<void(wxDC&)>& draw);
