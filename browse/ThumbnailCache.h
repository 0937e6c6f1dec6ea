// ThumbnailCache.h - the on-disk cache of browser thumbnails: one file per image path, named by the
// MD5 of the path, valid while it is newer than the image and names the same path.
#pragma once

#include <cstdint>
#include <string>

#include "browse/Thumbnail.h"

// The relative cache name of an image path: the lower-case MD5 of its UTF-16LE code units, the
// first two digits a sub-folder, the other thirty the file name ("ab/0123...").
std::string ThumbnailCachePath(const std::string& path);

// Whether images at this path get cache files: absolute paths on local file systems only (network
// and user-space file systems and removable media mounts are left out).
bool IsCacheableImagePath(const std::string& path);

// Everything one cache file holds.
struct ThumbnailCacheRecord {
    int imageWidth = 0;
    int imageHeight = 0;
    uint32_t bitCount = 0;
    uint16_t kind = 0;  // stored with bit 0 set
    ThumbnailPixels large;
    ThumbnailPixels small;
};

// Last-write time in nanoseconds; false when the file cannot be examined.
bool FileWriteTime(const std::string& path, int64_t& time);

class ThumbnailCache {
  public:
    // `root` ends with a slash; boxes bound the thumbnail sizes a cache file may claim.
    ThumbnailCache(std::string root, int largeBox, int smallBox);

    const std::string& root() const { return root_; }
    // The full cache file name of an image path, or empty when the path gets no cache file.
    std::string CacheFileOf(const std::string& imagePath) const;
    // Reads the entry of an image whose last-write time is `imageTime`. A stale, foreign, short or
    // malformed entry is deleted and false returned.
    bool Read(const std::string& imagePath, int64_t imageTime, ThumbnailCacheRecord& record) const;
    // Writes the entry when both thumbnails exist; errors leave a file the reader will reject.
    void Write(const std::string& imagePath, const ThumbnailCacheRecord& record) const;
    // Checks every file of one sub-folder (chosen by `pick` & 255) and deletes those whose image is gone.
    void PruneFolder(unsigned pick) const;
    // Deletes every file of the 256 sub-folders; the folders stay.
    void Clear() const;

  private:
    std::string root_;
    int largeBox_;
    int smallBox_;
};

// The cache folder of the program: $XDG_CACHE_HOME (else ~/.cache), the application name, "cache/",
// created with owner-only access; empty when it cannot be made.
std::string MakeThumbnailCacheRoot(const std::string& applicationName);
