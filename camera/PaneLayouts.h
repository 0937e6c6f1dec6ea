// PaneLayouts.h - which groups the camera pane shows for each device type, and in which order.
#pragma once

// One table names every layout: a row per device type lists its groups in the order the pane shows
// them, each by its factory (declared beside its group), with the capability switches and the product
// mode it needs.

#include <cstdint>
#include <vector>

#include "camera/CameraState.h"
#include "camera/PaneGroupFactory.h"

struct PaneLayoutInputs {
    const CameraPaneCaps& caps;
    bool astronomy;
    // White balance by gains ("Settings\RGBGain", always in astronomy mode).
    bool rgbGain;
};

// The groups of the device type's layout that the switches and the product mode show, in order; the
// nosepiece, capture and trigger groups above them are the pane's.
std::vector<const PaneGroupFactory*> PaneLayoutGroups(const PaneLayoutInputs& in);
