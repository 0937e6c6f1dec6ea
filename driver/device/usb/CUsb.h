// CUsb.h - a USB device of the family: its link, transfer slots and the commands all devices answer.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "driver/device/Cam.h"
#include "platform/usb/BulkRead.h"
#include "platform/usb/SyncEvent.h"
#include "platform/usb/UsbDevice.h"
#include "platform/usb/VendorRequests.h"

struct FrameRecord;

// One control request as the driver describes it.
struct VenRequest {
    uint8_t direction = 0;  // 1 device to host (IN), 0 host to device (OUT)
    uint8_t request = 0;
    uint16_t value = 0;
    uint16_t index = 0;
};

// State of one frame transfer, handed to the block handler.
struct GrabContext {
    uint8_t* destination = nullptr;
    uint32_t mode = 0;  // block layout of the second bridge type, else 0
    std::atomic<uint32_t> received{0};
    uint32_t blocks = 0;  // including the closing block
    uint32_t frameSize = 0;
    uint32_t reserved = 0;
    uint32_t blockSize = 0;
    uint32_t lastBytes = 0;
    const uint32_t* bytesRead = nullptr;  // per slot, the byte count of its last completed read
};

// A USB device of the family: the link to the device, the frame-transfer slots, the open and close
// sequences and the commands every device of the family answers alike. Device classes derive from it.
class CUsb : public Cam {
  public:
    static constexpr uint32_t kMaxSlots = 26;
    static constexpr size_t kMaxPath = 259;
    // The most data one control request carries: its length field has 16 bits.
    static constexpr uint32_t kMaxControlBytes = 0xFFFF;

    CUsb(std::atomic<uint8_t>* resolutionRef, uint8_t bulkIn, const ModelInfo* model, CfgStore* store,
         const char16_t* path);
    // A temporary object without model or store: no transfer slots, shared mode.
    CUsb(std::atomic<uint8_t>* resolutionRef, const char16_t* path);
    ~CUsb() override;

    uint64_t GetCaps() override;
    bool IsOpen() override;

    HRESULT bOpenUSB(bool init);
    // Device classes with a cooler or a fan call this from their own destructor, so that their
    // switch-off commands run while the object is still of their class.
    virtual void CloseUSB();
    bool GetStopMode() const;
    static const char* PixelFormatOutName(uint32_t code);
    // The model's block size scaled by the camera's percentage, rounded up to whole packets of the link.
    static uint32_t ScaledBlockSize(uint32_t base, bool usb3, uint32_t percent);

    virtual HRESULT bLegacyInit(uint8_t value);
    uint8_t GetStatusByte() const { return statusByte; }
    virtual HRESULT GetFpgaVersion(uint16_t* version);
    virtual HRESULT GetTecTarget(int16_t* target);
    virtual bool OnGrabPacket(GrabContext& context, uint32_t slot);
    virtual uint8_t EepromWriteRequest() { return usb::kRequestEepromWrite; }
    virtual uint8_t EepromReadRequest() { return usb::kRequestEepromRead; }
    virtual HRESULT bLegacyFini();
    virtual void WriteRoiList(const CamRect* rects, uint32_t count) {}
    virtual void WriteRoi(const CamRect& rect) {}

    // Program flash (CUsbFlash.cpp). The command's low 24 bits pick the action (0 size, 1 erase unit, 2 page,
    // 3 busy, 4 read, 5 write, 6 erase, 84 erase time), its high byte the flash; reads, writes and erases are
    // checked against the page, the erase unit and the flash's size before anything is sent. No device class
    // of this library has a flash of its own size, so those three are refused.
    HRESULT bRwcFlash(uint32_t command, uint32_t address, uint32_t length, uint8_t* buffer) override;
    virtual uint32_t FlashSize(uint32_t flash) { return 0; }
    virtual int64_t FlashMapAddress(uint32_t flash, uint32_t address) { return -1; }
    virtual HRESULT FlashReadPage(uint32_t address, uint8_t* buffer, uint32_t length);
    bool FlashBusy();
    HRESULT FlashWritePage(uint32_t address, const uint8_t* buffer, uint32_t length);
    HRESULT FlashErase(uint32_t address, uint32_t length);

    // User EEPROM and defect block (CUsbStorage.cpp).
    int32_t bRdEEPROM(uint32_t address, uint8_t* buffer, uint32_t length) override;
    int32_t bWrEEPROM(uint32_t address, const uint8_t* buffer, uint32_t length) override;
    int32_t EepromSize() override;
    uint32_t bReadDefect(std::vector<uint8_t>& block) override;
    // The first `length` bytes of the defect area, and a write of it from its start: bytes moved, or a
    // failure.
    int32_t bReadDefect(uint32_t length, uint8_t* buffer) override;
    int32_t bWriteDefect(uint32_t length, const uint8_t* buffer) override;

