// LivePixelReadout.cpp - the colour of a pixel of the latest live frame, for the pipette's readout.
#include "app/live/VideoFrame.h"
#include "platform/framehub/FramehubSamples.h"

bool CVideoFrame::LivePixelAt(ViewPoint picture, uint8_t* rgb) {
    uint16_t samples[3] = {};
    // The engine reads the pixel of the video as displayed, binned or turned alike.
    if (!capture_ || framehub_get_pt(capture_, picture.x, picture.y, samples) < 0) return false;
    for (int c = 0; c < 3; ++c)
        rgb[c] = static_cast<uint8_t>(samples[c]);
    return true;
}
