// DisplayCache.h - the converted or pre-scaled copy of a still image that the view draws from.
#pragma once

#include <cstdint>

#include "platform/picfile/DibLayout.h"
#include "view/geometry/ViewGeometry.h"

// The converted or pre-scaled copy of a still image that the view draws from, and the image-pixel
// rectangle (rows counted from the bottom) it was built from. Building it once per zoom or scroll
// step keeps the interpolated resize out of every paint.
class DisplayCache {
  public:
    struct Settings {
        int interp = -1;  // 0: no pre-scaled cache, the drawing stretches the image itself
        uint64_t limit = 0;
    };

    // Makes the cache fit a destination of `width` × `height` for the source rectangle `src` of
    // `image`, by the image's bit count.
    void Refresh(const uint8_t* image, int width, int height, const ViewRect& src, const Settings& settings);
    void Invalidate();

    const uint8_t* Get() const { return cache_.get(); }
    const ViewRect& Source() const { return source_; }
    // An unscaled conversion has the image's own size and is drawn from its source part.
    bool IsUnscaled(const uint8_t* image) const;

    void BuildRgb48(const uint8_t* image, int width, int height, const ViewRect& src,
                    const Settings& settings);
    void BuildRgb24(const uint8_t* image, int width, int height, const ViewRect& src,
                    const Settings& settings);
    void BuildGray16(const uint8_t* image, int width, int height, const ViewRect& src,
                     const Settings& settings);
    void BuildGray8(const uint8_t* image, int width, int height, const ViewRect& src,
                    const Settings& settings);

  private:
    enum class Depth { Deep, Direct };
    void Build(const uint8_t* image, int width, int height, const ViewRect& src, const Settings& settings,
               uint16_t bits, Depth depth);

    DibBuffer cache_;
    ViewRect source_;
};
