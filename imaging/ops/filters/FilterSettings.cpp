// FilterSettings.cpp - reading, clamping and storing the filter sheet's values and applying a page's
// filter with them.
#include "imaging/ops/filters/FilterSettings.h"

#include <algorithm>

#include "imaging/ops/PddllKey.h"
#include "imaging/ops/filters/DibConvolve.h"
#include "imaging/ops/filters/DibEdge.h"
#include "imaging/ops/filters/DibEnhance.h"
#include "imaging/ops/filters/DibMorphology.h"
#include "platform/picfile/DibLayout.h"

namespace {

// Keeps the filter sheet's values as DWORDs in subkeys of the key that PddllKey returns, and runs
// the filters with them. The Read functions fill a page's settings and the Store functions write
// them back. ApplyStoredPageFilter takes its values from the store, not from a settings struct, so
// a page's edits must be stored before it runs. The kernel page's filter is instead handed its
// settings and entry directly. Passes and strength lie in one shared subkey, so a change stored by
// one page holds for the others too.
constexpr const char* kShare = "Share_Data";
constexpr const char* kEnhance = "Enhance_Page";
constexpr const char* kEdge = "Edge_Page";
constexpr const char* kMorph = "Morphological_Page";
constexpr const char* kKernel = "Kernel_Page";

// Codes count from 0, so three sizes and four methods are accepted.
constexpr int kMaxSizeCode = 2;
constexpr int kMaxMethod = 3;
// Values the preview and the apply use when nothing is stored.
constexpr int kApplyStrength = 10;
// The page defaults in EnhanceSettings are separate numbers: strength 1 and window 128. Once the
// enhance page has been stored, neither fallback comes into play.
constexpr int kApplyWindow = 56;

// Opens the subkey without creating it, so reading leaves the store unchanged; a missing root,
// subkey or value gives the fallback. The cast through int32_t undoes the one in Write, so a
// stored 0xFFFFFFFF comes back as -1.
int Read(const char* subkey, const char* value, int fallback) {
    const registry::RegKey* pddll = PddllKey();
    if (!pddll) return fallback;
    const auto key = pddll->OpenSubKey(subkey);
    if (!key) return fallback;
    const auto stored = key->QueryDword(value);
    return stored ? int(int32_t(*stored)) : fallback;
}

int ReadClamped(const char* subkey, const char* value, int fallback, int low, int high) {
    return std::clamp(Read(subkey, value, fallback), low, high);
}

// Creates the subkey on first use. A failure is not reported to the caller; a later Read then
// returns the earlier value or its fallback.
void Write(const char* subkey, const char* value, int v) {
    const registry::RegKey* pddll = PddllKey();
    if (!pddll) return;
    if (const auto key = pddll->CreateSubKey(subkey)) key->SetDword(value, uint32_t(v));
}

// A stored 25 gives 10, a stored 0 gives 1, and a missing value gives 1.
int ReadPasses() {
    return ReadClamped(kShare, "Passes", 1, 1, kMaxFilterPasses);
}
int ReadStrength() {
    return ReadClamped(kShare, "Strength", 1, 1, kMaxFilterStrength);
}
void WriteShared(int passes, int strength) {
    Write(kShare, "Passes", passes);
    Write(kShare, "Strength", strength);
}

}  // namespace

// The index is returned as stored; the constructor of CFilterSheet checks it and opens the enhance
// page when it is out of range.
int ReadCurrentFilterPage() {
    return Read(kShare, "CurrentPage", kEnhancePage);
}

void StoreCurrentFilterPage(int page) {
    Write(kShare, "CurrentPage", page);
}

EnhanceSettings ReadEnhanceSettings() {
    EnhanceSettings s;
    s.scope = Read(kEnhance, "LocalEqualizeOrNot", 0);
    s.method = ReadClamped(kEnhance, "LocalEqualizeSelection", 0, 0, kMaxMethod);
    s.size = ReadClamped(kEnhance, "StructType", 0, 0, kMaxSizeCode);
    s.passes = ReadPasses();
    s.strength = ReadStrength();
    s.filter = Read(kEnhance, "FilterType", 0);
    // At this point s.window still holds its struct default of 128, which serves as the fallback;
    // the rank below works the same way with 50. Changing the default in EnhanceSettings therefore
    // changes it here too.
    s.window = ReadClamped(kEnhance, "WindowSize", s.window, 1, kMaxFilterWindow);
    s.rank = ReadClamped(kEnhance, "MedianRank", s.rank, 1, kMaxFilterPercent);
    return s;
}

EdgeSettings ReadEdgeSettings() {
    // Filled by position, so the calls must follow the field order of EdgeSettings: op, size,
    // passes, strength. All four are ints, so a swapped pair would still compile.
    return {Read(kEdge, "FilterType", 0), Read(kEdge, "StructType", 0), ReadPasses(), ReadStrength()};
}

