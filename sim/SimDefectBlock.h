// SimDefectBlock.h - the factory defect block of a simulated camera.
#pragma once

#include <cstdint>
#include <vector>

// The factory block a simulated camera keeps at the start of its memory window: its defective pixels for
// every resolution slot of its model (bzip2-compressed tables), then a valid serial number.
namespace sim {

std::vector<uint8_t> SimDefectBlock(uint16_t productId, uint32_t sensorWidth, uint32_t sensorHeight);

}  // namespace sim
