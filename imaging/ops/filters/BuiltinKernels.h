// BuiltinKernels.h - the kernels the enhance, edge and morphology filters apply by size code.
#pragma once

#include "imaging/ops/filters/KernelEntry.h"

// Size codes 0, 1, 2 pick the small, middle and large kernel of a family.
constexpr int kKernelSizeCodes = 3;

enum class KernelFamily {
    Lopass,
    Hipass,
    Gauss,
    Higauss,
    Unsharp,
    Laplace,
    HorzEdge,
    VertEdge,
    Tophat,
    Well
};

// The kernel of a family at a size code; null for a size outside 0..2.
const KernelEntry* BuiltinKernel(KernelFamily family, int size);
// The relief kernel "sculpt " (bias 128).
const KernelEntry& SculptKernel();
// The flat structuring elements by shape code 0..6 ("Square 2x2" to "Circle 11x11"); null outside.
const KernelEntry* FlatElement(int shape);
// The full squares of 3, 5 and 7 pixels for the morphological gradient; null outside 0..2.
const KernelEntry* GradientSquare(int size);
