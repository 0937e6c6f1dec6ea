// ThumbnailBitmap.cpp - turning bottom-up BGR thumbnail rows into a top-down RGB image and bitmap.
#include "browse/ThumbnailBitmap.h"

#include <wx/image.h>

// Copies the thumbnail pixel by pixel into a new image, which ThumbnailBitmap then wraps for
// drawing.
wxImage ThumbnailImage(const ThumbnailPixels& thumb) {
    // The image is not cleared first, since the loops write every pixel. Its rows are packed
    // without padding, unlike the source rows stepped by `stride`.
    wxImage image(thumb.width, thumb.height, false);
    unsigned char* rgb = image.GetData();
    const size_t stride = Rgb24RowBytes(thumb.width);
    for (int y = 0; y < thumb.height; ++y) {
        const uint8_t* row = thumb.rows.data() + size_t(thumb.height - 1 - y) * stride;
        for (int x = 0; x < thumb.width; ++x) {
            unsigned char* out = rgb + (size_t(y) * thumb.width + x) * 3;
            out[0] = row[x * 3 + 2];
            out[1] = row[x * 3 + 1];
            out[2] = row[x * 3];
        }
    }
    return image;
}

wxBitmap ThumbnailBitmap(const ThumbnailPixels& thumb) {
    return wxBitmap(ThumbnailImage(thumb));
}
