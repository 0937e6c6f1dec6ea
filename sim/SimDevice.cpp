// SimDevice.cpp - the simulated device's requests, registers, EEPROM and bulk frames, and its journal.
#include "sim/SimDevice.h"

#include <algorithm>
#include <cstring>

#include "platform/usb/CoolerRegisters.h"
#include "platform/usb/IoLineRequests.h"
#include "platform/usb/RegisterGuard.h"
#include "platform/usb/UsbError.h"
#include "platform/usb/VendorRequests.h"
#include "sim/RampFrameSource.h"
#include "sim/SceneSwitches.h"
#include "sim/SimRegisters.h"

namespace sim {
namespace {

// Acts as one camera on the bus: it answers control requests, journals the traffic and feeds bulk
// reads from rendered frames. Reads queue in pending_; serveReads, which needs mutex_ held, starts
// a frame when the stream is empty and the registers allow one, then hands out its bytes read by
// read. Control requests and register writes call it again, since they may let a frame start, and
// wake the reads held back in waitForFrameSlot. A generation number raised by each replug shuts
// out handles opened before it.
constexpr uint32_t kForever = 0xFFFFFFFF;
constexpr uint32_t kTicksPerMicrosecond = 180;
constexpr uint16_t kLevelRangeKeepMode = 0xFFFF;

void putLe(uint8_t* bytes, size_t at, uint64_t value, int width) {
    for (int i = 0; i < width; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Requests that only read what the device holds: a frame rendered ahead of them is still the one the device
// would give, so the host's reads while streaming (temperature, heartbeat) do not void it.
bool OnlyReads(const usb::UsbSetup& setup) {
    if (!setup.isIn()) return false;
    switch (setup.request) {
        case usb::kRequestRegisterRead:
        case usb::kRequestFirmwareVersion:
        case usb::kRequestHardwareVersion:
        case usb::kRequestMemoryRead:
        case usb::kRequestEepromSize:
        case usb::kRequestEepromRead:
        case usb::kRequestGuideState:
        case usb::kRequestHwEventRead:
        case usb::kRequestHeartbeatRead:
            return true;
        default:
            // A request not listed counts as a change, which costs at most a frame rendered ahead;
            // listing one that alters the picture would let a stale frame through.
            return false;
    }
}

}  // namespace

// The initialiser of stream_ calls packetSize(), which reads identity_; that works because members
// are built in the order of their declaration and identity_ comes first.
SimDevice::SimDevice(const SimIdentity& identity, std::string busPath)
    : identity_(identity),
      busPath_(std::move(busPath)),
      guard_(usb::RegisterGuard::guardWord(identity.productId)),
      eeprom_(kEepromBytes, 0xFF),
      source_(std::make_unique<RampFrameSource>()),
      stream_(packetSize()) {
    std::memcpy(eeprom_.data(), "$NAMEV1$", 8);
    // The 64 bytes after the marker become 0, while the rest of the EEPROM keeps 0xFF as if
    // erased.
    std::fill(eeprom_.begin() + 8, eeprom_.begin() + 72, 0);
    registers_[kRegChipId] = identity.chipId;
    if (identity.ioLines > 0)
        registers_[usb::kRegIoFeatures] = usb::kIoFeatureUart | usb::kIoFeatureExposureActive;
    registers_[kRegFpgaVersion] = 0x0105;
    registers_[kRegUpdaterFpgaVersion] = 0x0107;
    // The register counts groups of four pixels: a width of 3840 is stored as 960, and
    // frameStampLocked multiplies by 4 again.
    registers_[kRegWidth] = identity.width / 4;
    registers_[kRegHeight] = identity.height;
    registers_[usb::kRegTemperature] = 250;
    registers_[kRegMcuVersionA] = 0x0201;
    registers_[kRegMcuVersionB] = 0x1903;
    registers_[kRegMcuVersionC] = 0x0C0A;
    if (identity.lens) lensCommand(0, 0);
}

SimDevice::~SimDevice() {
    // Completes the reads still queued, so that their owners are not left waiting for a device
    // that no longer exists.
    failAll(usb::kErrAborted);
}

usb::UsbDeviceInfo SimDevice::info() const {
    if (inBootLoader()) return {kBootVendorId, kBootProductId, 0x0001, usb::UsbSpeed::High, "sim", busPath_};
    return {identity_.vendorId, identity_.productId, identity_.bcdDevice, identity_.speed, "sim", busPath_};
}

usb::DeviceDescriptor SimDevice::descriptor() const {
    const usb::UsbDeviceInfo now = info();
    // Bytes not set below stay 0, among them the string indexes 14 to 16, where 0 means that there
    // is no string.
    usb::DeviceDescriptor d{};
    d[0] = 18;
    d[1] = 1;  // device descriptor
    d[2] = 0x00;
    d[3] = identity_.speed >= usb::UsbSpeed::Super ? 0x03 : 0x02;
    d[4] = 0xFF;  // vendor-specific class
    // SuperSpeed gives the packet size of endpoint 0 as a power of two, so 9 stands for 512 bytes;
    // slower speeds give the bytes themselves.
    d[7] = identity_.speed >= usb::UsbSpeed::Super ? 9 : 64;
    d[8] = static_cast<uint8_t>(now.vendorId);
    d[9] = static_cast<uint8_t>(now.vendorId >> 8);
    d[10] = static_cast<uint8_t>(now.productId);
    d[11] = static_cast<uint8_t>(now.productId >> 8);
    d[12] = static_cast<uint8_t>(now.bcdDevice);
    d[13] = static_cast<uint8_t>(now.bcdDevice >> 8);
    d[17] = 1;  // one configuration
    return d;
}

uint32_t SimDevice::packetSize() const {
    if (identity_.speed >= usb::UsbSpeed::Super) return 1024;
    return identity_.speed == usb::UsbSpeed::High ? 512 : 64;
}

uint32_t SimDevice::attach(bool shared, uint64_t& generation) {
    std::lock_guard lock(mutex_);
    if (!plugged_) return usb::kErrNotFound;
    // An exclusive holder bars all others, shared holders bar just an exclusive one.
    if (exclusiveHolders_ || (!shared && sharedHolders_)) return usb::kErrAccessDenied;
    ++(shared ? sharedHolders_ : exclusiveHolders_);
    generation = generation_;
    return usb::kOk;
}

void SimDevice::detach(bool shared, uint64_t generation) {
    std::lock_guard lock(mutex_);
    // A replug has set the counts back to 0, so the late detach of an old handle must not take
    // away a holder of the new plug.
    if (generation != generation_) return;
    uint32_t& holders = shared ? sharedHolders_ : exclusiveHolders_;
    if (holders) --holders;
}

bool SimDevice::gone(uint64_t generation) const {
    std::lock_guard lock(mutex_);
    // The flag alone is not enough: after an unplug and replug it is true again, yet the old
    // handle must still find its device gone.
    return !plugged_ || generation != generation_;
}

uint32_t SimDevice::control(uint64_t generation, const usb::UsbSetup& setup, uint8_t* data,
                            uint32_t* transferred) {
    std::lock_guard lock(mutex_);
    if (transferred) *transferred = 0;
    if (!plugged_ || generation != generation_) return usb::kErrDeviceFailure;
    // An injected error comes before the journal and the change count, so a request failed this
    // way leaves no trace in either.
    if (controlErrors_) {
        --controlErrors_;
        return controlError_;
    }
    SimRequest r{setup.isIn(), setup.request, setup.value, setup.index, setup.length, {}};
    if (!r.in && data) r.data.assign(data, data + setup.length);
    // Journalled ahead of the length check, so requests refused there appear too.
    journalRequest(std::move(r));
    if (!OnlyReads(setup)) ++changes_;
    if (setup.length > kMaxControlData || (setup.length && !data)) return usb::kErrDeviceFailure;
    uint32_t rc = setup.isIn() ? controlIn(setup, data, transferred) : controlOut(setup, data);
    // An accepted OUT request reports its full length; for IN requests the count is left to
    // controlIn.
    if (!setup.isIn() && rc == usb::kOk && transferred) *transferred = setup.length;
    serveReads();
    frameSlot_.notify_all();
    return rc;
}

uint32_t SimDevice::submitRead(uint64_t generation, const void* owner, uint8_t endpoint,
                               usb::BulkRead& read) {
    // Called before mutex_ is taken, because it locks the mutex itself and releases it while it
    // sleeps. The plug state is checked after it, as the device may have gone during the wait.
    if (!waitForFrameSlot(owner, endpoint)) {
        // An abort during the wait looks to the host like the abort of a queued read: the
        // submission succeeds and the read completes with the error.
        read.complete(0, usb::kErrAborted);
        return usb::kOk;
    }
    std::lock_guard lock(mutex_);
    if (!plugged_ || generation != generation_) return usb::kErrDeviceFailure;
    if ((identity_.lens || identity_.focusMotor) && endpoint == kLensEventPipe) {
        read.done = false;
        eventReads_.push_back({&read, owner, endpoint});
        serveEventReads();
        return usb::kOk;
    }
    if (endpoint != identity_.bulkIn) return usb::kErrInvalidParameter;
    // Must be cleared before the read is queued, since serveReads may complete it before this call
    // returns.
    read.done = false;
    pending_.push_back({&read, owner, endpoint});
    serveReads();
    return usb::kOk;
}

void SimDevice::abortReads(const void* owner, uint8_t endpoint) {
    std::lock_guard lock(mutex_);
    // Completing a read inside the test that removes it keeps the two together: a read taken out
    // of the queue has been completed.
    const auto abort = [&](const PendingRead& p) {
        if (p.owner != owner || p.endpoint != endpoint) return false;
        p.read->complete(0, usb::kErrAborted);
        return true;
    };
    std::erase_if(pending_, abort);
    std::erase_if(eventReads_, abort);
    if (endpoint == identity_.bulkIn) stream_.keepRest();
    // The count tells a sleeping waitForFrameSlot that an abort happened, and the owner and
    // endpoint stored with it tell whose reads it was for.
    ++aborts_;
    lastAbortOwner_ = owner;
    lastAbortEndpoint_ = endpoint;
    frameSlot_.notify_all();
}

void SimDevice::failAll(uint32_t error) {
    for (auto& p : pending_)
        p.read->complete(0, error);
    pending_.clear();
    for (auto& p : eventReads_)
        p.read->complete(0, error);
    eventReads_.clear();
}

bool SimDevice::canStartFrame() const {
    // framesLeft_ is 0 after a stop and once the requested number of frames has started.
    if (framesLeft_ == 0 || paused_ || !firmwareWhole_) return false;
    return regLocked(kRegFlushGate) == 0 && regLocked(kRegWidth) && regLocked(kRegHeight);
}

std::chrono::microseconds SimDevice::frameGapLocked() const {
    const std::chrono::microseconds floor = SimFrameInterval();
    // The CMOS sensor takes its own mutex in this call, so the lock order is device first, then
    // sensor; a sensor that called a locking method of the device from here would deadlock.
    const double sensor = sensorModel_ && !SimFreeRun() ? sensorModel_->framePeriodMicros() : 0;
    // A sensor period of 33333.3 is cut to 33333 microseconds; a floor of 100 ms would win over
    // it.
    return std::max(floor, std::chrono::microseconds(static_cast<int64_t>(sensor)));
}

bool SimDevice::waitForFrameSlot(const void* owner, uint8_t endpoint) {
    std::unique_lock lock(mutex_);
    uint64_t aborts = aborts_;
    // The gap is taken again after every wake: a shorter exposure lets the frame start sooner.
    while (plugged_ && endpoint == identity_.bulkIn && !stream_.busy() && canStartFrame()) {
        if (aborts != aborts_) {
            if (lastAbortOwner_ == owner && lastAbortEndpoint_ == endpoint) return false;
            aborts = aborts_;
        }
        // If the gap shrinks from 40 to 10 ms when 15 ms have passed, the woken read finds its
        // time already over and goes on at once.
        const auto due = lastFrameStart_ + frameGapLocked();
        if (std::chrono::steady_clock::now() >= due) return true;
        frameSlot_.wait_until(lock, due);
    }
    // Also reached when no wait applies, for example on the event pipe, in the middle of a frame
    // or after an unplug; submitRead sorts these cases out.
    return true;
}

FrameAhead::Stamp SimDevice::frameStampLocked(uint32_t sequence) const {
    return {regLocked(kRegWidth) * 4u,
            regLocked(kRegHeight),
            regLocked(kRegHighBitDepth) != 0,
            sequence,
            changes_,
            SceneKindNow(),
            SceneNoiseOn()};
}

std::shared_ptr<FrameSource> SimDevice::frameSourceLocked() const {
    // An attached sensor wins over the source given to setFrameSource, which is used again once
    // the sensor is reset to null.
    if (sensorModel_) return sensorModel_;
    return source_;
}

void SimDevice::startFrame(const usb::BulkRead& first) {
    // Taken before the rendering, so the time spent on it counts towards the gap to the next frame
    // instead of lengthening it.
    lastFrameStart_ = std::chrono::steady_clock::now();
    const FrameAhead::Stamp stamp = frameStampLocked(sequence_);
    const uint32_t w = stamp.width;
    const uint32_t h = stamp.height;
    const bool high = stamp.highBitDepth;
    const uint32_t trailer = identity_.trailerBytes;
    // A frame of 1920 x 1080 at two bytes per sample with a 68-byte trailer has 4147200 + 68 =
    // 4147268 bytes.
    uint32_t n = w * h * (high ? 2 : 1) + trailer;
    // The storage of the last frame is reused: a fresh 4K frame would cost its page faults every time.
    std::vector<uint8_t> frame = ahead_.take(stamp);
    std::vector<uint8_t> spare = stream_.spareBuffer();
    // A host that lends its buffer for the whole frame gets the frame rendered straight into it, as a
    // camera's transfer lands in the host's memory with no processor time of the host's; it is rendered
    // under the device's lock, so no abort can hand the buffer back while it is written.
    const bool lent = first.transfer != nullptr && first.transferOffset == 0 && first.transferLength >= n;
    // Points to the lent buffer or, further down, to the storage of frame. The trailer is written
    // through it, so frame may move into the stream only after that.
    uint8_t* bytes = first.transfer;
    if (lent && !frame.empty()) {
        // Rendered ahead before the host lent its buffers: moved in once.
        std::memcpy(bytes, frame.data(), n);
        // Keeps the storage of the copied frame for a later one when the stream had none to give
        // back.
        if (spare.empty()) spare = std::move(frame);
    } else if (lent) {
        frameSourceLocked()->render(bytes, w, h, high, sequence_);
    } else {
        if (frame.empty()) {
            frame = std::move(spare);
            spare = ahead_.leftover();
            // Reused storage that is already large enough is not allocated again here.
            frame.resize(n);
            frameSourceLocked()->render(frame.data(), w, h, high, sequence_);
        }
        bytes = frame.data();
    }
    // Reused or lent memory still holds old bytes, so the trailer is cleared before its fields are
    // filled in.
    std::fill(bytes + n - trailer, bytes + n, uint8_t{0});
    if (trailer > kTrailerBytes) writeLevelTrailer(bytes, w * h, high);
    auto us = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - born_);
    // Both fields are placed from the end of the frame, which puts them at the same distance from
    // it for the short and the long trailer.
    putLe(bytes, n - 20, sequence_, 4);
    // Time runs from the creation of the device: 1000 microseconds are written as 180000 ticks.
    putLe(bytes, n - 12, static_cast<uint64_t>(us.count()) * kTicksPerMicrosecond, 8);
    uint32_t cut = n;
    // With n 2001000 and packets of 1024, half the frame holds 977 whole packets, 1000448 bytes;
    // 256 more give a cut of 1000704, which is no multiple of 1024 and so ends in a short packet.
    if (shortBlocks_) {
        --shortBlocks_;
        // A short packet a little past the middle, then the device gives the frame up.
        cut = std::min(n, (n / 2) / packetSize() * packetSize() + packetSize() / 4);
    }
    if (lent)
        stream_.lend(first.transfer, n, cut);
    else
        stream_.load(std::move(frame), cut);
    if (identity_.lens) lensFocusEvent();
    ++sequence_;
    // An endless stream is not counted down; a run value of 3 reaches 0 as the third frame starts.
    if (framesLeft_ != kForever) --framesLeft_;
    // The next frame is rendered while the host reads this one, unless the last one rendered ahead was
    // wasted (then every other frame is rendered at its start) or the host lends its buffers (then each
    // frame is rendered into the host's buffer at its start).
    if (framesLeft_ != 0 && !lent && !ahead_.turnedDown())
        ahead_.start(frameStampLocked(sequence_), frameSourceLocked(), std::move(spare), n);
    else
        ahead_.keep(std::move(spare));
}

void SimDevice::serveReads() {
    serveEventReads();
    while (!pending_.empty() && plugged_) {
        PendingRead p = pending_.front();
        // Injected errors are handled before the silent check, so they reach the host even from a
        // silent device.
        if (readErrors_) {
            --readErrors_;
            pending_.pop_front();
            journalRead({p.read->length, 0, readError_, p.read->buffer});
            p.read->complete(0, readError_);
            continue;
        }
        // Leaves the reads queued, where an abort, an unplug or the end of the silence will find
        // them.
        if (silent_) return;
        // The rest of a lent frame whose host went on to another buffer is gone with that buffer.
        if (!stream_.continues(p.read->transfer, p.read->transferOffset)) stream_.drop();
        if (!stream_.busy()) {
            // The read stays in the queue until a later call finds that a frame may start. The
            // frame gap is not tested here: waitForFrameSlot holds reads back before they are
            // queued.
            if (!canStartFrame()) return;
            startFrame(*p.read);
        }
        pending_.pop_front();
        // A read of the transfer its frame lies in leaves the bytes there, whichever buffer it offered.
        const bool inPlace = stream_.lentBy(p.read->transfer);
        uint8_t* into = inPlace ? p.read->transfer + p.read->transferOffset : p.read->buffer;
        // One frame may span many reads; while the stream stays busy, the next pass of the loop
        // goes on with the same frame.
        uint32_t n = stream_.read(into, p.read->length);
        journalRead({p.read->length, n, usb::kOk, into});
        p.read->complete(n, usb::kOk, inPlace);
    }
}

uint16_t SimDevice::reg(uint16_t address) const {
    std::lock_guard lock(mutex_);
    return regLocked(address);
}

uint16_t SimDevice::regLocked(uint16_t address) const {
    auto it = registers_.find(address);
    // A register that was not written reads 0, and looking it up adds no entry to the map.
    return it == registers_.end() ? 0 : it->second;
}

void SimDevice::setReg(uint16_t address, uint16_t value) {
    std::lock_guard lock(mutex_);
    applyRegister(address, value);
    serveReads();
    frameSlot_.notify_all();
}

uint16_t SimDevice::sensorReg(uint16_t address) const {
    std::lock_guard lock(mutex_);
    auto it = sensor_.find(address);
    return it == sensor_.end() ? 0 : it->second;
}

void SimDevice::applyRegister(uint16_t address, uint16_t value) {
    // Stored before the lens, the sensor and the flash see the write, so code they run that looks
    // the register up finds the new value.
    registers_[address] = value;
    if (identity_.lens && address >= 0x3001 && address <= 0x3016) lensCommand(address, value);
    if (sensorModel_) sensorModel_->fpgaWrite(address, value);
    // With the long trailer, mode 0 marks the limits as fixed, the keep value leaves the mark as
    // it was and other values clear it.
    if (identity_.trailerBytes > kTrailerBytes && address == kRegLevelRangeMode &&
        value != kLevelRangeKeepMode)
        levelRangeFixed_ = value == 0;
    flashRegister(address, value);
    if (address != kRegRun) return;
    // A finite run value counts as one trigger, however many frames it asks for; a stop and an
    // endless run count as none.
    if (value != 0 && value != 0xFFFF) ++triggersTaken_;
    framesLeft_ = value == 0xFFFF ? kForever : value;
    if (value != 0) return;
    // Drops what is left of a half-read frame, so that the next run begins with the start of a
    // frame.
    stream_.drop();
    ahead_.halt();
}

std::vector<uint8_t> SimDevice::eeprom() const {
    std::lock_guard lock(mutex_);
    return eeprom_;
}

void SimDevice::writeMemory(uint32_t address, const std::vector<uint8_t>& bytes) {
    std::lock_guard lock(mutex_);
    // Memory grows to fit but is not cut: 4 bytes at address 10 of an empty memory make it 14
    // long, with zeros in the first 10.
    if (memory_.size() < address + bytes.size()) memory_.resize(address + bytes.size(), 0);
    std::copy(bytes.begin(), bytes.end(), memory_.begin() + address);
}

void SimDevice::journalRequest(SimRequest request) {
    requestBytes_ += request.data.size();
    requests_.push_back(std::move(request));
    // One large request can push out several old ones, hence the loop; journalRead adds a single
    // entry and has to drop one at most.
    while (requests_.size() > kJournalEntries || requestBytes_ > kJournalDataBytes) {
        requestBytes_ -= requests_.front().data.size();
        requests_.pop_front();
    }
}

void SimDevice::journalRead(const SimBulkRead& read) {
    bulkReads_.push_back(read);
    if (bulkReads_.size() > kJournalEntries) bulkReads_.pop_front();
}

std::vector<SimRequest> SimDevice::requests() const {
    std::lock_guard lock(mutex_);
    return {requests_.begin(), requests_.end()};
}

std::vector<SimBulkRead> SimDevice::bulkReads() const {
    std::lock_guard lock(mutex_);
    return {bulkReads_.begin(), bulkReads_.end()};
}

void SimDevice::clearJournal() {
    std::lock_guard lock(mutex_);
    requests_.clear();
    requestBytes_ = 0;
    bulkReads_.clear();
}

uint32_t SimDevice::framesStarted() const {
    std::lock_guard lock(mutex_);
    // A replug leaves this number alone, so it runs on across plugs.
    return sequence_;
}

bool SimDevice::frameRenderedAhead() {
    return ahead_.ready();
}

void SimDevice::setFrameSource(std::unique_ptr<FrameSource> source) {
    std::lock_guard lock(mutex_);
    // Voids a frame already rendered ahead from the previous source.
    ++changes_;
    source_ = std::move(source);
}

void SimDevice::setSensor(std::shared_ptr<SimSensor> sensor) {
    std::lock_guard lock(mutex_);
    ++changes_;
    sensorModel_ = std::move(sensor);
}

void SimDevice::injectShortBlocks(uint32_t frames) {
    std::lock_guard lock(mutex_);
    shortBlocks_ = frames;
}

void SimDevice::setSilent(bool silent) {
    std::lock_guard lock(mutex_);
    silent_ = silent;
    // When the silence ends, the reads that queued up meanwhile are answered here.
    serveReads();
}

void SimDevice::injectReadErrors(uint32_t count, uint32_t error) {
    std::lock_guard lock(mutex_);
    readErrors_ = count;
    readError_ = error;
    // Reads already queued fail at once: with a count of 2 and three reads waiting, two get the
    // error and the third is served as usual.
    serveReads();
}

void SimDevice::injectControlErrors(uint32_t count, uint32_t error) {
    std::lock_guard lock(mutex_);
    controlErrors_ = count;
    controlError_ = error;
}

void SimDevice::refuseEepromWrites(uint32_t nth, uint32_t count) {
    std::lock_guard lock(mutex_);
    // Counts from 1: nth 3 with count 2 lets two writes pass before the two refused ones. An nth
    // of 0 would wrap around to the largest value.
    eepromWritesTaken_ = nth - 1;
    eepromWritesRefused_ = count;
}

void SimDevice::refuseWheelMoves(uint32_t error) {
    std::lock_guard lock(mutex_);
    wheelMoveError_ = error;
}

void SimDevice::unplug() {
    std::lock_guard lock(mutex_);
    plugged_ = false;
    failAll(usb::kErrDeviceFailure);
    stream_.drop();
    // Wakes reads waiting for their frame slot, which see plugged_ false and stop waiting.
    frameSlot_.notify_all();
}

void SimDevice::replug() {
    std::lock_guard lock(mutex_);
    // Without this a replug of a plugged device would raise the generation and cut off handles
    // that are still good.
    if (plugged_) return;
    plugged_ = true;
    // Powered again without whole firmware, the camera's boot loader keeps the device.
    if (!firmwareWhole_) bootMode_ = true;
    ++generation_;
    ++changes_;
    // Handles from before are ignored by detach from now on, so their places must be given back
    // here or the device would stay taken.
    exclusiveHolders_ = sharedHolders_ = 0;
    framesLeft_ = 0;
    paused_ = false;
    // Written straight into the map, past applyRegister, so the sensor is not told; the other
    // registers keep their values over the replug.
    registers_[kRegRun] = 0;
}

bool SimDevice::plugged() const {
    std::lock_guard lock(mutex_);
    return plugged_;
}

}  // namespace sim
