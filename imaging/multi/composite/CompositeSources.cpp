// CompositeSources.cpp - reordering and removing the composite's images in a copy of its channels.
#include "imaging/multi/composite/CompositeSources.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace {

constexpr size_t kFewestSourceImages = 2;
constexpr uint32_t kSourceWhite = 0xFFFFFF;

}  // namespace

// The other edits call this before they index channels_, so it is also their range check: one row
// outside the list refuses the whole edit.
bool CompositeSourceEdit::CanEdit(const std::vector<size_t>& selected) const {
    return channels_.size() >= kFewestSourceImages && !selected.empty() &&
           std::all_of(selected.begin(), selected.end(),
                       [this](size_t row) { return row < channels_.size(); });
}

bool CompositeSourceEdit::MoveUp(std::vector<size_t>& selected) {
    if (!CanEdit(selected) || std::find(selected.begin(), selected.end(), 0) != selected.end()) return false;
    // Going upwards in the list keeps a block together. With A B C D and rows 1 and 2, the swaps
    // give B A C D, then B C A D; in the other order C would be swapped past B first.
    std::sort(selected.begin(), selected.end());
    for (size_t& row : selected) {
        std::swap(channels_[row], channels_[row - 1]);
        --row;
    }
    return true;
}

bool CompositeSourceEdit::MoveDown(std::vector<size_t>& selected) {
    // Wraps to the largest size_t when there are no channels; CanEdit is tested first and refuses
    // then, so the value is not used.
    const size_t last = channels_.size() - 1;
    if (!CanEdit(selected) || std::find(selected.begin(), selected.end(), last) != selected.end())
        return false;
    // Lowest row first, the mirror of MoveUp: rows 0 and 1 of A B C give A C B, then C A B.
    std::sort(selected.begin(), selected.end(), std::greater<>());
    for (size_t& row : selected) {
        std::swap(channels_[row], channels_[row + 1]);
        ++row;
    }
    // Hands the rows back ascending, as the callers' selections are.
    std::sort(selected.begin(), selected.end());
    return true;
}

bool CompositeSourceEdit::Remove(const std::vector<size_t>& selected) {
    if (!CanEdit(selected)) return false;
    std::vector<size_t> rows = selected;
    // Erasing from the end keeps the smaller indexes valid. A row named twice must go only once,
    // since a second erase would hit the image that moved into its place.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (size_t row : rows)
        channels_.erase(channels_.begin() + std::ptrdiff_t(row));
    return true;
}

bool SameCompositeSources(const std::vector<CompositeChannel>& channels,
                          const std::vector<CompositeChannel>& edited) {
    // The form with both ends also compares the lengths. Only the images count: channels that
    // differ in levels, colour or shift are still the same sources.
    return std::equal(
        channels.begin(), channels.end(), edited.begin(), edited.end(),
        [](const CompositeChannel& a, const CompositeChannel& b) { return a.image == b.image; });
}

void ResetCompositeSourceChannels(std::vector<CompositeChannel>& channels) {
    // Image and name are left alone, so the channel still shows the same picture.
    for (CompositeChannel& c : channels) {
        c.levels = {};
        c.inList = false;
        c.colour = kSourceWhite;
        c.offsetX = c.offsetY = 0;
        c.background = false;
        c.enabled = true;
    }
}
