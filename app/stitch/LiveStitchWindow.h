// LiveStitchWindow.h - the panorama window of live stitching as the main window shows it: its status-bar
// layout and its calibration.
#pragma once

class CScopeView;
class CVideoFrame;
class Profile;

// While live stitching runs into `view`, its frame asks for the live stitching layout of the status bar;
// when "Stitch" "Res" (default 1) is set, the panorama takes the live video's calibration.
void BeginLiveStitchWindow(CScopeView& view, CVideoFrame& live, const Profile& profile);
// Live stitching into `view` ended: with `kept` the thumbnail strip shows the panorama at once, and the
// status bar shows the image layout when its frame is the active one. Null is ignored.
void EndLiveStitchWindow(CScopeView* view, bool kept);
