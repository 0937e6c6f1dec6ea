// FramehubBurn - captures carry what the engine draws over the live video: watermark, marker and texts.
#include "platform/framehub/FramehubBurn.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/thread.h>

#include <cstring>

#include "platform/framehub/FramehubMarkers.h"
#include "platform/framehub/FramehubOverlays.h"
#include "platform/picfile/DibLayout.h"

// Redraws a grabbed 24-bit frame with the overlays on it, in place. The pixels go into a toolkit
// image as RGB, the watermark is blended into that buffer, the markers and texts are drawn through
// a device context, and the result is copied back as BGR. The row padding of the DIB is left
// alone.
void framehub_burn_overlays(FramehubHandle handle, uint8_t* dib) {
    if (!handle || !dib || !wxThread::IsMain()) return;
    const BitmapInfoHeader& h = *DibHeader(dib);
    const int width = h.biWidth, height = int(DibHeight(h));
    if (h.biBitCount != 24 || width <= 0 || height <= 0) return;
    uint8_t* pixels = DibPixels(dib);
    const size_t stride = DibStride(h);
    // Row 0 is the top of the picture: with 4 rows and a positive biHeight it lies 3 strides into
    // the pixels.
    auto row = [&](int y) { return pixels + stride * size_t(h.biHeight > 0 ? height - 1 - y : y); };
    wxImage picture(width, height, false);
    unsigned char* rgb = picture.GetData();
    for (int y = 0; y < height; ++y) {
        const uint8_t* bgr = row(y);
        unsigned char* out = rgb + size_t(y) * size_t(width) * 3;
        for (int x = 0; x < width; ++x, bgr += 3, out += 3) {
            out[0] = bgr[2];
            out[1] = bgr[1];
            out[2] = bgr[0];
        }
    }
    framehub_blend_water(handle, rgb, width, height);
    wxBitmap canvas(picture);
    {
        // The inner scope releases the bitmap from the device context before it is converted back.
        wxMemoryDC dc(canvas);
        framehub_draw_markers(handle, dc, 0, 0, width, height, rgb);
    }
    picture = canvas.ConvertToImage();
    // The conversion replaced the image, so the old pointer no longer refers to its pixels.
    rgb = picture.GetData();
    for (int y = 0; y < height; ++y) {
        uint8_t* bgr = row(y);
        const unsigned char* in = rgb + size_t(y) * size_t(width) * 3;
        for (int x = 0; x < width; ++x, bgr += 3, in += 3) {
            bgr[0] = in[2];
            bgr[1] = in[1];
            bgr[2] = in[0];
        }
    }
}
