// PanFramePace.h - the simulated camera's least time between frames, set for one test and then put back.
#pragma once

#include <cstdlib>
#include <string>

// The panned scene moves a step each frame, and the live stitcher finds its place only while the frame it
// takes next overlaps the last one placed: at this pace a busy machine that hands it frames seconds apart
// still keeps it in reach.
inline constexpr const char* kPanFrameMilliseconds = "400";

class PanFramePace {
  public:
    explicit PanFramePace(const char* milliseconds) {
        if (const char* was = std::getenv(kVariable)) was_ = was;
        setenv(kVariable, milliseconds, 1);
    }
    ~PanFramePace() {
        if (was_.empty())
            unsetenv(kVariable);
        else
            setenv(kVariable, was_.c_str(), 1);
    }
    PanFramePace(const PanFramePace&) = delete;
    PanFramePace& operator=(const PanFramePace&) = delete;

  private:
    static constexpr const char* kVariable = "ZENVOYCAM_SIM_FRAME_MS";
    std::string was_;
};
