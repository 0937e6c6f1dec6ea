// KernelLibraryEdit.cpp - matching names, sorted places and the grid of cells of a kernel.
#include "imaging/ops/filters/KernelLibraryEdit.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Looks up and places names in a kernel list, and converts between the editor's grid of cells and
// a kernel's taps. Case folding covers only A to Z; lookup and ordering share it, so both treat
// "Disk" and "DISK" as one name. Grid rows count downwards while a tap's dy counts upwards.
char16_t Lower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c;
}

bool SameIgnoringCase(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char16_t x, char16_t y) { return Lower(x) == Lower(y); });
}

bool DictionaryLess(std::u16string_view a, std::u16string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char16_t x, char16_t y) { return Lower(x) < Lower(y); });
}

}  // namespace

int FindKernelByName(const KernelList& list, std::u16string_view name) {
    for (size_t i = 0; i < list.size(); ++i)
        if (SameIgnoringCase(list[i].name, name)) return int(i);
    return -1;
}

// Stops at the first entry that sorts after `name`, so an equal name is passed: "b" in {a, B, c}
// gets place 2.
size_t SortedKernelPlace(const KernelList& list, std::u16string_view name) {
    size_t place = 0;
    while (place < list.size() && !DictionaryLess(name, list[place].name))
        ++place;
    return place;
}

KernelEntry KernelFromCells(std::u16string name, const KernelCells& cells, bool structuringElement) {
    KernelEntry kernel;
    kernel.name = std::move(name);
    kernel.width = cells.width;
    kernel.height = cells.height;
    kernel.anchorX = cells.anchorX;
    kernel.anchorY = cells.anchorY;
    kernel.bias = cells.bias;
    for (int y = 0; y < cells.height; ++y)
        for (int x = 0; x < cells.width; ++x) {
            const size_t at = size_t(y) * size_t(cells.width) + size_t(x);
            // Cells beyond the end of a short `values` count as empty.
            const int value = at < cells.values.size() ? cells.values[at] : 0;
            if (value == 0) continue;
            kernel.taps.push_back(kernel.TapOfCell(x, y));
            // Pushed even when 0, so that weights[t] belongs to taps[t].
            kernel.weights.push_back(structuringElement ? 0 : value);
        }
    return kernel;
}

KernelCells CellsOfKernel(const KernelEntry& kernel) {
    KernelCells cells{kernel.width, kernel.height, kernel.anchorX, kernel.anchorY, kernel.bias, {}};
    cells.values.assign(size_t(kernel.width) * size_t(kernel.height), 0);
    for (size_t t = 0; t < kernel.taps.size(); ++t) {
        const int column = kernel.anchorX + kernel.taps[t].dx;
        const int row = kernel.anchorY - kernel.taps[t].dy;
        // Skipping taps outside the grid keeps the index below in range.
        if (column < 0 || row < 0 || column >= kernel.width || row >= kernel.height) continue;
        const int weight = t < kernel.weights.size() ? kernel.weights[t] : 0;
        // A weight of 0 must show as 1, because KernelFromCells drops cells that are 0.
        cells.values[size_t(row) * size_t(kernel.width) + size_t(column)] = weight == 0 ? 1 : weight;
    }
    return cells;
}

// Text after the digits is ignored: "12ab" gives 12.
int CellValue(const std::string& text) {
    return int(std::strtol(text.c_str(), nullptr, 10));
}
