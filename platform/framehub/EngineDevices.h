// EngineDevices.h - the engine's own simulated devices of the fbs, his and sam families.
#pragma once

// Devices the capture engine drives itself, grouped in three families that each number their
// properties their own way. Here they are simulated: each keeps a property table (value, range,
// default), renders a grey scene with a moving mark through its exposure, gain and white-balance
// gains, and runs its automatic exposure and white balance on every frame it renders.
// They are listed only when the environment variable FRAMEHUB_SIM_ENGINE_DEVICES is set to 1, after the
// driver's and the network library's cameras, so nothing else the engine lists changes without it.
// A his device of version 60 with a motorised zoom lens joins them when ZENVOYCAM_SIM_TEST_ROWS is 1 too.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/framehub/VideoProcAmp.h"

// The family numbers a live source carries (kind 3).
enum EngineFamily : int { kEngineFbs = 1, kEngineHis = 2, kEngineSam = 3 };

// A frame size a device offers.
struct EngineSize {
    int width, height;
    bool operator==(const EngineSize&) const = default;
};

// What a device does to a rendered frame: the region it cuts out (width 0: none), its mirrors (bit 0
// left-right, bit 1 top-bottom), the negative and grey video.
struct EngineFrameShape {
    int32_t roiX = 0, roiY = 0, roiWidth = 0, roiHeight = 0;
    uint32_t flip = 0;
    bool negative = false;
    bool grey = false;
};

// Applies `shape` to a rendered 24-bit frame of `full` size (rows padded to 4 bytes) in place; the size of
// the result.
EngineSize ShapeEngineFrame(std::vector<uint8_t>& buffer, EngineSize full, const EngineFrameShape& shape);

class EngineDevice final : public IVideoProcAmp {
  public:
    // The first and default video size.
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;

    // hisVersion: the his family's version (property 20); ignored for the other families.
    EngineDevice(std::u16string id, std::u16string name, int family, int hisVersion);

    const std::u16string& Id() const { return id_; }
    const std::u16string& Name() const { return name_; }
    int Family() const { return family_; }

    // HRESULTs: E_INVALIDARG for a property the family lacks, a read-only one or a value out of range.
    int32_t Get(int32_t property, int32_t* value) const;
    int32_t Put(int32_t property, int32_t value);
    int32_t Range(int32_t property, int32_t* minimum, int32_t* maximum, int32_t* defaultValue) const;
    // The device's property numbers in ascending order, and whether one can only be read.
    std::vector<int32_t> PropertyIds() const;
    bool ReadOnly(int32_t property) const;

    // The video sizes the device offers, the first its default; the still sizes of its own (empty when a
    // still takes the video size).
    const std::vector<EngineSize>& VideoSizes() const { return videoSizes_; }
    const std::vector<EngineSize>& StillSizes() const { return stillSizes_; }
    EngineSize VideoSize() const;
    // The still size chosen, or the video size without still sizes of its own.
    EngineSize StillSize() const;
    // Chooses one of the offered sizes; false for a size the device does not offer.
    bool PutVideoSize(EngineSize size);
    bool PutStillSize(EngineSize size);

    // The stream formats the device offers by their four-character codes (0 uncompressed RGB, first and
    // default): a sam device also streams MJPG and YUY2, the others RGB alone. PutCodec takes one of them.
    const std::vector<uint32_t>& Codecs() const { return codecs_; }
    uint32_t Codec() const;
    bool PutCodec(uint32_t fourcc);

    // The region of interest of the video frames; all four zero for the whole frame. E_INVALIDARG for an
    // empty region or one that leaves the video frame; a new video size returns to the whole frame.
    int32_t PutRoi(int32_t x, int32_t y, int32_t width, int32_t height);
    // The region the frames show: the whole video frame without a region of interest.
    void GetRoi(int32_t* x, int32_t* y, int32_t* width, int32_t* height) const;
    // Mirrors of the frames, bit 0 left-right and bit 1 top-bottom; only the bits in `mask` change. The
    // family's mirror properties read and write the same bits.
    void PutFlip(uint32_t bits, uint32_t mask);
    uint32_t Flip() const;
    // The negative turns every sample v into 255 - v.
    void PutNegative(bool on);
    bool Negative() const;
    // Grey video gives every pixel its luminance in all three channels.
    void PutGrey(bool on);
    bool Grey() const;

