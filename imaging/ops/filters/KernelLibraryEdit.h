// KernelLibraryEdit.h - the kernel editor's rules on the library: names, cells to taps, sorted places.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "imaging/ops/filters/KernelEntry.h"

constexpr int kMaxKernelNameLength = 48;
constexpr int kKernelEditorMaxSide = 9;

// The index of the entry whose name equals `name` ignoring case (never a mere prefix); -1 if none.
int FindKernelByName(const KernelList& list, std::u16string_view name);
// The place a name takes in a list kept in dictionary order (ignoring case).
size_t SortedKernelPlace(const KernelList& list, std::u16string_view name);

// The cells of the editor's grid, row by row from the top-left one.
struct KernelCells {
    int width = 3, height = 3, anchorX = 1, anchorY = 1, bias = 0;
    std::vector<int> values;
};
// A kernel from the cells: every cell other than 0 is a tap. A structuring element stores its taps
// with weight 0, a convolution kernel keeps the weights as entered.
KernelEntry KernelFromCells(std::u16string name, const KernelCells& cells, bool structuringElement);
// The cells that show a kernel: each tap's weight in its cell, 1 for a tap of weight 0.
KernelCells CellsOfKernel(const KernelEntry& kernel);
// A cell's text as a number the way the C library reads a decimal (blanks, sign, digits; else 0).
int CellValue(const std::string& text);
