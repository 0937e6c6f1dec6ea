// BrowseItem.h - one file of the folder browser: its path, thumbnails, cells and state.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "browse/Thumbnail.h"

struct BrowseCell {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    bool Meets(const BrowseCell& o) const {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
    BrowseCell Deflated(int by) const { return {left + by, top + by, right - by, bottom - by}; }
};

constexpr uint32_t kBrowseSelected = 1;
constexpr uint32_t kBrowseLoaded = 2;

struct BrowseItem {
    std::string path;
    std::string target;  // the resolved target of a link, else empty
    ThumbnailPixels large;
    ThumbnailPixels small;
    BrowseCell largeCell;
    BrowseCell smallCell;
    uint32_t flags = 0;
    int64_t writeTime = 0;  // of the image file, taken when the cache was consulted; 0 until then
    int imageWidth = 0;
    int imageHeight = 0;
    int bitCount = 0;
    uint16_t kind = 0;  // bit 1: grey 8-bit image
    int selectionOrder = 0;
    // Cleared when the item leaves the list, so a decode that finishes later is dropped.
    bool listed = true;
    // Taken by the loader worker that decodes the item, so that a pass restarted by scrolling does
    // not decode it a second time; given back when its thumbnails are reset.
    std::atomic<bool> claimed{false};

    const std::string& ImagePath() const { return target.empty() ? path : target; }
    bool IsLink() const { return !target.empty(); }
    bool selected() const { return flags & kBrowseSelected; }
    bool loaded() const { return flags & kBrowseLoaded; }
    void ResetThumbnails() {
        flags &= ~kBrowseLoaded;
        claimed = false;
        bitCount = 0;
        large = {};
        small = {};
    }
    // The file name part of the path.
    std::string Name() const { return path.substr(path.rfind('/') + 1); }
};
