// Thumbnail.cpp - thumbnail sizes, the 24-bit resampler and thumbnails from image files.
#include "browse/Thumbnail.h"

#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "browse/ThumbnailBudget.h"
#include "files/PackedDib.h"
#include "files/SerFile.h"
#include "files/fits/FitsFile.h"
#include "platform/picfile/DecodeBudget.h"
#include "platform/picfile/PicFile.h"
#include "platform/picfile/TftContainer.h"

// Turns an image file into a large and a small 24-bit thumbnail. LoadThumbnailSource runs
// LoadWithinBudget on one share of the decode budget, and again on the whole budget if the share
// was the obstacle. Each run picks a reader by extension, notes the image's size and depth, and
// passes the block to MakeThumbnail for each box. There the block is converted to 24-bit if
// needed, fitted by FitThumbnail and scaled by ResampleRgb24. Every stage relies on the same
// padded row length, given by this function.
size_t Rgb24RowBytes(int width) {
    // The bits are rounded up to whole 32-bit units: a width of 5 gives (120 + 31) / 8 = 18, cut
    // to 16 bytes for 15 bytes of pixels.
    return ((size_t(width) * 24 + 31) / 8) & ~size_t(3);
}

ThumbnailSize FitThumbnail(int width, int height, int boxWidth, int boxHeight) {
    ThumbnailSize size{width, height};
    if (width > boxWidth || height > boxHeight) {
        // The relatively wider side meets the box edge and the other follows: 4000 x 3000 in 160 x
        // 160 gives width 160 and height 160 * 3000 / 4000 = 120. The product is taken in 64 bits
        // because it may exceed an int.
        if (double(width) / double(height) > double(boxWidth) / double(boxHeight)) {
            size.width = boxWidth;
            size.height = int(int64_t(boxWidth) * height / width);
        } else {
            size.height = boxHeight;
            size.width = int(int64_t(boxHeight) * width / height);
        }
    }
    // The division can round a thin side to nothing: 1000 x 2 in 100 x 100 gives a height of 0,
    // raised to 1 here.
    size.width = std::max(size.width, 1);
    size.height = std::max(size.height, 1);
    return size;
}

static void ResampleBilinear(uint8_t* out, int ow, int oh, const uint8_t* src, int w, int h) {
    const size_t srcStride = Rgb24RowBytes(w), outStride = Rgb24RowBytes(ow);
    const float sy = float(h) / float(oh), sx = float(w) / float(ow);
    for (int i = 0; i < oh; ++i) {
        const float y = float(i) * sy;
        // Both neighbours are clamped to the last row, so at the edge the blend repeats that row
        // instead of reading past the source. Columns are treated the same way below.
        const int y0 = std::min(int(y), h - 1), y1 = std::min(y0 + 1, h - 1);
        const float fy = y - float(y0);
        uint8_t* row = out + size_t(i) * outStride;
        for (int j = 0; j < ow; ++j) {
            const float x = float(j) * sx;
            const int x0 = std::min(int(x), w - 1), x1 = std::min(x0 + 1, w - 1);
            const float fx = x - float(x0);
            for (int c = 0; c < 3; ++c) {
                auto p = [&](int yy, int xx) {
                    return float(src[size_t(yy) * srcStride + size_t(xx) * 3 + c]);
                };
                const float v = (p(y0, x0) * (1 - fy) + p(y1, x0) * fy) * (1 - fx) +
                                (p(y0, x1) * (1 - fy) + p(y1, x1) * fy) * fx;
                row[j * 3 + c] = uint8_t(std::min(v + 0.5f, 255.0f));
            }
        }
    }
}

// The share of source cell [k, k + 1) that the output interval [a, b) covers, for every k it meets.
struct AreaSpan {
    // The source index that weights[0] belongs to; weights[n] belongs to first + n.
    int first = 0;
    std::vector<double> weights;
};

// Five source cells on two outputs give a scale of 2.5: output 0 starts at cell 0 with weights 1,
// 1, 0.5, and output 1 starts at cell 2 with 0.5, 1, 1. The shared cell is split between them, so
// no source pixel is lost or counted twice.
static std::vector<AreaSpan> AreaSpans(int outCount, int srcCount) {
    std::vector<AreaSpan> spans(static_cast<size_t>(outCount));
    const double scale = double(srcCount) / double(outCount);
    for (int o = 0; o < outCount; ++o) {
        const double a = o * scale, b = std::min((o + 1) * scale, double(srcCount));
        AreaSpan& span = spans[size_t(o)];
        span.first = int(a);
        for (int k = span.first; k < srcCount && k < b; ++k)
            span.weights.push_back(std::min(b, double(k + 1)) - std::max(a, double(k)));
    }
    return spans;
}

