// SimDevice.h - a simulated device of the family, with the faults tests can ask of it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/usb/UsbDevice.h"
#include "platform/usb/UsbDeviceInfo.h"
#include "sim/FrameAhead.h"
#include "sim/FrameSource.h"
#include "sim/SimBulkStream.h"
#include "sim/SimIdentity.h"
#include "sim/SimSensor.h"

namespace sim {

// One control request as the device saw it.
struct SimRequest {
    bool in = false;
    uint8_t request = 0;
    uint16_t value = 0;
    uint16_t index = 0;
    uint32_t length = 0;
    std::vector<uint8_t> data;  // what the host sent (OUT)
};

// One completed bulk-in read.
struct SimBulkRead {
    uint32_t requested = 0;
    uint32_t returned = 0;
    uint32_t error = 0;
    const uint8_t* buffer = nullptr;  // where the host's read found the bytes
};

// A simulated device of the family: identity and descriptor, vendor requests, guarded registers,
// register lists, EEPROM, memory window, version texts and bulk frames with their trailer, plus
// faults on demand. Open handles (SimHandle) reach it through the calls of the traffic section;
// tests drive it through the rest. All members are safe to call from any thread.
class SimDevice {
  public:
    static constexpr uint32_t kTrailerBytes = 68;
    static constexpr uint32_t kEepromBytes = 8192;
    static constexpr uint32_t kMaxControlData = 4096;
    // The journal keeps the latest requests and bulk reads, at most this many of each and this many
    // bytes of request data, so that a device driven for hours keeps its memory; the UART keeps this
    // many bytes not yet read and drops what comes beyond, as a full buffer of a real one does.
    static constexpr size_t kJournalEntries = 65536;
    static constexpr size_t kJournalDataBytes = 16u << 20;
    static constexpr size_t kUartBytes = 65536;

    SimDevice(const SimIdentity& identity, std::string busPath);
    ~SimDevice();

    const SimIdentity& identity() const { return identity_; }
    const std::string& busPath() const { return busPath_; }
    usb::UsbDeviceInfo info() const;
    usb::DeviceDescriptor descriptor() const;
    uint16_t guardWord() const { return guard_; }
    uint32_t packetSize() const;

    // Traffic of the open handles. `generation` tells the handles of an earlier plug from current ones.
    uint32_t attach(bool shared, uint64_t& generation);
    void detach(bool shared, uint64_t generation);
    bool gone(uint64_t generation) const;
    uint32_t control(uint64_t generation, const usb::UsbSetup& setup, uint8_t* data, uint32_t* transferred);
    uint32_t submitRead(uint64_t generation, const void* owner, uint8_t endpoint, usb::BulkRead& read);
    void abortReads(const void* owner, uint8_t endpoint);

    // State for tests and the sensor emulation.
    uint16_t reg(uint16_t address) const;
    void setReg(uint16_t address, uint16_t value);
    uint16_t sensorReg(uint16_t address) const;
    std::vector<uint8_t> eeprom() const;
    // The program flash of `bank` (255 the firmware, 1 the FPGA configuration, 0 the camera's own flash that
    // page writes and sector erases through registers reach), erased bytes 0xFF.
    std::vector<uint8_t> flash(uint8_t bank) const;
    void writeMemory(uint32_t address, const std::vector<uint8_t>& bytes);
    // The journal, oldest first.
    std::vector<SimRequest> requests() const;
    std::vector<SimBulkRead> bulkReads() const;
    void clearJournal();
    // True while the camera is re-enumerated as the boot loader.
    bool inBootLoader() const;
    // False while an update that erased or wrote the program flash has not ended.
    bool firmwareWhole() const;
    uint32_t framesStarted() const;
    // True while the next streaming frame, rendered ahead, waits for its start.
    bool frameRenderedAhead();
    void setFrameSource(std::unique_ptr<FrameSource> source);
    // The sensor sees every register write, answers reads and renders the frames once attached.
    void setSensor(std::shared_ptr<SimSensor> sensor);
    // The lens: focus-motor position counted from the lower end of its travel, and where it is sharp.
    int32_t lensMotorPosition() const;
    static constexpr int32_t kLensTravel = 1500;
    static constexpr int32_t kLensSharpAt = 930;

    // The level range a camera with the long trailer reports: by default the levels leaving 0.6 percent of
    // the samples below and above, none (the valid bit clear) while the driver set fixed limits; after this
    // call the given figures.
    void setLevelRangeReport(uint8_t low, uint8_t high, bool valid);

    // The FPGA's serial programming port behind bank 1: the design frames it took, and a status of 0x99 from
    // the given frame on (until the next call).
    uint32_t fpgaFramesReceived() const;
    void failFpgaStatusAfter(uint32_t frames);