MorphologySettings ReadMorphologySettings() {
    MorphologySettings s;
    s.operation = Read(kMorph, "FilterType", 0);
    s.threshold = ReadClamped(kMorph, "Threshold", s.threshold, 1, kMaxFilterPercent);
    s.shape = Read(kMorph, "StructTypeOne", 0);
    s.passes = ReadPasses();
    s.size = Read(kMorph, "StructTypeTwo", 0);
    s.strength = ReadStrength();
    return s;
}

KernelPageSettings ReadKernelPageSettings() {
    KernelPageSettings s;
    // Here "FilterType" holds the library and "KerFilterType" the operation, whereas on the
    // morphological page "FilterType" is the operation. StoreKernelPageSettings must keep the same
    // pairing.
    s.library = Read(kKernel, "FilterType", 0);
    s.operation = Read(kKernel, "KerFilterType", 0);
    s.convolution = Read(kKernel, "ConvoluteStruct", 0);
    s.element = Read(kKernel, "MorphologicalStruct", 0);
    s.passes = ReadPasses();
    s.strength = ReadStrength();
    return s;
}

void StoreEnhanceSettings(const EnhanceSettings& s) {
    Write(kEnhance, "FilterType", s.filter);
    Write(kEnhance, "StructType", s.size);
    Write(kShare, "Strength", s.strength);
    Write(kShare, "Passes", s.passes);
    Write(kEnhance, "WindowSize", s.window);
    Write(kEnhance, "LocalEqualizeSelection", s.method);
    Write(kEnhance, "LocalEqualizeOrNot", s.scope);
    Write(kEnhance, "MedianRank", s.rank);
}

void StoreEdgeSettings(const EdgeSettings& s) {
    Write(kEdge, "FilterType", s.op);
    WriteShared(s.passes, s.strength);
    Write(kEdge, "StructType", s.size);
}

void StoreMorphologySettings(const MorphologySettings& s) {
    Write(kMorph, "FilterType", s.operation);
    Write(kMorph, "StructTypeOne", s.shape);
    Write(kMorph, "StructTypeTwo", s.size);
    Write(kMorph, "Threshold", s.threshold);
    WriteShared(s.passes, s.strength);
}

void StoreKernelPageSettings(const KernelPageSettings& s) {
    Write(kKernel, "FilterType", s.library);
    Write(kKernel, "KerFilterType", s.operation);
    Write(kKernel, "ConvoluteStruct", s.convolution);
    Write(kKernel, "MorphologicalStruct", s.element);
    WriteShared(s.passes, s.strength);
}

// Writes the library alone and leaves the stored operation, selections, passes and strength as
// they were.
void StoreKernelLibraryShown(int library) {
    Write(kKernel, "FilterType", library);
}

bool ApplyStoredPageFilter(uint8_t* image, int page) {
    if (!image) return false;
    const int passes = Read(kShare, "Passes", 1);
    const int strength = Read(kShare, "Strength", kApplyStrength);
    switch (page) {
        case kEnhancePage:
            // The arguments run size, passes, strength, window, rank, filter, scope, method, which
            // is not the field order of EnhanceSettings.
            return DibEnhanceFilter(image, Read(kEnhance, "StructType", 0), passes, strength,
                                    Read(kEnhance, "WindowSize", kApplyWindow),
                                    Read(kEnhance, "MedianRank", 50), Read(kEnhance, "FilterType", 0),
                                    Read(kEnhance, "LocalEqualizeOrNot", 0),
                                    Read(kEnhance, "LocalEqualizeSelection", 0));
        case kEdgePage:
            return DibEdgeFilter(image, Read(kEdge, "StructType", 0), passes, strength,
                                 Read(kEdge, "FilterType", 0));
        case kMorphologicalPage:
            return DibMorphology(image, DibHeader(image)->biBitCount, passes, strength,
                                 Read(kMorph, "StructTypeOne", 0), Read(kMorph, "StructTypeTwo", 0),
                                 Read(kMorph, "FilterType", 0), Read(kMorph, "Threshold", 50));
        // The kernel page ends up here, because its filter needs a selected entry that the store
        // does not hold; ApplyKernelPageFilter serves it.
        default:
            return false;
    }
}

bool ApplyKernelPageFilter(uint8_t* image, const KernelPageSettings& s, const KernelEntry* entry) {
    if (!image || !entry) return false;
    // Convolution uses the strength and ignores the operation. The structuring elements below do
    // the reverse: the operation picks the routine and the strength plays no part.
    if (s.library == 0) return DibConvolve(image, *entry, s.passes, s.strength);
    if (s.library != 1) return false;
    switch (s.operation) {
        case kMorphErode:
            return DibErode(image, *entry, s.passes);
        case kMorphDilate:
            return DibDilate(image, *entry, s.passes);
        case kMorphOpen:
            return DibOpen(image, *entry, s.passes);
        case kMorphClose:
            return DibClose(image, *entry, s.passes);
        default:
            return false;
    }
}
