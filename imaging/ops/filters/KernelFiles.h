// KernelFiles.h - the two kernel library files and the rule between reading them and the defaults.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "imaging/ops/filters/KernelEntry.h"
#include "platform/registry/RegKey.h"

constexpr const char* kStructuringElementFile = "morkernel.dat";
constexpr const char* kConvolutionKernelFile = "conkernel.dat";

// The entries of one kernel file; nullopt when the file is damaged: it ends early, announces more
// than it holds, or has a size outside 1..9, an anchor or tap outside its kernel, or a negative tap
// count. A negative entry count is no damage: it reads as an empty list.
std::optional<KernelList> ParseKernelFile(std::string_view bytes);
// A list in the marker form with UTF-16 names.
std::string SerializeKernelFile(const KernelList& list);

// How a load went: whether the library was set up before, and whether a file was damaged (its
// list then holds the defaults and the file is left as it was).
struct KernelLoadResult {
    bool firstUse = false;
    bool damaged = false;
};

// Fills both (empty) lists from the files in `folder`, or with the defaults on first use, when
// "FirstOpen" of `pddll`'s "Share_Data" is not a REG_DWORD 0 (null key included), or when
// the structuring-element file cannot be opened. A convolution file that cannot be opened gives the
// default kernels beside the elements read.
KernelLoadResult LoadKernelLibraries(const std::string& folder, const registry::RegKey* pddll,
                                     KernelList& elements, KernelList& kernels);
// Writes both files anew in list order; false names the files that could not be written.
struct KernelSaveResult {
    bool elementsWritten = false;
    bool kernelsWritten = false;
};
KernelSaveResult SaveKernelLibraries(const std::string& folder, const KernelList& elements,
                                     const KernelList& kernels);
// Records that the library is set up ("FirstOpen" = 0); false when the key cannot be written.
bool MarkKernelLibrarySetUp(const registry::RegKey* pddll);
