// SerFile.h - reading SER image sequences frame by frame, and deleting a frame.
#pragma once

#include <cstdint>
#include <string>

#include "platform/picfile/DibLayout.h"

// SER image sequences ("LUCAM-RECORDER"): a 178-byte header, frames top row first, then an
// optional trailer of one 8-byte UTC time stamp per frame.

inline constexpr size_t kSerHeaderSize = 178;

struct SerHeader {
    uint8_t bytes[kSerHeaderSize] = {};

    int32_t Field(size_t offset) const;
    void SetField(size_t offset, int32_t value);
    int32_t ColorId() const { return Field(18); }
    int32_t LittleEndian() const { return Field(22); }
    int32_t Width() const { return Field(26); }
    int32_t Height() const { return Field(30); }
    int32_t Depth() const { return Field(34); }
    int32_t FrameCount() const { return Field(38); }
    uint64_t FrameBytes() const;
};

// Frame selectors of SerFile::ReadFrame besides a complemented index (~n reads frame n).
inline constexpr int32_t kSerFirstFrame = 0;
inline constexpr int32_t kSerNextFrame = 1;
inline constexpr int32_t kSerPreviousFrame = INT32_MIN;

class SerFile {
  public:
    SerFile() = default;
    SerFile(const SerFile&) = delete;
    SerFile& operator=(const SerFile&) = delete;
    ~SerFile();

    // 0 opened; -1 the file cannot be opened or is no regular file; -2 bad header or too short; -3 a colour
    // layout or depth this reader does not take. The file is opened read-only.
    int Open(const std::string& path);
    void Close();

    // A new 24-bit picture (or 3 x depth bits above 8) of the selected frame; null on failure.
    // The current index follows the selector even when the read then fails.
    DibBuffer ReadFrame(int32_t selector);

    // Removes the current frame and its time stamp by writing a new file beside the old one and
    // renaming it into place. False with the file untouched on any failure, and for the only frame.
    bool DeleteCurrentFrame();

    int32_t CurrentIndex() const { return index_; }
    int32_t FrameCount() const { return header_.FrameCount(); }
    const SerHeader& Header() const { return header_; }

  private:
    std::string path_;
    int fd_ = -1;
    SerHeader header_;
    int32_t index_ = 0;
};

// The first frame of a SER file, for previews and thumbnails; null when it does not open.
DibBuffer ReadSerFirstFrame(const std::string& path);

// SER time stamps count 100-nanosecond ticks since 0001-01-01 00:00:00 UTC.
uint64_t SerTicksFromUnixMicroseconds(int64_t microseconds);
