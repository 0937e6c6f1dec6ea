// ViewKind.h - the kind of a child frame and of its view: still image, live camera, playback and others.
#pragma once

#include <cstdint>

// The kind of a child frame and of its view, fixed at creation.
enum ViewKind : int32_t {
    StillImage = 0,
    LiveCamera = 1,
    Playback = 2,
    SerVideo = 3,
    StitchResult = 4,
    FocusStackResult = 5,
};

inline bool IsLiveKind(ViewKind kind) {
    return kind == LiveCamera || kind == Playback;
}
