// FilterSettings.h - the filter sheet's stored settings and the filter each page applies with them.
#pragma once

#include <cstdint>

#include "imaging/ops/filters/KernelEntry.h"

// The sheet's pages in tab order; "CurrentPage" stores the index of the last activated.
enum FilterPage { kEnhancePage = 0, kEdgePage = 1, kMorphologicalPage = 2, kKernelPage = 3 };

// Ranges of the page fields.
constexpr int kMaxFilterPasses = 10;
constexpr int kMaxFilterStrength = 10;
constexpr int kMaxFilterWindow = 256;
constexpr int kMaxFilterPercent = 100;

// What a page shows when it is built: the stored values with the page defaults and clamps.
struct EnhanceSettings {
    int filter = 0, size = 0, passes = 1, strength = 1, window = 128, rank = 50, scope = 0, method = 0;
};
struct EdgeSettings {
    int op = 0, size = 0, passes = 1, strength = 1;
};
struct MorphologySettings {
    int operation = 0, shape = 0, size = 0, threshold = 50, passes = 1, strength = 1;
};
struct KernelPageSettings {
    int library = 0;  // 0 convolution kernels, 1 structuring elements
    int operation = 0, convolution = 0, element = 0, passes = 1, strength = 1;
};

int ReadCurrentFilterPage();
void StoreCurrentFilterPage(int page);

EnhanceSettings ReadEnhanceSettings();
EdgeSettings ReadEdgeSettings();
MorphologySettings ReadMorphologySettings();
KernelPageSettings ReadKernelPageSettings();
void StoreEnhanceSettings(const EnhanceSettings& s);
void StoreEdgeSettings(const EdgeSettings& s);
void StoreMorphologySettings(const MorphologySettings& s);
void StoreKernelPageSettings(const KernelPageSettings& s);
void StoreKernelLibraryShown(int library);

// Runs the filter of an enhance, edge or morphological page on the image with the values read
// afresh from the store (the apply defaults where a value is missing); false when the routine
// refused or the page has no stored filter.
bool ApplyStoredPageFilter(uint8_t* image, int page);
// The kernel page's filter with its own fields and the selected entry (null: none selected).
bool ApplyKernelPageFilter(uint8_t* image, const KernelPageSettings& s, const KernelEntry* entry);