static void ResampleArea(uint8_t* out, int ow, int oh, const uint8_t* src, int w, int h) {
    const size_t srcStride = Rgb24RowBytes(w), outStride = Rgb24RowBytes(ow);
    const std::vector<AreaSpan> cols = AreaSpans(ow, w), rows = AreaSpans(oh, h);
    // The source area under one output pixel, which is also what its weights add up to; dividing
    // by it turns the weighted sum into an average.
    const double norm = (double(w) / ow) * (double(h) / oh);
    for (int i = 0; i < oh; ++i) {
        const AreaSpan& ry = rows[size_t(i)];
        for (int j = 0; j < ow; ++j) {
            const AreaSpan& rx = cols[size_t(j)];
            double sum[3] = {0, 0, 0};
            for (size_t a = 0; a < ry.weights.size(); ++a) {
                const uint8_t* line = src + size_t(ry.first + int(a)) * srcStride;
                for (size_t b = 0; b < rx.weights.size(); ++b) {
                    const double weight = ry.weights[a] * rx.weights[b];
                    const uint8_t* px = line + size_t(rx.first + int(b)) * 3;
                    for (int c = 0; c < 3; ++c)
                        sum[c] += px[c] * weight;
                }
            }
            uint8_t* dst = out + size_t(i) * outStride + size_t(j) * 3;
            for (int c = 0; c < 3; ++c)
                dst[c] = uint8_t(std::min(sum[c] / norm + 0.5, 255.0));
        }
    }
}

void ResampleRgb24(uint8_t* out, int outWidth, int outHeight, const uint8_t* pixels, int width, int height) {
    const size_t outStride = Rgb24RowBytes(outWidth);
    // The resamplers write only the pixels, so this is what gives the padding at the end of each
    // row a defined value.
    std::memset(out, 0, outStride * size_t(outHeight));
    // One side may keep its size while the other shrinks, as when 1000 x 1 becomes 100 x 1; that
    // case goes to the bilinear branch too.
    if (outWidth >= width || outHeight >= height)
        ResampleBilinear(out, outWidth, outHeight, pixels, width, height);
    else
        ResampleArea(out, outWidth, outHeight, pixels, width, height);
}

// A positive height means the rows are stored bottom-up, the order the thumbnails use, so such a
// block can be read in place.
static bool IsPlainRgb24(const BitmapInfoHeader& h) {
    return h.biBitCount == 24 && h.biHeight > 0 && h.biCompression == kBiRgb;
}

// The image as a bottom-up 24-bit block, converted when it is anything else (a plain 24-bit image
// needs no copy: null then).
static DibBuffer ThumbnailRgb24(const uint8_t* dib) {
    const BitmapInfoHeader& h = *DibHeader(dib);
    if (IsDeepRgbBitCount(h.biBitCount)) return DibRgb48ToRgb24(dib);
    if (IsDeepGreyBitCount(h.biBitCount)) {
        // Deep grey takes two steps, and the 8-bit block must live until the second has read it. A
        // null from the first step is passed on as null.
        DibBuffer grey = DibGray16ToGray8(dib);
        return grey ? DibToRgb24(grey.get(), DibBlockSize(*DibHeader(grey.get()))) : nullptr;
    }
    return DibToRgb24(dib, DibBlockSize(h));
}

// Whether the image and its 24-bit copy (with a grey step between for deep grey) fit the budget.
static bool ConversionFits(const uint8_t* dib, int width, int height) {
    const BitmapInfoHeader& h = *DibHeader(dib);
    if (IsPlainRgb24(h)) return true;
    const uint64_t copy = uint64_t(Rgb24RowBytes(width)) * uint64_t(height);
    // One byte per pixel against three makes the grey step a third of the copy. For 4000 x 3000
    // the copy is 36,000,000 bytes and the step 12,000,000, both counted on top of the source
    // block.
    const uint64_t step = IsDeepGreyBitCount(h.biBitCount) ? copy / 3 : 0;
    return DibBlockSize(h) + copy + step <= PictureDecodeBudget();
}

