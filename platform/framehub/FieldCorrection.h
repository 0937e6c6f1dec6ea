// FieldCorrection.h - the engine's dark-field and flat-field correction of a live source's frames.
#pragma once

// The engine corrects the frames of the sources it reads itself (network cameras and its own devices):
// a dark field averaged from frames taken with the lens covered is subtracted, and a flat field
// averaged from frames of an evenly lit, empty field divides each pixel by its share of the field's
// mean, so the picture is evenly bright. Frames are averaged on the thread that delivers them; the
// program reads the state and switches the correction from its own thread.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

// One averaged field of 24-bit BGR frames and whether it is applied.
class FieldTable {
  public:
    // Averages the next `frames` frames (1..255) into a new field; false for another count.
    bool Start(int frames);
    // Takes a frame while averaging; a frame of another size than the first starts the averaging anew.
    // True when the frame completed the field.
    bool Feed(const uint8_t* bgr, int width, int height, int stride);
    bool Has() const;
    bool Enabled() const;
    // Switches the correction; on only when a field is present.
    bool Enable(bool on);
    // The state word: bits 0..7 0 no field, 1 on, 2 present and off; bits 8..15 the frames averaged so
    // far and bits 16..23 the frames asked for, while averaging.
    int32_t Status() const;
    // The averaged field, rounded to bytes, as 24-bit BGR rows (top row first, rows padded to 4 bytes);
    // false without a field.
    bool Field(std::vector<uint8_t>* bgr, int* width, int* height) const;
    // Replaces the field with one read from a file; it starts switched off.
    void SetField(const std::vector<uint8_t>& bgr, int width, int height);

    // Dark field: subtracts the field from a frame of its size.
    void Subtract(uint8_t* bgr, int width, int height, int stride) const;
    // Flat field: scales each sample by the channel's mean over the field's sample there.
    void Flatten(uint8_t* bgr, int width, int height, int stride) const;

  private:
    bool Fits(int width, int height) const { return width == width_ && height == height_ && !field_.empty(); }

    mutable std::mutex lock_;
    std::vector<float> field_;  // width x height x 3, BGR
    int width_ = 0, height_ = 0;
    float mean_[3] = {0, 0, 0};
    bool enabled_ = false;
    std::vector<uint32_t> sum_;
    int sumWidth_ = 0, sumHeight_ = 0;
    int wanted_ = 0, taken_ = 0;
};

// The two fields of a source, applied in order: dark first, then flat, as a flat field is taken
// through the dark correction.
class FieldCorrection {
  public:
    FieldTable& Dark() { return dark_; }
    FieldTable& Flat() { return flat_; }
    // The event bit the engine reports when a flat field was completed.
    static constexpr uint32_t kFlatReady = 0x2;
    // Feeds the fields being averaged and corrects the frame in place; kFlatReady when the frame
    // completed the flat field, else 0.
    uint32_t Process(uint8_t* bgr, int width, int height, int stride);
    // The frames the next flat field started by a device property averages.
    void SetFlatFrames(int frames) { flatFrames_ = frames; }
    int FlatFrames() const { return flatFrames_; }

  private:
    FieldTable dark_, flat_;
    std::atomic<int> flatFrames_{1};
};

// Reads and writes a field as a 24-bit bitmap file; false when the file cannot be read or written or
// holds no 24-bit picture.
bool ReadFieldFile(const std::string& path, std::vector<uint8_t>* bgr, int* width, int* height);
bool WriteFieldFile(const std::string& path, const std::vector<uint8_t>& bgr, int width, int height);
