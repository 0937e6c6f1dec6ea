// CSonyCmos.h - the device base the two CMOS camera classes share.
#pragma once

#include <cstdint>
#include <vector>

#include "driver/device/HwReg.h"
#include "driver/device/usb/CUsb.h"

// Device base of the Sony CMOS camera models. CSony adds nothing to the USB device.
class CSony : public CUsb {
  public:
    using CUsb::CUsb;
};

// What the two CMOS camera classes share: chip identification at open, the hardware register lists,
// and the fan and cooler reading of the ZG410 family.
class CSonyCmos : public CSony {
  public:
    using CSony::CSony;

    HRESULT bSetFan(uint16_t speed) override;
    HRESULT GetTecReading(uint16_t* reading) override;
    HRESULT bFlush() override;
    HRESULT SetDdrRealtime(uint8_t realtime) override;
    uint32_t GetLineLength() override { return lineLength; }

    uint32_t lineLength = 0;  // sensor line in the model's clock unit
    uint32_t roiWidth = 0;    // readout window last written
    uint32_t roiHeight = 0;
    uint16_t frameSlots = 0;  // frames of the current size in the frame memory

  protected:
    // Opens the device and polls the chip id at 0xFF00 every 100 ms (plus `extraWaitMs` after a
    // mismatch) until it answers `chipId`; gives up with 0x8007001F after two seconds.
    HRESULT IdentifyChip(uint16_t chipId, uint32_t extraWaitMs);
    HRESULT WriteList(const std::vector<HwReg>& list);
    // Reads one frame with its 68-byte trailer into the record; the sequence number and clock
    // stamp come from the trailer.
    int32_t GrabWithTrailer(struct FrameRecord* f, uint32_t bytes, uint32_t timeoutMs, usb::SyncEvent* stop);
    // Read time-out of a frame: none while triggered, else the longest exposure and three seconds.
    uint32_t GrabTimeout(uint32_t expoMax) const;
    // Samples of more than 8 bits: the model goes deeper and the pixel format asks for it.
    bool HighBitDepth(uint8_t pixelFormat) const;
    bool Usb2() const;
    static void Wait(uint32_t ms);
};
