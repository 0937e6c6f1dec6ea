// LivePixelReadout.cpp - the colour of a pixel of the latest live frame, for the pipette's readout.
#include <vector>

#include "app/VideoFrame.h"
#include "capture/LiveVideoGeometry.h"
#include "platform/framehub/FramehubCapture.h"
#include "platform/picfile/DibLayout.h"

bool CVideoFrame::LivePixelAt(ViewPoint picture, uint8_t* rgb) {
    int width = 0, height = 0;
    if (!capture_ || !framehub_video_size(capture_, &width, &height)) return false;
    // The frame is read as displayed; a binned or turned video has no readout.
    const LiveVideoGeometry& g = TheLiveVideoGeometry();
    if (width != GetVideoWidth(g) || height != GetVideoHeight(g)) return false;
    if (picture.x < 0 || picture.y < 0 || picture.x >= width || picture.y >= height) return false;
    const size_t size = framehub_grab_size(width, height, kFramehubRgb24);
    if (!size) return false;
    pixelGrab_.resize(size);
    if (framehub_grab(capture_, pixelGrab_.data(), size, width, height, nullptr, kFramehubRgb24, 0, 0, 0, 0,
                      0) < 0)
        return false;
    const BitmapInfoHeader& h = *DibHeader(pixelGrab_.data());
    if (h.biBitCount != 24 || h.biWidth != width || int(DibHeight(h)) != height) return false;
    const int row = h.biHeight > 0 ? height - 1 - picture.y : picture.y;
    const uint8_t* p = DibPixels(pixelGrab_.data()) + size_t(row) * DibStride(h) + size_t(picture.x) * 3;
    rgb[0] = p[2];
    rgb[1] = p[1];
    rgb[2] = p[0];
    return true;
}
