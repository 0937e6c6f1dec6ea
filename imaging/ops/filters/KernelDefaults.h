// KernelDefaults.h - the default structuring elements and convolution kernels of the kernel library.
#pragma once

#include "imaging/ops/filters/KernelEntry.h"

// The 9 default structuring elements and the 25 default convolution kernels, in list order.
const KernelList& DefaultStructuringElements();
const KernelList& DefaultConvolutionKernels();
// Appends fresh copies of both default sets to the two lists.
void AddDefaultKernels(KernelList& elements, KernelList& kernels);
