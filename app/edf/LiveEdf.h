// LiveEdf.h - live focus stacking from a live frame: its window opened, found and stopped.
#pragma once

class wxMDIParentFrame;
class CEdfView;
class CVideoFrame;
class Profile;

// The live fusion's methods, 0 to this one.
constexpr int kLiveEdfLastMethod = 2;

// The view of the live focus-stacking window while it stacks, or null; one stacks at a time.
CEdfView* RunningLiveEdf();
// Opens a live focus-stacking window over the live frame's video; false when it could not start.
bool OpenLiveEdf(wxMDIParentFrame& main, CVideoFrame& live, Profile& profile);
// Stops the running live stack; its window keeps the fused picture as a still image.
void StopLiveEdf();
// Told by a view that it stopped stacking.
void LiveEdfStopped(CEdfView* view);
