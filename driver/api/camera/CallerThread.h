// CallerThread.h - refuses Stop and Close on a streaming camera's own threads.
#pragma once

#include "driver/core/HResult.h"
#include "driver/include/zenvoycam.h"

// RPC_E_WRONG_THREAD when called on one of the camera's own threads while it streams, else S_OK: Stop and
// Close are refused there, as they would free what the calling thread still uses.
HRESULT CallerThreadCheck(ICam* handle);
