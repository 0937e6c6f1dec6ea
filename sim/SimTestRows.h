// Camera rows the simulator adds to the model table on request, for capabilities no shipped model has.
#pragma once

#include <cstdint>

namespace sim {

// A 128 x 100 monochrome ZG410 whose image processor finds the level range and reports it behind each
// frame.
inline constexpr uint16_t kSimLevelRangeMonoPid = 0x7F34;

// A ZG410 without trigger modes whose two resolutions, 128 x 100 and 64 x 50, are still resolutions too.
inline constexpr uint16_t kSimStillsPid = 0x7F35;

// A 128 x 100 ZG410 with four I/O lines (an isolated input, an isolated output and two GPIO lines), a UART
// and an exposure-active output, triggered externally through its input lines; its device class answers the
// I/O control codes and bins 1x1 or 2x2 in the sensor.
inline constexpr uint16_t kSimIoLinesPid = 0x7F36;

// A ZG410 with a focus motor over positions 0 to 1000 (0 to 2000 micrometres) and no lens
// controller; its device class moves the motor.
inline constexpr uint16_t kSimFocusMotorPid = 0x7F37;

// A ZG410 with an interchangeable lens on its mount, driven by the driver's lens controller.
inline constexpr uint16_t kSimLensPid = 0x7F38;
// A 128 x 100 ZG410 that bins or skips, drives a lamp of levels 0 to 100, has an anti-blooming level
// (0 to 40, default 10), a voltage bias (16 to 255, default 100), a CDS level (0 to 5, default 2), lanes
// of 1, 2 or 4, a readout mode, a global reset, an anti-shutter effect and a mechanical shutter; it also
// switches between high and low conversion gain, denoises, and offers the two-gain format HDR12HL of its
// own (HDR factors K 1.50 and B 2000, threshold 1000); its sensor clock overclocks by up to three levels.
inline constexpr uint16_t kSimSensorOptionsPid = 0x7F39;

// A 128 x 100 ZG410 with low noise (on by default), high full-well capacity, a tone-mapping curve and
// the precise frame rate with its bandwidth.
inline constexpr uint16_t kSimLowNoisePid = 0x7F3F;

// Registers the rows once when ZENVOYCAM_SIM_TEST_ROWS is 1; their device class is the ZG410's, with I/O
// lines for the I/O-lines row.
void RegisterSimTestRowsIfAsked();

}  // namespace sim