ThumbnailPixels MakeThumbnail(const uint8_t* dib, int boxWidth, int boxHeight) {
    ThumbnailPixels thumb;
    if (!dib) return thumb;
    const BitmapInfoHeader& h = *DibHeader(dib);
    const int width = h.biWidth, height = int(DibHeight(h));
    if (width <= 0 || height <= 0 || IsRawFrameDib(h) || !ConversionFits(dib, width, height)) return thumb;
    DibBuffer converted = IsPlainRgb24(h) ? nullptr : ThumbnailRgb24(dib);
    // A null `converted` is normal for a plain 24-bit image; for any other it means the conversion
    // failed.
    if (!converted && !IsPlainRgb24(h)) return thumb;
    const uint8_t* rgb = converted ? converted.get() : dib;
    const ThumbnailSize size = FitThumbnail(width, height, boxWidth, boxHeight);
    try {
        thumb.rows.resize(Rgb24RowBytes(size.width) * size_t(size.height));
    } catch (const std::bad_alloc&) {
        return thumb;
    }
    // The size is set only after the rows are allocated, so a thumbnail that ran out of memory
    // stays 0 x 0 and empty.
    thumb.width = size.width;
    thumb.height = size.height;
    const uint8_t* pixels = DibPixels(rgb);
    // Equal widths mean equal row lengths, so the whole block is copied at once, padding included.
    if (size.width == width && size.height == height)
        std::memcpy(thumb.rows.data(), pixels, thumb.rows.size());
    else
        ResampleRgb24(thumb.rows.data(), size.width, size.height, pixels, width, height);
    return thumb;
}

static bool HasExtension(const std::string& path, const char* ext) {
    // A slash after the last dot means the dot belongs to a folder name: "/a.b/c" has no
    // extension.
    const size_t dot = path.rfind('.');
    return dot != std::string::npos && path.find('/', dot) == std::string::npos &&
           strcasecmp(path.c_str() + dot + 1, ext) == 0;
}

// The thumbnails made within a share of the decode budget, or within the whole budget: the file's bytes
// (which the picture reader holds whole), the picture and its 24-bit copy fit together. `needsMore` tells
// that the share, not the whole budget, was too small.
static ThumbnailSource LoadWithinBudget(const std::string& path, bool astronomy, int largeBox, int smallBox,
                                        bool wholeBudget, bool& needsMore) {
    ThumbnailSource source;
    const uint64_t budget = PictureDecodeBudget();
    // Declared before the buffers below, so it is destroyed after them: the share goes back only
    // once the picture's memory has been released.
    const ThumbnailBudgetHold hold(wholeBudget);
    const ThreadDecodeBudget held(hold.bytes());
    // At most one of these two is set. `own` frees itself, while `picture` must be handed to
    // PicFile_Free before returning.
    DibBuffer own;
    uint8_t* picture = nullptr;
    // SER files are opened only in astronomy mode and the container only outside it; FITS files
    // are opened in both. Whatever matches none of these goes to the picture reader.
    if (astronomy && HasExtension(path, "ser"))
        own = ReadSerFirstFrame(path);
    else if (HasExtension(path, "fit") || HasExtension(path, "fits") || HasExtension(path, "fts"))
        own = ReadFitsImage(path);
    else if (!astronomy && HasExtension(path, "tft"))
        own = ReadTftImage(path);
    else {
        struct stat file {};
        if (stat(path.c_str(), &file) != 0) return source;
        // A file as large as the hold leaves no room for its picture. With a budget of 400 MB and
        // a share of 100 MB, a 150 MB file asks for the second run, while a 500 MB file is given
        // up at once.
        if (uint64_t(file.st_size) >= hold.bytes()) {
            needsMore = uint64_t(file.st_size) < budget;
            return source;
        }
        // The reader may use only what remains of the hold beside the file's own bytes.
        const ThreadDecodeBudget beside(hold.bytes() - uint64_t(file.st_size));
        uint8_t info[picrec::kSize] = {};
        picture = PicFile_Open(path, info);
    }
    // This answer counts only when no image came back; otherwise the conversion check below
    // replaces it.
    needsMore = ThreadDecodeBudget::RefusedForPart();
    const uint8_t* image = own ? own.get() : picture;
    if (!image) return source;
    const BitmapInfoHeader& h = *DibHeader(image);
    source.imageWidth = h.biWidth;
    source.imageHeight = int(DibHeight(h));
    source.bitCount = h.biBitCount;
    if (IsGray8Dib(image)) source.kind |= 2;
    // The size and depth are already stored, so an image too large to convert even with the whole
    // budget still reports them, without thumbnails.
    needsMore = !ConversionFits(image, source.imageWidth, source.imageHeight);
    if (!needsMore) {
        source.large = MakeThumbnail(image, largeBox, largeBox);
        source.small = MakeThumbnail(image, smallBox, smallBox);
    }
    if (picture) PicFile_Free(picture);
    return source;
}

ThumbnailSource LoadThumbnailSource(const std::string& path, bool astronomy, int largeBox, int smallBox) {
    if (path.empty()) return {};
    bool needsMore = false;
    // The first run gives its share back on returning. Asking for the whole budget while still
    // holding a share would wait forever, since that wait ends only when all shares are free.
    ThumbnailSource source = LoadWithinBudget(path, astronomy, largeBox, smallBox, false, needsMore);
    // A picture that its share cannot hold gets the whole budget to itself.
    if (needsMore) source = LoadWithinBudget(path, astronomy, largeBox, smallBox, true, needsMore);
    return source;
}
