// LiveFramePace.h - the simulated camera's least time between frames, set for one test and then put back.
#pragma once

#include <cstdlib>
#include <string>

// The panned scene moves a step each frame, and the live stitcher finds its place only while the frame it
// takes next overlaps the last one placed: at this pace a busy machine that hands it frames seconds apart
// still keeps it in reach.
inline constexpr const char* kPanFrameMilliseconds = "400";

// For tests that stream for long while waiting on the window rather than on frames, and take only a few
// frames at a time: every frame costs its demosaic, copies and drawing under the sanitizers, so half the
// usual trickle halves what the stream costs them.
inline constexpr const char* kSparseFrameMilliseconds = "400";

class LiveFramePace {
  public:
    explicit LiveFramePace(const char* milliseconds) {
        if (const char* was = std::getenv(kVariable)) was_ = was;
        setenv(kVariable, milliseconds, 1);
    }
    ~LiveFramePace() {
        if (was_.empty())
            unsetenv(kVariable);
        else
            setenv(kVariable, was_.c_str(), 1);
    }
    LiveFramePace(const LiveFramePace&) = delete;
    LiveFramePace& operator=(const LiveFramePace&) = delete;

  private:
    static constexpr const char* kVariable = "ZENVOYCAM_SIM_FRAME_MS";
    std::string was_;
};
