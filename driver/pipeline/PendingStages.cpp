#include "driver/pipeline/FrameStages.h"

// The stages of FrameStages.h that this driver does not carry yet: each leaves the frame as it is,
// so a frame path runs whole without them.

template <typename T>
void FlatFieldCapture(FrameJob<T>&) {}
template <typename T>
void FlatFieldCorrect(FrameJob<T>&) {}
template <typename T>
void DarkFieldCapture(FrameJob<T>&) {}
template <typename T>
void DarkFieldCorrect(FrameJob<T>&) {}
template <typename T>
void FixedPatternCapture(FrameJob<T>&) {}
template <typename T>
void FixedPatternCorrect(FrameJob<T>&) {}

#define INSTANTIATE_PENDING(T)                          \
    template void FlatFieldCapture<T>(FrameJob<T>&);    \
    template void FlatFieldCorrect<T>(FrameJob<T>&);    \
    template void DarkFieldCapture<T>(FrameJob<T>&);    \
    template void DarkFieldCorrect<T>(FrameJob<T>&);    \
    template void FixedPatternCapture<T>(FrameJob<T>&); \
    template void FixedPatternCorrect<T>(FrameJob<T>&);

INSTANTIATE_PENDING(uint8_t)
INSTANTIATE_PENDING(uint16_t)