    // Named values and the user name record (CUsbNamedInfo.cpp).
    HRESULT GetInfo(const char* name, void* out) override;
    HRESULT PutInfo(const char* name, const void* argument) override;
    // Writes "$NAMEV1$" and the name (at most 63 bytes) to EEPROM byte 0 and verifies it.
    HRESULT PutName(const char* text);
    // The stored name into 64 bytes: S_OK, S_FALSE when empty, 0x80070017 without a name record.
    HRESULT GetName(char* out);
    // The micro-controller version text, "1.2.3.20251012" style, into at least 32 bytes.
    HRESULT ReadMcuVersion(char* out);
    // A version text of up to 16 bytes from IN request `request`.
    HRESULT ReadVersionText(uint8_t request, char* out);

    // Device registers and commands: image processor, level range, region of interest, small commands.
    HRESULT bIspEn(uint8_t on) override;
    HRESULT IspEnMatrix();
    HRESULT IspEnWB();
    HRESULT bIspSetWB(int32_t r, int32_t g, int32_t b) override;
    HRESULT bIspSetBB(uint16_t r, uint16_t g, uint16_t b) override;
    HRESULT bIspSetMatrix(const double matrix[9]) override;
    HRESULT bIspSetAWBRect(uint16_t a, uint16_t b, uint16_t c, uint16_t d) override;
    HRESULT bIspSetAERect(uint16_t a, uint16_t b, uint16_t c, uint16_t d) override;
    HRESULT bIspSetABBRect(uint16_t a, uint16_t b, uint16_t c, uint16_t d) override;
    HRESULT bIspSetGamma(const uint16_t* table, uint32_t bitDepth) override;
    HRESULT bEnableLevelRange(uint8_t on) override;
    // The 17 registers of the level-range list; models other than monochrome leave `regs` as it is.
    virtual void GetLevelRangeRegs(uint16_t regs[17]);
    // The two words of the device's level-range window for a rectangle; nothing here.
    virtual void LevelRangeWindow(const CamRect& rect, uint32_t words[2]) {}
    HRESULT bWriteLevelRange(uint16_t enable, const CamRect* rect, const uint16_t* low,
                             const uint16_t* high) override;
    void AlignRoi(CamRect& out, const CamRect& rect) override;
    HRESULT bWriteRoi(const CamRect& rect) override;
    HRESULT bWriteRoi(const CamRect* rects, uint32_t count, const CamRect& real) override;
    HRESULT DeviceReset() override;
    HRESULT SetDdrRealtime(uint8_t realtime) override;
    HRESULT Reload() override;
    HRESULT GetSequencerOn(uint8_t* on) override;
    HRESULT SetSequencerNumber(uint16_t n) override;
    HRESULT GetHeartbeat(uint16_t* heartbeat) override;
    HRESULT SetHeartbeat(uint16_t heartbeat) override;
    HRESULT GetHwEvent(uint16_t type) override;
    HRESULT SetHwEvent(uint16_t type, uint8_t on) override;
    HRESULT SetTestPattern(uint16_t pattern) override;
    HRESULT SetHdrKb(double k, uint16_t b) override;
    HRESULT SetHdrThreshold(uint16_t threshold) override;
    HRESULT SetReadoutMode(uint8_t mode) override;
    HRESULT bSetLed(uint8_t led, uint8_t state, uint16_t period) override;
    int32_t bWriteUart(const uint8_t* bytes, uint32_t length) override;
    int32_t bReadUart(uint8_t* bytes, uint32_t length) override;
    HRESULT ST4Guide(uint32_t direction, uint32_t durationMs) override;
    HRESULT ST4GuideState() override;