    // Faults.
    void injectShortBlocks(uint32_t frames);  // the next frames end early in a short block mid-frame
    void setSilent(bool silent);              // bulk reads stay pending until aborted
    void injectReadErrors(uint32_t count, uint32_t error);
    void injectControlErrors(uint32_t count, uint32_t error);
    // A filter wheel that answers every move to a slot with `error` (0: moves again), while it still
    // answers its position reads.
    void refuseWheelMoves(uint32_t error);
    // The EEPROM refuses `count` write requests from the nth from now on (1 the next one), and takes the
    // others.
    void refuseEepromWrites(uint32_t nth, uint32_t count);
    void unplug();
    void replug();
    bool plugged() const;

  private:
    struct PendingRead {
        usb::BulkRead* read;
        const void* owner;
        uint8_t endpoint;
    };

    uint32_t controlIn(const usb::UsbSetup& setup, uint8_t* data, uint32_t* transferred);
    uint32_t controlOut(const usb::UsbSetup& setup, const uint8_t* data);
    uint32_t readRegisterRequest(const usb::UsbSetup& setup, uint8_t* data, uint32_t* transferred);
    uint32_t writeRegisterList(const uint8_t* data, uint32_t length);
    uint32_t writeHardwareList(const uint8_t* data, uint32_t length);
    uint32_t eepromAccess(bool in, uint32_t address, uint8_t* data, uint32_t length);
    uint32_t memoryAccess(bool in, uint32_t address, uint8_t* data, uint32_t length);
    // Firmware-update requests: block write and read at `address` x 256, sector erase, busy query, bank
    // select (SimFlash.cpp).
    uint32_t flashIn(const usb::UsbSetup& setup, uint8_t* data, uint32_t* transferred);
    uint32_t flashOut(const usb::UsbSetup& setup, const uint8_t* data);
    std::vector<uint8_t>& flashBankLocked(uint8_t bank);
    // The camera's own flash: the page data request and the registers that write the page or erase.
    uint32_t flashPageData(const usb::UsbSetup& setup, const uint8_t* data);
    void flashRegister(uint16_t address, uint16_t value);
    // The boot loader (SimBootLoader.cpp): OUT 0x83 re-enumerates the camera as the boot loader, which
    // takes firmware blocks by OUT 0xA0 until OUT 0xE0 brings the camera back; its other OUT requests are
    // taken and ignored.
    uint32_t bootRequest(const usb::UsbSetup& setup, const uint8_t* data);
    void switchBootMode(bool boot);
    // The FPGA serial programming port (SimFpgaPort.cpp): short frames while bank 1 is selected; true when
    // the request was its.
    bool fpgaPortIn(const usb::UsbSetup& setup, uint8_t* data, uint32_t* transferred);
    bool fpgaPortOut(const usb::UsbSetup& setup, const uint8_t* data);
    // The focuser's commands (SimFocuser.cpp).
    uint32_t focuserCommand(const usb::UsbSetup& setup);
    uint32_t wheelCommand(uint16_t index, uint16_t value);
    // The lens (SimLens.cpp): its commands, its motor and focus events on the event pipe.
    void lensCommand(uint16_t address, uint16_t value);
    void lensFocusEvent();
    void queueEvent(std::vector<uint8_t> record);
    void serveEventReads();
    static uint32_t copyText(const char* text, uint8_t* data, uint32_t length, uint32_t* transferred);
    uint16_t regLocked(uint16_t address) const;
    // The I/O lines (SimIoLines.cpp): each written value kept per line and code; reads answer it back, the
    // directions of each line for code 1 and the triggers taken for the counter codes.
    uint32_t ioLineIn(const usb::UsbSetup& setup, uint8_t* data, uint32_t* transferred);
    uint32_t ioLineOut(const usb::UsbSetup& setup, const uint8_t* data);
    // The focus motor (SimFocusMotor.cpp): moves within its travel, answers its position and description.
    uint32_t focusMotorIn(const usb::UsbSetup& setup, uint8_t* data, uint32_t* transferred);
    uint32_t focusMotorOut(const usb::UsbSetup& setup, const uint8_t* data);
    void applyRegister(uint16_t address, uint16_t value);
    // Fills the level-range figures of the long trailer (SimLevelRange.cpp).
    void writeLevelTrailer(uint8_t* frame, uint32_t samples, bool high) const;
    bool canStartFrame() const;
    // Starts the next frame for the host's read `first`, in the buffer it lent when it lent one.
    void startFrame(const usb::BulkRead& first);
    // What the frame of `sequence` would be rendered for, from the registers and switches of this moment.
    FrameAhead::Stamp frameStampLocked(uint32_t sequence) const;
    std::shared_ptr<FrameSource> frameSourceLocked() const;
    // Waits until the next streaming frame may start: one sensor frame time after the last one began
    // (or ZENVOYCAM_SIM_FRAME_MS, when longer). Register writes, aborts and unplugging end the wait early;
    // false when the owner's reads on the endpoint were aborted meanwhile.
    bool waitForFrameSlot(const void* owner, uint8_t endpoint);
    std::chrono::microseconds frameGapLocked() const;
    void serveReads();
    void failAll(uint32_t error);
    // Journal entries, the oldest dropped past the bounds.
    void journalRequest(SimRequest request);
    void journalRead(const SimBulkRead& read);

