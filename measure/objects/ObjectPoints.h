// ObjectPoints.h - the defining points of measurement objects kept aside, to put an exact earlier shape back.
#pragma once

#include <vector>

#include "measure/objects/MobjPoint.h"

class Mobj;

// One object's points as Mobj::Points() gives them.
struct ObjectPoints {
    Mobj* object = nullptr;
    std::vector<IPoint> points;
};

// The points of every object of a layer set, layer by layer in drawing order.
using ObjectPointSnapshot = std::vector<ObjectPoints>;
