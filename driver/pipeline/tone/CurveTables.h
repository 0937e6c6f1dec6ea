// Installing the caller's tone-curve tables in a pipeline.
#pragma once

#include <cstdint>

#include "driver/pipeline/Pipeline.h"

// Keeps the two table pointers (owned by the parameter layer) and rebuilds the table they feed: the tone
// table on a model whose image processor is in use, else the curve table of a model with curve support.
// Always 0.
template <typename T>
int PL_SetCurveTables(Pipeline<T>& pipeline, const uint8_t* curve8, const uint16_t* curve16);
