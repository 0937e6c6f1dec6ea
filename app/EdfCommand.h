// EdfCommand.h - the main frame's focus-stacking command over the open images.
#pragma once

#include "imaging/multi/stacking/CommonResolution.h"
#include "platform/picfile/DibLayout.h"

class wxFrame;
class CScopeView;
class ImageFrames;
class Profile;

// Binds "ED&F...": while live focus stacking runs it stops it; on a live frame that can grab it opens
// the live focus-stacking window; otherwise, with at least two open 24-bit still images, it runs the
// wizard over them and the progress dialog, and opens the fused image in a new image window,
// calibrated when every open candidate has the same calibration.
void BindEdfCommand(wxFrame& main, ImageFrames& frames, Profile& profile);

// Opens the result of a focus stack, stitch or HDR merge in a new image window: temporary when the flag
// is set, calibrated when the resolution is not vanishingly small. Null when no window could be made.
CScopeView* OpenEdfResult(ImageFrames& frames, DibBuffer result, bool temporary, double resolution);
