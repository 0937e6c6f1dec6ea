// ExportRender.cpp - rendering a still image with its measurement layers into a new 24-bit image.
#include "view/dib/ExportRender.h"

#include <wx/dcmemory.h>
#include <wx/image.h>

#include <algorithm>
#include <cstring>

#include "files/PackedDib.h"
#include "view/ScopeView.h"

namespace {

// The source as an 8-bit-per-channel image the drawing code can take.
DibBuffer ExportSourceAsRgb24(const uint8_t* source) {
    const BitmapInfoHeader& h = *DibHeader(source);
    // Deep colour goes straight to 24 bits, while deep grey needs two steps, first to 8-bit grey
    // and then to RGB. The block size for the second step is read from the grey copy's own header,
    // because it no longer has the source's layout.
    if (IsDeepRgbDib(source)) return DibRgb48ToRgb24(source);
    if (IsDeepGreyBitCount(h.biBitCount)) {
        DibBuffer grey = DibGray16ToGray8(source);
        return grey ? DibToRgb24(grey.get(), DibBlockSize(*DibHeader(grey.get()))) : nullptr;
    }
    return DibToRgb24(source, DibBlockSize(h));
}

}  // namespace

DibBuffer BurnLayersIntoDib(CScopeView& view, int fontHeight, int weight) {
    return view.Image() ? BurnLayersIntoImage(view.Image(), view.Layers(), fontHeight, weight) : nullptr;
}

DibBuffer BurnLayersIntoImage(const uint8_t* source, LayerSet& layers, int fontHeight, int weight) {
    return DrawIntoImageCopy(source, [&](wxDC& dc) {
        // This return leaves only the callback, so an image without layer objects still comes back
        // as a plain 24-bit copy and not as null.
        if (layers.GetObjectCount() == 0) return;
        MobjSelection* selection = layers.Selection();
        // The selection record is shared with the view, so its zoom and origin are kept here and
        // set to 1:1 at (0, 0) for the export. Leaving the callback between this point and the
        // restore below would leave the view with the export's values.
        int keptZoom[2] = {1, 1};
        int keptOrigin[2] = {0, 0};
        if (selection) {
            keptZoom[0] = selection->zoomNumerator;
            keptZoom[1] = selection->zoomDenominator;
            keptOrigin[0] = selection->originX;
            keptOrigin[1] = selection->originY;
            selection->zoomNumerator = selection->zoomDenominator = 1;
            selection->originX = selection->originY = 0;
        }
        // Label text then leaves the image pixels between its strokes visible.
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        layers.DrawForOutput(&dc, true, fontHeight, weight);
        // The view's own zoom and origin go back to the selection record.
        if (selection) {
            selection->zoomNumerator = keptZoom[0];
            selection->zoomDenominator = keptZoom[1];
            selection->originX = keptOrigin[0];
            selection->originY = keptOrigin[1];
        }
    });
}

DibBuffer DrawIntoImageCopy(const uint8_t* source, const std::function<void(wxDC&)>& draw) {
    if (!source) return nullptr;
    DibBuffer rgb = ExportSourceAsRgb24(source);
    if (!rgb) return nullptr;
    const BitmapInfoHeader& h = *DibHeader(rgb.get());
    const int width = h.biWidth;
    const int height = int(DibHeight(h));
    const uint32_t stride = DibStride(h);
    const uint8_t* pixels = rgb.get() + DibPixelOffset(h);
    // The false argument skips clearing the new image, which is fine because the loop below writes
    // every pixel.
    wxImage picture(width, height, false);
    uint8_t* out = picture.GetData();
    for (int y = 0; y < height; ++y) {
        // The DIB's last stored row is the top of the picture: with a height of 100, y = 0 reads
        // row 99. The channels are swapped as well, from blue-green-red to wxImage's
        // red-green-blue.
        const uint8_t* row = pixels + size_t(stride) * (height - 1 - y);
        for (int x = 0; x < width; ++x, out += 3) {
            out[0] = row[x * 3 + 2];
            out[1] = row[x * 3 + 1];
            out[2] = row[x * 3];
        }
    }
    wxBitmap bitmap(picture, 24);
    if (!bitmap.IsOk()) return nullptr;
    {
        // The block ends the device context's life and deselects the bitmap before its pixels are
        // read back; a bitmap still selected into a context should not be converted.
        wxMemoryDC dc(bitmap);
        draw(dc);
        dc.SelectObject(wxNullBitmap);
    }
    const wxImage drawn = bitmap.ConvertToImage();
    DibBuffer result = AllocateDib(width, height, 24);
    if (!result || !drawn.IsOk()) return nullptr;
    BitmapInfoHeader& rh = *DibHeader(result.get());
    // The pixels per metre come from the source itself, since neither wxImage nor wxBitmap carried
    // them through the drawing.
    rh.biXPelsPerMeter = DibHeader(source)->biXPelsPerMeter;
    rh.biYPelsPerMeter = DibHeader(source)->biYPelsPerMeter;
    uint8_t* target = result.get() + DibPixelOffset(rh);
    const uint32_t targetStride = DibStride(rh);
    const uint8_t* in = drawn.GetData();
    for (int y = 0; y < height; ++y) {
        // Writing reverses the row and channel order again. The result's own stride is used, as
        // DIB rows are padded while the wxImage data is packed.
        uint8_t* row = target + size_t(targetStride) * (height - 1 - y);
        for (int x = 0; x < width; ++x, in += 3) {
            row[x * 3] = in[2];
            row[x * 3 + 1] = in[1];
            row[x * 3 + 2] = in[0];
        }
    }
    return result;
}
