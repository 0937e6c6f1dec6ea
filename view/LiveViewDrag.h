// LiveViewDrag.h - the drag format that names a live view of this process for a capture on drop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A live view dragged out of its frame travels under this format. The payload names the view by its
// id, never by a window, and carries a token known only to this process, so a drop from another
// program or another instance is refused.
constexpr char kLiveViewDragFormat[] = "application/x-vireon-live-view";

// Token (8 bytes), view id (8 bytes) and the still flag (4 bytes).
std::vector<uint8_t> MakeLiveViewDragPayload(uint64_t viewId, bool still);
// The view id and still flag of a payload made by this process; false for anything else.
bool ReadLiveViewDragPayload(const uint8_t* data, size_t length, uint64_t* viewId, bool* still);
