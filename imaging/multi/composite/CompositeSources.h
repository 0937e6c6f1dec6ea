// CompositeSources.h - the "Source Images" edits of the composite's images: their order and which stay.
#pragma once

#include <cstddef>
#include <vector>

#include "imaging/multi/composite/ColorComposite.h"

// A copy of the composite's channels that the "Source Images" dialog reorders and thins out. Every edit
// needs at least two images and a selection (row indexes, ascending); a refused edit changes nothing.
class CompositeSourceEdit {
  public:
    explicit CompositeSourceEdit(std::vector<CompositeChannel> channels) : channels_(std::move(channels)) {}

    const std::vector<CompositeChannel>& channels() const { return channels_; }
    bool CanEdit(const std::vector<size_t>& selected) const;
    // Each selected image, first to last, swaps with the one above it; refused when the first row is
    // selected. `selected` then names the moved rows.
    bool MoveUp(std::vector<size_t>& selected);
    // Each selected image, last to first, swaps with the one below it; refused when the last row is selected.
    bool MoveDown(std::vector<size_t>& selected);
    // Drops the selected images.
    bool Remove(const std::vector<size_t>& selected);

  private:
    std::vector<CompositeChannel> channels_;
};

// Whether `edited` holds the same images as `channels` in the same order.
bool SameCompositeSources(const std::vector<CompositeChannel>& channels,
                          const std::vector<CompositeChannel>& edited);

// What every channel starts from after the images changed: neutral levels, out of the list, white, not
// shifted, not the background, switched on.
void ResetCompositeSourceChannels(std::vector<CompositeChannel>& channels);
