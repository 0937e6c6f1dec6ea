// The process-wide ST4 guide connection: a camera with its own guide port, else the USB guide adapter.
#pragma once

#include <cstdint>

// connect non-zero opens the connection (kept when one exists), zero closes it; 1, or 0 when none could
// be made.
int32_t GuideConnect(int32_t connect);
// One guide pulse: direction 0..3 for `duration` ms, 4 stops. A camera's result, the adapter's (non-zero
// when sent), 0 without a connection; E_INVALIDARG over a camera, 0 over the adapter, for a direction
// above 4 or a pulse without a duration.
int32_t GuidePulse(uint32_t direction, uint32_t duration);
// 1 while a pulse is active, else 0.
int32_t GuidePulseActive();
