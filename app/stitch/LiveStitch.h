// LiveStitch.h - live stitching: the live camera's frames placed into a growing panorama in an image window.
#pragma once

#include <wx/gdicmn.h>

#include <functional>

#include "platform/pixwork/PixworkLiveStitch.h"

class CCameraPane;
class CScopeView;
class CVideoFrame;
class ImageFrames;
class Profile;
struct RulerSettings;

// Whether live stitching runs.
bool LiveStitchRunning();
// The image window that shows the growing panorama while live stitching runs, else null.
CScopeView* LiveStitchView();
// The stitcher's report the window shows now: canvas size, the frame's place (y from the canvas bottom) and
// how it matched; zeros while nothing runs.
PixworkStitchUpdate LiveStitchShown();
// Where the window shows the current frame (client pixels), which its outline surrounds; empty while
// nothing runs.
wxRect LiveStitchFrameOnScreen();

// Opens a window for the panorama and hooks the live frame's video: every frame is handed to the live
// stitcher, whose panorama the window shows as it grows. The stitcher's background, precision and
// threshold come from `settings`; the camera pane (when there is one) learns that live stitching runs.
// Freeze in the window stops handing frames to the stitcher, and again lets them through.
// False when the video, the stitcher or the window could not be had.
bool StartLiveStitch(CVideoFrame& live, ImageFrames& frames, const RulerSettings& settings, Profile& profile,
                     std::function<CCameraPane*()> pane);

// Ends live stitching: the hook goes before the stitcher. With keep the panorama, cropped to what the
// frames covered when the profile asks for it, becomes the window's image (an undo step); without it the
// window keeps what it shows. Nothing when live stitching does not run.
void StopLiveStitch(bool keep);

// Ends live stitching, keeping the panorama, when a live frame lets its capture go; ends it without
// keeping when the panorama's window closes.
void ConnectLiveStitchToLiveFrames();
