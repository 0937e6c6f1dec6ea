// CompositeCommand.h - the main frame's "Color Co&mposite..." command over the open images.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "imaging/multi/composite/DyeList.h"

class wxFrame;
class ImageFrames;
class Profile;
class CCameraPane;
class CScopeView;

// Binds "Color Co&mposite...": enabled on a still image that can be a channel, or on a live frame whose
// frame hook no other live tool holds (a tinted video is let go first), while no composite window is open;
// opens the composite window over every open image of that image's size, or over the live camera's frames (F8
// adds one, the camera pane takes each channel's exposure), and shows each composition in one image window;
// presets are kept in the profile.
void BindColorCompositeCommand(wxFrame& main, ImageFrames& frames, Profile& profile,
                               std::function<CCameraPane*()> pane);

// Whether a composite window is open.
bool CompositeWindowOpen();
// Whether the view's image is a channel of the open composite.
bool IsCompositeChannel(const CScopeView* view);
// The dyes of the user's dye list, else of the one that comes with the program; empty without either.
std::vector<DyeEntry> CompositeDyes();

// Binds "&Edit Dye List...": enabled while no composite window is open and a dye list exists (the
// user's or the program's); edits the user's dye list.
void BindEditDyeListCommand(wxFrame& main);
