// HueSatTables.h - the colour matrix of the finishing stage, with hue and saturation combined.
#pragma once

#include "driver/pipeline/Pipeline.h"

// The colour matrix of the finishing stage: hue and saturation combined with the camera's colour matrix
// into matrixCoef (units of 1/16384) and its nine multiplication tables.
template <typename T>
void BuildHueSatTables(Pipeline<T>& pipeline);

// Rebuilds the tables after a change of hue, saturation or colour matrix; a model with its own image
// processor also receives the combined matrix through hook slot 8.
template <typename T>
void PL_UpdateHueSatMatrix(Pipeline<T>& pipeline);
