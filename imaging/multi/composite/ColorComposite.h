// ColorComposite.h - grey channels dyed, shifted, levelled and added into one colour image.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/picfile/DibLayout.h"

// Brightness, contrast and gamma, 0..100 each; 50 changes nothing.
struct CompositeLevels {
    int brightness = 50;
    int contrast = 50;
    int gamma = 50;
    bool Neutral() const { return brightness == 50 && contrast == 50 && gamma == 50; }
};

// The camera's exposure when a live channel was captured.
struct CompositeExposure {
    int32_t autoExposure = 0;
    int32_t exposureTime = 0;  // microseconds
    int32_t gain = 0;
};

// One channel of the composite. The image belongs to the window it came from; a live channel owns
// the frame it captured, and a placeholder waits for one.
struct CompositeChannel {
    std::string name;
    const uint8_t* image = nullptr;
    std::shared_ptr<const std::vector<uint8_t>> captured;
    bool placeholder = false;
    CompositeExposure exposure;
    CompositeLevels levels;
    bool inList = false;
    uint32_t colour = 0xFFFFFF;  // red in the lowest byte, then green, then blue
    int offsetX = 0;             // + moves the channel right
    int offsetY = 0;             // + moves the channel up on screen
    bool background = false;
    bool enabled = true;
    double resolution = 0;
    std::string dyeName;
    // Automatic exposure with no time and gain, or manual with both.
    bool HasExposureSettings() const {
        return exposure.autoExposure ? exposure.exposureTime == 0 && exposure.gain == 0
                                     : exposure.exposureTime != 0 && exposure.gain != 0;
    }
    // A live placeholder with the settings of a channel to come; levels neutral, listed and shown.
    static CompositeChannel Placeholder(uint32_t colour);
};

// One image offered to the composite: its path (the channel's name is its last component), the image
// and its resolution.
struct CompositeSourceEntry {
    std::string path;
    const uint8_t* image;
    double resolution;
};

class ColorComposite {
  public:
    // Channels from the entries: the first fixes size and depth; later ones join with the same
    // size, and with the same bit count when either is deep colour (8-bit grey and 24-bit mix). The
    // result is allocated when a channel exists. Entries with an empty path are skipped.
    void OpenForImages(const std::vector<CompositeSourceEntry>& entries);
    // A live composite of 8-bit channels of the camera's displayed size, with no channel yet.
    void OpenForLive(int width, int height);
    // The latest live frame (24-bit), which the first placeholder shows; null: none yet.
    void SetLiveFrame(const uint8_t* frame) { liveFrame_ = frame; }
    // The first placeholder, or null.
    CompositeChannel* FirstPlaceholder();
    // The result anew from the listed, enabled channels, then the global levels.
    void Compose();
    // Best Fit of the whole composite: levels from the unlevelled composition, then composed with them.
    void BestFitAll();
    // Best Fit of one channel's image into its levels.
    void BestFitChannel(CompositeChannel& channel) const;

    std::vector<CompositeChannel>& channels() { return channels_; }
    CompositeLevels& levels() { return levels_; }
    int& offsetX() { return offsetX_; }
    int& offsetY() { return offsetY_; }
    const uint8_t* result() const { return result_.get(); }
    int bitsPerChannel() const { return bitsPerChannel_; }
    // The resolution of the first channel of the latest composition.
    double resolution() const { return resolution_; }

  private:
    void BlendChannel(const CompositeChannel& channel, const uint8_t* image);

    std::vector<CompositeChannel> channels_;
    DibBuffer result_;
    int width_ = 0;
    int height_ = 0;
    int bitsPerChannel_ = 8;
    CompositeLevels levels_;
    int offsetX_ = 0;
    int offsetY_ = 0;
    bool autoLevelsPending_ = false;
    double resolution_ = 0;
    const uint8_t* liveFrame_ = nullptr;
};

// Changes an image in place through the level tables of a composite of `bitsPerChannel` bits (8:
// 8-bit grey or 24-bit images; deeper: three 16-bit samples, clamped to the significant bits first).
// False for an 8-bit path image of another depth, which stays unchanged.
bool ApplyCompositeLevels(uint8_t* image, int bitsPerChannel, const CompositeLevels& levels);
// Whether an image can be a composite channel: an 8-bit identity grey image, 24-bit or deep colour.
bool IsCompositeSourceImage(const uint8_t* image);
// Multiplies rows of 8-bit (24-bit pixels) or deeper samples (48-bit pixels, at most 2^bits - 1) by a
// colour (0x00BBGGRR) in place; white changes nothing.
void TintImage(uint8_t* rows, int width, int height, int bitsPerSample, uint32_t colour);
// The levels that stretch the image's luminance range without its darkest and brightest 1 %.
CompositeLevels ComputeBestFitLevels(const uint8_t* image);
// The 256-bin luminance histogram (deep samples reduced to 8 bits); false, all 0, for a null image
// or an unsupported depth.
bool ComputeLuminanceHistogram(const uint8_t* image, uint32_t (&counts)[256]);
