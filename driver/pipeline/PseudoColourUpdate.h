// PseudoColourUpdate.h - rebuilds the pipeline's pseudo-colour tables after a change.
#pragma once

#include "driver/pipeline/Pipeline.h"

// Rebuilds the pseudo-colour tables from pseudoEnable, pseudoStart and pseudoEnd and sets pseudoActive.
template <typename T>
void PL_UpdatePseudoColor(Pipeline<T>& pipeline);
