// LiveVideoGeometry.h - geometry of the live video: sensor, video, ROI, binning, rotation and flips.
#pragma once

// The geometry of the one live video of the program: sensor, video, region of interest, binning,
// rotation and live zoom, with the displayed sizes and the mappings between displayed and sensor
// orientation that every live area, overlay, ruler and capture goes through.

#include <cstdint>

struct LiveVideoGeometry {
    int32_t fullWidth = 0, fullHeight = 0;
    int32_t videoWidth = 0, videoHeight = 0;
    int32_t ratioNum = 0, ratioDen = 0;
    int32_t roiWidth = 0, roiHeight = 0, roiX = 0, roiY = 0;
    int32_t fullStillWidth = 0, fullStillHeight = 0;
    int32_t stillWidth = 0, stillHeight = 0, stillRatioNum = 0, stillRatioDen = 0;
    int32_t zoomDen = 1, zoomNum = 1;
    double pixelsPerMetre = 0;
    bool roiActive = false;
    bool roiAreaAvailable = false;
    int32_t digitalBin = 1;
    int32_t hwBinX = 1, hwBinY = 1;
    int32_t rotation = 0;

    void Reset() { *this = LiveVideoGeometry{}; }
};

// The process-wide record; read and written on the user-interface thread only.
LiveVideoGeometry& TheLiveVideoGeometry();

// Displayed size of the live video (ROI, rotation and digital binning applied).
int GetVideoWidth();
int GetVideoHeight();
int GetVideoWidth(const LiveVideoGeometry& g);
int GetVideoHeight(const LiveVideoGeometry& g);
// The displayed size times the live zoom, rounded to nearest.
int GetZoomedVideoWidth(const LiveVideoGeometry& g);
int GetZoomedVideoHeight(const LiveVideoGeometry& g);

// A calibrated length (in units of `unitsPerMetre`) as client pixels of the zoomed live video, minus offset.
double LivePixelLengthX(const LiveVideoGeometry& g, double length, double unitsPerMetre, int offset);
double LivePixelLengthY(const LiveVideoGeometry& g, double length, double unitsPerMetre, int offset);

// The pair that scales the optics' calibration to the live video: (numerator, denominator).
struct LiveCalibrationPair {
    int64_t first;
    int64_t second;
};
LiveCalibrationPair GetLiveCalibrationPair(const LiveVideoGeometry& g);

struct LiveRect {
    double left, top, right, bottom;
    bool operator==(const LiveRect&) const = default;
};

// The camera's current flips and rotation as read from it.
struct CameraTransform {
    bool hflip = false;
    bool vflip = false;
    int rotation = 0;
};

// Maps a rectangle between displayed orientation and sensor orientation (toCamera: displayed to sensor).
LiveRect MapLiveRect(const LiveVideoGeometry& g, const CameraTransform& t, const LiveRect& in, bool toCamera);

struct LiveIntRect {
    int left, top, right, bottom;
};
// The sensor ROI of a ROI selection in displayed video pixels; false when it is under 32 x 32 after the
// digital binning (the caller reports "ids_roitosmall").
bool RoiFromSelection(const LiveVideoGeometry& g, bool hflip, bool vflip, const LiveRect& selection,
                      LiveIntRect* out);
