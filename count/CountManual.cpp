// CountManual.cpp - the categories of manual counting: shares, erasing by reach and the counts as text.
#include "count/CountManual.h"

#include <algorithm>
#include <cstdio>

#include "platform/lingo/Lingo.h"
#include "platform/lingo/Utf.h"

namespace {

// Marker levels whose reach bounds the erase reach, and the DPI the levels are given at.
constexpr int kSmallestEraseLevel = 2;
constexpr int kLargestEraseLevel = 7;
constexpr int kEraseBaseDpi = 96;
constexpr double kManualSharePercent = 100.0;

}  // namespace

// One list for the whole process, handed out by reference so that callers replace its contents in
// place.
std::vector<CountManualCategory>& LastManualCountCategories() {
    static std::vector<CountManualCategory> last;
    return last;
}

size_t ManualMarkTotal(const std::vector<CountManualCategory>& categories) {
    size_t total = 0;
    for (const CountManualCategory& category : categories)
        total += category.marks.size();
    return total;
}

std::string ManualShareText(size_t count, size_t total) {
    // Without marks there is no share to state, and the division below would have a zero divisor.
    if (total == 0) return {};
    char text[32];
    // One mark of three gives "33.33%". Each share is rounded on its own, so three such shares add
    // up to 99.99.
    std::snprintf(text, sizeof text, "%.2f%%", double(count) * kManualSharePercent / double(total));
    return text;
}

std::string ManualCategoryName(const CountManualCategory& category) {
    return category.name.empty() ? lingo_string_utf8("ids_noname") : Utf16ToUtf8(category.name);
}

// Scales the clamped level from 96 DPI, rounding to nearest by adding half the divisor: level 3 at
// 144 DPI is (432 + 48) / 96 = 5. Level 1 reaches as far as level 2.
int ManualEraseReach(int size, int dpi) {
    return int(
        (int64_t(std::clamp(size, kSmallestEraseLevel, kLargestEraseLevel)) * dpi + kEraseBaseDpi / 2) /
        kEraseBaseDpi);
}

// A click can remove one mark from each of several categories where their marks overlap. Distances
// are measured after `display` has mapped the mark, so the click must be in the same coordinates
// as its output.
bool EraseManualMarks(std::vector<CountManualCategory>& categories, int32_t clickX, int32_t clickY, int dpi,
                      const std::function<void(const ManualMark&, int32_t*, int32_t*)>& display) {
    bool erased = false;
    for (CountManualCategory& category : categories) {
        const int64_t reach = ManualEraseReach(category.size, dpi);
        for (auto mark = category.marks.begin(); mark != category.marks.end(); ++mark) {
            int32_t x = 0;
            int32_t y = 0;
            display(*mark, &x, &y);
            const int64_t dx = int64_t(x) - clickX;
            const int64_t dy = int64_t(y) - clickY;
            // Far points are out of reach before their squares could overflow.
            if (dx > reach || dx < -reach || dy > reach || dy < -reach) continue;
            if (dx * dx + dy * dy <= reach * reach) {
                // Erasing invalidates the iterator, so the loop must end here. Later marks move
                // down one place, and their sequence numbers drop by one.
                category.marks.erase(mark);
                erased = true;
                break;
            }
        }
    }
    return erased;
}

std::string ManualCountText(const std::vector<CountManualCategory>& categories) {
    const size_t total = ManualMarkTotal(categories);
    std::string text = lingo_string_utf8("ids_type") + "\t" + lingo_string_utf8("ids_count") + "\t" +
                       lingo_string_utf8("ids_perct") + "\r\n";
    // When no category has marks, the share field stays empty but its TAB is still written, so the
    // columns line up.
    for (const CountManualCategory& category : categories)
        text += ManualCategoryName(category) + "\t" + std::to_string(category.marks.size()) + "\t" +
                ManualShareText(category.marks.size(), total) + "\r\n";
    // The total's share is fixed text, since the rounded shares above need not add up to exactly
    // 100.
    if (total > 0 && categories.size() >= 2)
        text += lingo_string_utf8("ids_total") + "\t" + std::to_string(total) + "\t100%";
    return text;
}
