// SerWriter.h - writing SER sequences from raw frames with their time stamps.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

// Writes SER sequences from raw frames ("YYYY" or a Bayer code, unpadded rows, bottom-up), with
// a trailer of the frames' UTC time stamps. The recording settings decide the sample layout:
// byte order 0 little-endian, 1 big-endian (the header's LittleEndian field is then 1, as the
// reader expects); stretch 1 shifts 9 to 15-bit samples up to fill 16 bits (the header then
// says 16 bits).
//
// The file stays readable however the writing ends: the header is complete from the first frame
// on and its frame count follows the frames on disk at least once a second, so a killed process
// leaves the frames written before its last second. After a failed write Close still finishes
// the file with the frames that were written whole.
struct SerWriterOptions {
    int byteOrder = 1;  // "SerByteOrder"
    int stretch = 1;    // "SerStretch"
    std::string observer;
    std::string instrument;
    std::string telescope;
    uint64_t startTicks = 0;  // local start time in SER ticks; the UTC one is the first frame's
};

class SerWriter {
  public:
    SerWriter() = default;
    SerWriter(const SerWriter&) = delete;
    SerWriter& operator=(const SerWriter&) = delete;
    ~SerWriter();

    // False when the file cannot be created.
    bool Open(const std::string& path, const SerWriterOptions& options);
    // False when the frame's size or kind differs from the first frame's, or the write fails;
    // after a failed write no further frame is taken.
    bool AddFrame(const uint8_t* rawFrame, uint64_t utcTicks);
    // Writes the time stamps and the final header; false when any write failed.
    bool Close();
    int32_t FrameCount() const { return frames_; }

  private:
    bool StartWith(const uint8_t* rawFrame);
    void FillFrame(const uint8_t* rawFrame);
    bool WriteAt(uint64_t offset, const uint8_t* data, size_t size);
    bool UpdateHeader();

    int fd_ = -1;
    SerWriterOptions options_;
    uint8_t header_[178] = {};
    int32_t frames_ = 0;
    int32_t width_ = 0, height_ = 0, depth_ = 0;
    uint32_t code_ = 0;
    bool failed_ = false;
    std::chrono::steady_clock::time_point headerWritten_;
    std::vector<uint64_t> stamps_;
    std::vector<uint8_t> frame_;  // one frame as the file holds it
};