    const SimIdentity identity_;
    const std::string busPath_;
    const uint16_t guard_;
    const std::chrono::steady_clock::time_point born_ = std::chrono::steady_clock::now();

    mutable std::mutex mutex_;
    // Wakes a read waiting for its frame slot when something the wait depends on changed.
    std::condition_variable frameSlot_;
    uint64_t aborts_ = 0;
    const void* lastAbortOwner_ = nullptr;
    uint8_t lastAbortEndpoint_ = 0;
    std::map<uint16_t, uint16_t> registers_;
    std::map<uint16_t, uint16_t> sensor_;
    std::vector<uint8_t> eeprom_;
    std::vector<uint8_t> memory_;
    std::vector<uint8_t> uart_;
    std::map<uint32_t, uint32_t> ioValues_;  // by line << 16 | write code
    std::map<uint16_t, uint8_t> hwEvents_;   // hardware event switches, by event type
    int32_t focusMotorPosition_ = 0;
    uint32_t triggersTaken_ = 0;
    std::map<uint8_t, std::vector<uint8_t>> flash_;
    uint8_t flashBank_ = 255;
    std::vector<uint8_t> flashPage_;  // the page data waiting for its write
    bool bootMode_ = false;
    // False from the first erase or write of the program flash until the update that made it ends (the
    // device reset, reboot or the boot loader's switch back): a camera without whole firmware streams
    // nothing, and comes back from a power cycle as its boot loader.
    bool firmwareWhole_ = true;
    uint8_t fpgaOpcode_ = 0;     // the last command the FPGA port took
    uint32_t fpgaFrames_ = 0;    // design frames taken
    int64_t fpgaFailFrom_ = -1;  // frames after which the status reads 0x99; -1 never
    std::map<uint16_t, uint16_t> focuser_;
    uint16_t wheelArrival_ = 0;  // position register once the wheel's move ends
    bool wheelMoving_ = false;   // the next position read answers "moving", then the arrival
    uint32_t wheelMoveError_ = 0;
    uint32_t eepromWritesTaken_ = 0;  // before the refused ones
    uint32_t eepromWritesRefused_ = 0;
    int32_t lensRaw_ = 200;     // motor position in the lens's own count
    int32_t lensZero_ = 0;      // raw position the driver zeroed
    uint32_t lensCounter_ = 0;  // focus statistics sent
    bool levelReportSet_ = false;
    // With fixed limits the processor measures nothing, and the trailer says so.
    bool levelRangeFixed_ = false;
    uint8_t levelReport_[3] = {};  // low, high, valid
    std::deque<std::vector<uint8_t>> events_;
    std::deque<PendingRead> eventReads_;
    std::deque<SimRequest> requests_;
    size_t requestBytes_ = 0;  // data held by requests_
    std::deque<SimBulkRead> bulkReads_;
    std::deque<PendingRead> pending_;
    std::shared_ptr<FrameSource> source_;
    std::shared_ptr<SimSensor> sensorModel_;
    SimBulkStream stream_;

    uint64_t generation_ = 1;
    bool plugged_ = true;
    uint32_t exclusiveHolders_ = 0;
    uint32_t sharedHolders_ = 0;
    bool paused_ = false;
    uint32_t framesLeft_ = 0;  // 0xFFFFFFFF streams without end
    uint32_t sequence_ = 0;
    std::chrono::steady_clock::time_point lastFrameStart_{};
    uint32_t shortBlocks_ = 0;
    bool silent_ = false;
    uint32_t readErrors_ = 0;
    uint32_t readError_ = 0;
    uint32_t controlErrors_ = 0;
    uint32_t controlError_ = 0;
    // Requests that may change the device and register writes so far: a frame rendered ahead before the last
    // of them is not handed over.
    uint64_t changes_ = 0;
    // Last, so that its thread ends before the rest of the device goes.
    FrameAhead ahead_;
};

}  // namespace sim
