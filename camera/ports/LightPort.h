// LightPort.h - what the light-source group needs of a camera: the level of the lamp built into it.
#pragma once

#include <cstdint>
#include <optional>

class LightPort {
  public:
    struct Range {
        int32_t minimum, maximum;
    };
    // How the lamp's level is followed besides the group's own changes.
    enum class Follow : uint8_t {
        kRefresh,  // read again when the pane reads every value again (a preset was loaded)
        kPoll,     // read every second while the group is open: the lamp may be turned at the device
        kNotices,  // the camera reports its changes; held while the user drags, read back at the release
    };

    virtual ~LightPort() = default;
    // The lamp's range; nothing when the camera has no lamp to set.
    virtual std::optional<Range> LightRange() const = 0;
    virtual std::optional<int32_t> Light() const = 0;
    virtual void SetLight(int32_t level) = 0;
    virtual Follow LightFollow() const = 0;
    // The level read back once the user let go of the slider, for cameras that report their changes.
    virtual std::optional<int32_t> LightAfterDrag() const { return std::nullopt; }
};
