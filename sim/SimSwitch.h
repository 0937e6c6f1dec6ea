// SimSwitch.h - the simulator as the library options ask for it, and the devices it plugs.
#pragma once

#include <memory>

#include "sim/SimBackend.h"

namespace sim {

// The simulator as the library options ask for it. When the "Simulator" option or ZENVOYCAM_SIM=1
// switched it on, the first call installs the backend and plugs the devices named by
// ZENVOYCAM_SIM_DEVICES (hexadecimal product ids separated by commas, default "14C8": one ZG410 on
// USB3), after the test rows when ZENVOYCAM_SIM_TEST_ROWS asks for them; later calls return the same
// backend. Null while the simulator is off.
std::shared_ptr<SimBackend> SimulatorIfSwitchedOn();

// Plugs one device per product id of a list such as "14C8,1625", cameras with their sensor emulation;
// unknown ids are skipped.
void PlugDevices(SimBackend& backend, const char* productIds);

}  // namespace sim
