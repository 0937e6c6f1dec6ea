// ObjectPairs.h - measurements between two selected objects.
#pragma once

#include "measure/objects/MobjTypes.h"

class Mobj;

// How two selected measurement objects relate: centre distances, distances from lines, angles
// between lines, crossings, and both objects' sizes with their average and ratio. The relation is
// chosen by the two kinds, in either order; false when the kinds have none or a value is missing.
bool MeasureObjectPair(MobjPropertySet& set, const Mobj& a, const Mobj& b);