    // Transport.
    HRESULT NewHandle();
    void DelHandle();
    // E_INVALIDARG for more than kMaxControlBytes, which the request could not state.
    HRESULT VenReq(const VenRequest& req, uint8_t* data, uint32_t length, uint32_t* transferred,
                   bool countTimeouts);
    HRESULT WriteReq(uint8_t request, uint16_t index, uint16_t value);
    int32_t bReadPipe(uint32_t pipe, uint8_t* buffer, uint32_t size, usb::SyncEvent* abortEvent) override;
    int32_t bWritePipe(uint32_t pipe, const uint8_t* buffer, uint32_t size) override;
    HRESULT bFeedPipe(uint32_t argument) override;
    HRESULT AbortPipe();
    bool ResetPipe();
    bool CheckRemoved(uint32_t error);
    HRESULT ReadRegister(uint16_t reg, uint16_t* value) override;
    HRESULT WriteRegister(uint16_t reg, uint16_t value) override;
    // Pairs (register, value); register 0xFFFF sleeps `value` milliseconds. `words` counts 16-bit words.
    HRESULT WriteRegList(const uint16_t* pairs, uint32_t words);
    HRESULT bWriteRegBulk(uint32_t bytes, const uint16_t* pairs);
    HRESULT bWriteHwBulk(uint32_t bytes, const uint16_t* triples);
    int32_t bDPRead(uint8_t* buffer, uint32_t length, uint32_t address);
    int32_t bDPWrite(const uint8_t* buffer, uint32_t length, uint32_t address);
    HRESULT WriteBlock(const uint8_t* buffer, uint32_t length, uint32_t address);
    HRESULT bReadFPGA(uint16_t reg, uint16_t* value);
    HRESULT ResetStream();

    // Frame transfer: 1 a frame, 0 none, -1 failure, -2 device removed, -3 no-packet time-out.
    int32_t UsbGrabFrame(uint8_t* destination, usb::SyncEvent* abortEvent, uint32_t frameSize,
                         uint32_t timeoutMs);
    void Calc2630(GrabContext& context) const;
    HRESULT bPause(uint8_t pause) override;
    HRESULT bFlush() override;

    // Still readout (CUsbStill.cpp). The read of a still frame (flag kStill) whose size is another still
    // resolution's than the preview's switches the device to that resolution's readout, once per still
    // grab; the end of the grab switches it back to the preview's.
    void BeginStillReadout(const FrameRecord& f, uint32_t width, uint32_t height);
    void EndStillReadout();
    // The device class's readout of still resolution `res`, and of the preview resolution again.
    virtual void StillReadout(uint8_t res) {}
    virtual void PreviewReadout() {}

    bool IsBootloader() const;
    bool OlderCommandSet() const;

    uint32_t slotCount = 4;
    uint32_t blockSize = 0;
    uint8_t bulkIn = 0;
    uint8_t bridgeMode = 0;
    uint8_t legacyClose = 1;
    uint8_t removed = 0;
    uint8_t tecOn = 0;
    std::u16string path;
    uint16_t guardWord = 0;
    uint16_t vid = 0;
    uint16_t pid = 0;
    uint16_t revision = 0;
    uint16_t fpgaVersion = 0;
    uint32_t eepromWindowLen = 0;
    uint32_t eepromWindowAddr = 0;
    uint32_t timeoutCount = 0;
    uint32_t retryCount = 0;
    uint32_t packetCount = 0;
    uint32_t badPacketCount = 0;
    uint8_t legacy = 1;  // the maker's kernel-driver road; it has no counterpart here, so it ends 0
    uint8_t shared = 0;
    std::shared_ptr<usb::UsbDevice> usb;  // the open device; null while closed
    std::unique_ptr<usb::SyncEvent> eventHandle;
    int32_t retryBudget = 0;
    uint8_t statusByte = 0;
    uint8_t protocolLevel = 0;
    uint8_t stillMode = 0;  // 1 while a still grab reads out a resolution other than the preview's

  private:
    struct FreeDeleter {
        void operator()(uint8_t* p) const { std::free(p); }
    };
    // One transfer slot: its buffer, its event and the read record the backend completes.
    struct Slot {
        std::unique_ptr<uint8_t, FreeDeleter> buffer;
        std::unique_ptr<usb::SyncEvent> event;
        usb::BulkRead read;
        uint32_t bytes = 0;
        bool pending = false;
    };

    void InitCommon(uint32_t modelBlockSize);
    HRESULT AllocateSlots();
    void FreeSlots();
    HRESULT SendOsVersion();
    // A register list as OUT requests of at most `chunk` bytes each.
    HRESULT SendList(uint8_t request, const void* list, uint32_t bytes, uint32_t chunk);
    // Memory-window access (IN 0x20 / OUT 0x21) in chunks of 4096 bytes; bytes moved or the failure.
    int32_t MemoryWindow(bool in, uint8_t* buffer, uint32_t length, uint32_t address, const char* tag);
    uint8_t BulkInPipe() const { return static_cast<uint8_t>(bulkIn | 0x80); }
    // EEPROM bytes through the EEPROM window when the device has one, else in vendor requests.
    int32_t EepromTransfer(bool in, uint32_t address, uint8_t* buffer, uint32_t length);

    Slot slots_[kMaxSlots];
    bool openedShared_ = false;

    friend class FrameGrab;
};