    // Renders the next frame at the video size (24-bit BGR, top row first, rows padded to 4 bytes) after
    // running the automatic exposure and white balance once, then cuts out the region of interest and
    // applies the mirrors, the negative and grey video; `size` is the size of what was delivered. Returns the
    // camera event bits the engine reports for it: 0x1 when a sam device's automatic white balance changed
    // its gains, 0x20 when a sam device's mirrors changed, 0x10 and 0x400 after its capture or record button
    // was pressed.
    uint32_t Render(std::vector<uint8_t>& buffer, uint32_t frameNumber, EngineSize* size);
    // The capture and record buttons on the device's body (any thread).
    void PressCaptureButton() { pendingEvents_.fetch_or(0x10); }
    void PressRecordButton() { pendingEvents_.fetch_or(0x400); }

    // The gain of a his device (0..100) lives in its video amplifier.
    int32_t getRange_Gain(int32_t* minimum, int32_t* maximum, int32_t* step, int32_t* defaultValue,
                          int32_t* flags) override;
    int32_t get_Gain(int32_t* value, int32_t* flags) override;
    int32_t put_Gain(int32_t value, int32_t flags) override;
    int32_t getRange_WhiteBalance(int32_t*, int32_t*, int32_t*, int32_t*, int32_t*) override;
    int32_t get_WhiteBalance(int32_t*, int32_t*) override;
    int32_t put_WhiteBalance(int32_t, int32_t) override;
    // The picture controls of the his (before version 10) and sam families live in the amplifier.
    int32_t getRange_Property(int32_t property, int32_t* minimum, int32_t* maximum, int32_t* step,
                              int32_t* defaultValue, int32_t* flags) override;
    int32_t get_Property(int32_t property, int32_t* value, int32_t* flags) override;
    int32_t put_Property(int32_t property, int32_t value, int32_t flags) override;

  private:
    struct Property {
        int32_t value, minimum, maximum, defaultValue;
        bool readOnly = false;
    };
    void Define(int32_t property, int32_t minimum, int32_t maximum, int32_t defaultValue);
    // The lens properties of the his devices from version 80.
    void DefineLens();
    bool InRange(int32_t property, const Property& p, int32_t value) const;
    // The mirror bit a property of this family stands for, or 0.
    uint32_t MirrorBit(int32_t property) const;
    // Sets the mirror bits under `mask` (lock held), noting the change for a sam device's flip event.
    void SetMirrors(uint32_t bits, uint32_t mask);
    int32_t& At(int32_t property) { return table_.at(property).value; }
    // Channel factors of the white-balance gains (red, green, blue; 1 at the neutral gains).
    void WhiteBalanceFactors(double factor[3]) const;
    double Brightness() const;
    // The event bits of what the automatics changed.
    uint32_t RunAutomatics();
    // A sam device's level range: counts the shaped frame's blue, green and red for the next automatic
    // level, then stretches each channel's low to high level onto the full range.
    void ApplySamLevels(std::vector<uint8_t>& buffer, EngineSize size);
    // Sets the sam level range from the last frame's counts (0.5 % clipped at either end).
    void AutoSamLevels();

    std::u16string id_, name_;
    int family_;
    int hisVersion_;
    mutable std::mutex lock_;
    std::map<int32_t, Property> table_;
    std::map<int32_t, Property> amplifier_;
    int32_t hisGain_ = 0;
    bool wbOnceDone_ = false;
    std::vector<EngineSize> videoSizes_, stillSizes_;
    std::vector<uint32_t> codecs_{0};
    uint32_t codec_ = 0;
    EngineSize videoSize_{kWidth, kHeight}, stillSize_{kWidth, kHeight};
    // The region of interest (width 0: the whole frame), the mirror bits and the negative.
    int32_t roiX_ = 0, roiY_ = 0, roiWidth_ = 0, roiHeight_ = 0;
    uint32_t flip_ = 0;
    bool negative_ = false;
    bool grey_ = false;
    // ZENVOYCAM_SIM_SCENE=even when the device was made: an evenly lit surface whose light falls off
    // towards the corners, without the mark, for flat-field calibration.
    bool evenScene_ = false;
    // Event bits for the next frame: the body's buttons, a sam device's changed mirrors.
    std::atomic<uint32_t> pendingEvents_{0};
    // Blue, green and red counts of the last frame before its level stretch.
    uint32_t lastCounts_[3][256] = {};
};

// The simulated devices, created at the first call and kept for the process, so their properties
// outlive a live frame the way a real device's do; empty unless FRAMEHUB_SIM_ENGINE_DEVICES is 1.
std::vector<std::shared_ptr<EngineDevice>> SimulatedEngineDevices();
// The simulated device of an id, or null.
std::shared_ptr<EngineDevice> FindEngineDevice(const std::u16string& id);
// Puts every simulated device back to its defaults.
void ResetSimulatedEngineDevices();
