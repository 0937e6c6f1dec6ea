// CountManual.h - the categories of manual counting with their marks, the marks' shares and reach,
// and the counts as tab-separated text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct ManualMark {
    int32_t x = 0;  // image pixels, origin at the top-left pixel as displayed
    int32_t y = 0;
};

// One category of manual counting; a mark's sequence number is its place in `marks` plus 1.
struct CountManualCategory {
    std::u16string name;
    uint32_t colour = 0;  // 0x00BBGGRR
    uint8_t size = 0;     // marker size level, 1 to 7
    uint8_t shape = 0;    // 0 square, 1 circle, 2 to 5 triangles (apex up, down, right, left), 6 diamond
    std::vector<ManualMark> marks;
};

// The definitions of the categories the last manual counting dialog held, without marks: they seed a
// view that has none.
std::vector<CountManualCategory>& LastManualCountCategories();

size_t ManualMarkTotal(const std::vector<CountManualCategory>& categories);
// "25.00%" of the marks of all categories; empty when there are no marks at all.
std::string ManualShareText(size_t count, size_t total);
// The category's name, or the localised "no name" when it has none.
std::string ManualCategoryName(const CountManualCategory& category);

// The erase reach of a marker size level in device pixels: at least level 2, at most level 7.
int ManualEraseReach(int size, int dpi);
// Removes, per category, the earliest placed mark whose display point (`display`) lies within the
// reach of `click`; whether any mark went.
bool EraseManualMarks(std::vector<CountManualCategory>& categories, int32_t clickX, int32_t clickY, int dpi,
                      const std::function<void(const ManualMark&, int32_t*, int32_t*)>& display);

// Header, one line per category and, when there are marks and two or more categories, the total
// line, which ends without a line end; fields separated by TAB, lines by CR LF.
std::string ManualCountText(const std::vector<CountManualCategory>& categories);
