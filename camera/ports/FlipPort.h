// FlipPort.h - what the flip group needs of a camera: its left-right and top-bottom mirrors.
#pragma once

#include <optional>

class FlipPort {
  public:
    virtual ~FlipPort() = default;
    // Whether the camera has the mirror to set.
    virtual bool HasMirror(bool horizontal) const = 0;
    // The mirror as the camera has it; nothing when it could not be read.
    virtual std::optional<bool> Mirror(bool horizontal) const = 0;
    // Sets the mirror; false when nothing was sent.
    virtual bool SetMirror(bool horizontal, bool on) = 0;
    // The mirror as read back after the camera reported a change of its mirrors; nothing from cameras
    // that report none.
    virtual std::optional<bool> ReportedMirror(bool) const { return std::nullopt; }
    // Whether the mirrors may have changed when the live video was restarted.
    virtual bool MirrorsFollowRestart() const { return false; }
};
