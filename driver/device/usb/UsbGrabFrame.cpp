// Frame transfer: one frame as one bulk transfer on the bulk-in pipe, read in blocks through the
// device object's transfer slots, with resynchronisation, pipe recovery, time-outs and abort.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "driver/core/Log.h"
#include "driver/core/ModelInfo.h"
#include "driver/core/Options.h"
#include "driver/core/SleepMs.h"
#include "driver/device/usb/CUsb.h"
#include "platform/usb/UsbError.h"
#include "platform/usb/VendorRequests.h"

namespace {

// These three numbers are only printed by LogError, where they tell a failed submit, a time-out
// and a failed completion apart.
constexpr int kLineIssue = 3537;
constexpr int kLineTimeout = 3580;
constexpr int kLineCompletion = 3612;
// Serves both as the time Finish allows for outstanding reads and as the time-out above which
// Drain aborts the pipe instead of waiting.
constexpr uint32_t kFinishWaitMs = 5000;
constexpr uint32_t kErrInvalidHandle = 6;
constexpr uint32_t kSlowUsbGrabUnset = 0xFFFFFFFF;

}  // namespace

// One call of UsbGrabFrame. Every read it issues is consumed, drained or aborted before it returns.
class FrameGrab {
  public:
    FrameGrab(CUsb& dev, uint8_t* destination, usb::SyncEvent* abortEvent, uint32_t frameSize,
              uint32_t timeoutMs)
        : dev_(dev), abort_(abortEvent), timeout_(timeoutMs) {
        ctx_.destination = destination;
        ctx_.frameSize = frameSize;
        ctx_.blockSize = dev.blockSize;
        ctx_.bytesRead = bytes_;
    }

    // Returns 1 when the frame is complete, 0 when it was given up and its reads drained, -1 for
    // bad set-up, spent retries or reads that did not end in time, -2 for a removed or failed
    // device and -3 for a no-packet time-out.
    int32_t Run();

  private:
    // What follows a step: go on receiving, drain the outstanding reads, or finish with `result_`.
    enum class Next { Receive, Drain, Finish };

    Next Issue();
    Next Receive();
    Next OnTimeout();
    Next OnBlock(uint32_t slot);
    Next OnIoError(uint32_t error, int line);
    Next Restart();
    void Drain();
    int32_t Finish();
    void LayOut();
    void LogError(uint32_t error, int line) const;
    CUsb::Slot& SlotAt(uint32_t s) { return dev_.slots_[s]; }

    CUsb& dev_;
    usb::SyncEvent* abort_;
    uint32_t timeout_;
    // Set when the shorter no-packet time-out is in force; a time-out then ends the call with -3
    // instead of draining.
    bool noPacket_ = false;
    bool aborted_ = false;  // the caller's abort event ended the call
    // Whole blocks inside the frame are read straight into their place in it. After a restart the reads
    // issued before it sit where their old block numbers put them, above their new places; later reads go
    // through the slots' buffers, so that none lands on a block not yet moved down.
    bool straight_ = true;
    uint32_t allowed_ = 1;
    uint32_t restarts_ = 0;
    int32_t result_ = 0;
    GrabContext ctx_;
    // Indexed by slot, not by block number; OnGrabPacket reads it through the context.
    uint32_t bytes_[CUsb::kMaxSlots] = {};
    std::vector<uint32_t> issued_;  // slot of each read in issue order
};

void FrameGrab::LayOut() {
    if (dev_.bridgeMode) {
        dev_.Calc2630(ctx_);
        return;
    }
    // The extra block is the short one that closes the frame. With blocks of 400 bytes, a frame of
    // 1000 takes three, the last of 200; a frame of 800 also takes three, the last of 0 bytes.
    ctx_.blocks = ctx_.frameSize / ctx_.blockSize + 1;
    ctx_.lastBytes = ctx_.frameSize % ctx_.blockSize;
    ctx_.received = 0;
}

void FrameGrab::LogError(uint32_t error, int line) const {
    if (LogOn(LOGMASK_ERROR))
        LogPrintf("%s: errno = %u, line = %d, blocksize = %u, framesize = %u, timeout = %u, blocknum = %u",
                  "UsbGrabFrame", error, line, ctx_.blockSize, ctx_.frameSize, timeout_, ctx_.blocks);
}

int32_t FrameGrab::Run() {
    allowed_ = dev_.model ? dev_.model->grabRetries : 1;
    if (dev_.bridgeMode) allowed_ *= 3;
    // Outside trigger mode a missing frame is noticed sooner, since the smaller of the two
    // time-outs applies.
    if (dev_.noPacketTimeout && dev_.TriggerMode() == 0) {
        timeout_ = std::min(timeout_, dev_.noPacketTimeout);
        noPacket_ = true;
    }
    // Must come before LayOut, which divides by the block size.
    if (ctx_.blockSize == 0 || dev_.slotCount == 0 || !dev_.slots_[0].buffer) return -1;
    straight_ = !dev_.bridgeMode && ctx_.destination != nullptr;
    LayOut();
    issued_.reserve(ctx_.blocks + 1);
    if (LogOn(LOGMASK_VERBOSE))
        LogPrintf("%s: blocksize = %u, framesize = %u, timeout = %u, blocknum = %u, lastbytes = %u",
                  "UsbGrabFrame", ctx_.blockSize, ctx_.frameSize, timeout_, ctx_.blocks, ctx_.lastBytes);
    Next next = Next::Receive;
    // Each round hands the idle slots new reads, then waits for the oldest outstanding one, so the
    // pipe is kept supplied while blocks are consumed in order.
    while (next == Next::Receive && ctx_.received < ctx_.blocks) {
        next = Issue();
        if (next == Next::Receive) next = Receive();
    }
    // Leaving the loop with Receive means that all blocks have arrived. As Issue submits no more
    // reads than there are blocks, none is outstanding here.
    if (next == Next::Receive) return 1;
    if (next == Next::Drain) Drain();
    return Finish();
}

FrameGrab::Next FrameGrab::Issue() {
    for (uint32_t s = 0; s < dev_.slotCount && issued_.size() < ctx_.blocks; ++s) {
        CUsb::Slot& slot = SlotAt(s);
        if (slot.pending) continue;
        // Reset before the submit, or a signal left from the slot's previous read would pass for
        // the completion of this one.
        slot.event->reset();
        // The number of reads issued so far is the block number of this one, which gives its place
        // in the frame.
        const uint64_t at = uint64_t{issued_.size()} * ctx_.blockSize;
        // Each read asks for a full block, so the closing one would reach past the frame. With
        // 400-byte blocks and a frame of 1000, the reads at 0 and 400 go straight, while the one
        // at 800 could run to 1200 and uses the slot's buffer.
        const bool straight = straight_ && at + ctx_.blockSize <= ctx_.frameSize;
        slot.read.buffer = straight ? ctx_.destination + at : slot.buffer.get();
        slot.read.length = ctx_.blockSize;
        // While the blocks land in order, the frame buffer is lent to the transfer: a device that makes
        // its bytes in place (the simulator) then spares every block its copy.
        slot.read.transfer = straight_ ? ctx_.destination : nullptr;
        slot.read.transferLength = ctx_.frameSize;
        slot.read.transferOffset = static_cast<uint32_t>(at);
        slot.read.event = slot.event.get();
        slot.read.transferred = 0;
        slot.read.error = 0;
        slot.read.inTransfer = false;
        slot.read.done = false;
        if (optSlowUsbGrab != kSlowUsbGrabUnset) SleepMs(optSlowUsbGrab);
        const uint32_t error =
            dev_.usb ? dev_.usb->submitBulkIn(dev_.BulkInPipe(), slot.read) : kErrInvalidHandle;
        if (error != usb::kOk) return OnIoError(error, kLineIssue);
        // Marked only after the submit was accepted, so Drain and Finish do not wait for a read
        // that was never started.
        slot.pending = true;
        issued_.push_back(s);
    }
    return Next::Receive;
}

FrameGrab::Next FrameGrab::Receive() {
    // The oldest unconsumed read is waited for even if a later one ends first, because a block's
    // place follows from its turn.
    const uint32_t s = issued_[ctx_.received];
    usb::SyncEvent* events[] = {abort_, SlotAt(s).event.get()};
    // The abort event comes first, so index 0 means abort. Without one, the null entry is cut off
    // and index 0 is the slot.
    std::span<usb::SyncEvent* const> waitFor = abort_ ? std::span(events) : std::span(events).subspan(1);
    const int which = usb::SyncEvent::waitAny(waitFor, timeout_);
    if (which == usb::SyncEvent::kTimeout) return OnTimeout();
    if (abort_ && which == 0) {
        aborted_ = true;
        return Next::Drain;
    }
    return OnBlock(s);
}

// The pipe is aborted, given 20 ms and reset in either mode, so the next grab starts on a
// recovered pipe.
FrameGrab::Next FrameGrab::OnTimeout() {
    LogError(usb::kErrTimeout, kLineTimeout);
    dev_.AbortPipe();
    SleepMs(20);
    dev_.ResetPipe();
    if (!noPacket_) return Next::Drain;
    result_ = -3;
    dev_.AbortPipe();
    return Next::Finish;
}

FrameGrab::Next FrameGrab::OnBlock(uint32_t s) {
    CUsb::Slot& slot = SlotAt(s);
    slot.pending = false;
    if (slot.read.error != usb::kOk) return OnIoError(slot.read.error, kLineCompletion);
    // A read that ends without error refills the budget, which lives in the device object and so
    // counts errors across calls. With 4 slots it is 5: five errors in a row are recovered from,
    // and the sixth ends the call with -1.
    dev_.retryBudget = static_cast<int32_t>(dev_.slotCount) + 1;
    bytes_[s] = slot.read.transferred;
    if (bytes_[s]) ++dev_.packetCount;
    if (dev_.OnGrabPacket(ctx_, s)) return Next::Receive;
    ++dev_.badPacketCount;
    // With two restarts allowed, the third refused block gives the frame up.
    if (restarts_ >= allowed_) {
        if (LogOn(LOGMASK_ERROR))
            LogPrintf("%s: retry give up, %d >= %d", "UsbGrabFrame", static_cast<int>(restarts_),
                      static_cast<int>(allowed_));
        return Next::Drain;
    }
    return Restart();
}

// The refused block's bytes are dropped; the reads issued after it start the new frame.
FrameGrab::Next FrameGrab::Restart() {
    ++restarts_;
    ++dev_.retryCount;
    straight_ = false;
    if (LogOn(LOGMASK_ERROR)) LogPrintf("%s: retry = %d", "UsbGrabFrame", static_cast<int>(restarts_));
    // Removes the consumed reads and the refused one, so the next read in line becomes block 0.
    // With two blocks received and reads 0 to 3 issued, the first three go and read 3 starts the
    // new frame.
    issued_.erase(issued_.begin(), issued_.begin() + ctx_.received + 1);
    ctx_.received = 0;
    if (dev_.bridgeMode) dev_.Calc2630(ctx_);
    return Next::Receive;
}

FrameGrab::Next FrameGrab::OnIoError(uint32_t error, int line) {
    LogError(error, line);
    // An aborted read needs no pipe recovery and costs nothing from the retry budget.
    if (error == usb::kErrAborted) return Next::Drain;
    if (dev_.CheckRemoved(error)) {
        result_ = -2;
        dev_.AbortPipe();
        return Next::Finish;
    }
    if (dev_.retryBudget-- <= 0) {
        dev_.AbortPipe();
        result_ = -1;
        return Next::Finish;
    }
    dev_.AbortPipe();
    SleepMs(20);
    // If the reset succeeds after one of these two errors, the device is reported as failed with
    // -2 instead of being tried again.
    if (dev_.ResetPipe() && (error == usb::kErrBadCommand || error == usb::kErrDeviceFailure)) {
        result_ = -2;
        dev_.AbortPipe();
        return Next::Finish;
    }
    SleepMs(50);
    // Removal is checked a second time, after the waits, so that a device that went away during
    // the recovery still gives -2.
    if (dev_.CheckRemoved(error)) {
        result_ = -2;
        dev_.AbortPipe();
        return Next::Finish;
    }
    return Next::Drain;
}

// Waits until no read is pending and drops the data, leaving the slots free for the next call. The
// result is 0 unless a wait times out.
void FrameGrab::Drain() {
    result_ = 0;
    bool first = true;
    for (;;) {
        // Entry 0 of both lists is kept for the abort event, so an event and its slot share an
        // index. A list of length 1 therefore means nothing is pending.
        std::vector<usb::SyncEvent*> events{abort_};
        std::vector<uint32_t> slots{0};
        for (uint32_t s = 0; s < dev_.slotCount; ++s) {
            if (!SlotAt(s).pending) continue;
            events.push_back(SlotAt(s).event.get());
            slots.push_back(s);
        }
        if (events.size() == 1) return;
        // With a time-out above 5000 ms the reads are aborted at the start, so that giving up a
        // frame does not take as long as waiting for one. Once is enough, as no new reads are
        // issued here.
        if (first && timeout_ > kFinishWaitMs) dev_.AbortPipe();
        first = false;
        std::span<usb::SyncEvent* const> waitFor = abort_ ? std::span(events) : std::span(events).subspan(1);
        const int which = usb::SyncEvent::waitAny(waitFor, timeout_);
        if (which == usb::SyncEvent::kTimeout) {
            dev_.AbortPipe();
            result_ = -1;
            return;
        }
        // Without an abort event the wait began at entry 1, so its index is shifted back to match
        // the lists.
        const size_t at = abort_ ? static_cast<size_t>(which) : static_cast<size_t>(which) + 1;
        if (at == 0) {
            aborted_ = true;
            return;
        }
        SlotAt(slots[at]).pending = false;
    }
}

int32_t FrameGrab::Finish() {
    // One deadline covers all slots together, so the total wait is about 5 seconds, not 5 seconds
    // for each.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kFinishWaitMs);
    bool outstanding = false;
    for (uint32_t s = 0; s < dev_.slotCount; ++s)
        outstanding = outstanding || SlotAt(s).pending;
    // Reads left by an abort of the caller would otherwise wait for data that may never come.
    if (outstanding && aborted_) dev_.AbortPipe();
    for (uint32_t s = 0; s < dev_.slotCount; ++s) {
        CUsb::Slot& slot = SlotAt(s);
        if (!slot.pending) continue;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        // Time already used up is clamped to 0, which still lets a finished read be collected. A
        // slot that does not signal stays pending, and Issue will pass over it in a later call.
        if (!slot.event->wait(static_cast<uint32_t>(std::max<int64_t>(0, left.count())))) {
            result_ = -1;
            continue;
        }
        slot.pending = false;
    }
    return result_;
}

int32_t CUsb::UsbGrabFrame(uint8_t* destination, usb::SyncEvent* abortEvent, uint32_t frameSize,
                           uint32_t timeoutMs) {
    return FrameGrab(*this, destination, abortEvent, frameSize, timeoutMs).Run();
}

bool CUsb::OnGrabPacket(GrabContext& context, uint32_t slot) {
    const uint32_t n = context.received + 1;
    // Blocks are counted from 1 here, so n equals the block total exactly on the closing block.
    const uint32_t expected = n == context.blocks ? context.lastBytes : context.blockSize;
    const uint32_t actual = context.bytesRead[slot];
    const uint64_t end = uint64_t{context.received} * context.blockSize + actual;
    // A block must have exactly the expected length; a short or long one shows that the stream and
    // the block count are out of step. Returning false leaves the received count unchanged, and
    // OnBlock then restarts or gives up.
    if (actual != expected || end > context.frameSize) {
        if (LogOn(LOGMASK_ERROR))
            LogPrintf("%s: bad, read = %u, length = %u, return = %u", "OnGrabPacket", n, expected, actual);
        return false;
    }
    // A block read straight into its place, or left there by the device, needs no copy; one read into the
    // frame before a restart moves down to its new place.
    uint8_t* to = context.destination + size_t{context.received} * context.blockSize;
    const usb::BulkRead& read = slots_[slot].read;
    const uint8_t* from = read.inTransfer ? read.transfer + read.transferOffset : read.buffer;
    if (from != to) std::memmove(to, from, actual);
    // Counted only once the bytes are in place, so the count never includes a block still to be
    // copied.
    context.received.fetch_add(1);
    if (LogOn(LOGMASK_VERBOSE))
        LogPrintf("%s: ok, read = %u, length = %u, return = %u", "OnGrabPacket", n, expected, actual);
    return true;
}

// Restart calls this as well, so it also sets the received count back to 0. With blocks of 65536
// bytes, a frame of 131072 gives mode 1 and 3 blocks, a remainder of 16384 gives mode 2 and one
// block beyond the full ones, and a remainder of 1000 gives mode 4 and two beyond.
void CUsb::Calc2630(GrabContext& context) const {
    const uint32_t q = context.frameSize / context.blockSize;
    const uint32_t r = context.frameSize % context.blockSize;
    context.received = 0;
    context.lastBytes = r;
    const bool verbose = LogOn(LOGMASK_VERBOSE);
    if (r == 0) {
        context.mode = 1;
        context.blocks = q + 1;
        if (verbose) LogPrintf("%s: a, blocknum = %u", "Calc2630", context.blocks);
    } else if (r % 16384 != 0) {
        context.mode = 4;
        context.blocks = q + 2;
        if (verbose) LogPrintf("%s: c, blocknum = %u", "Calc2630", context.blocks);
    } else {
        context.mode = 2;
        context.blocks = q + 1;
        if (verbose) LogPrintf("%s: b, blocknum = %u", "Calc2630", context.blocks);
    }
}

HRESULT CUsb::bPause(uint8_t pause) {
    // Without a stop mode nothing is sent, and S_FALSE tells the caller so without counting as a
    // failure.
    if (!GetStopMode()) return S_FALSE;
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %d", "bPause", pause);
    return VenReq(VenRequest{0, usb::kRequestPause, pause, pause}, nullptr, 0, nullptr, true);
}

// All three steps run even if an earlier one fails, so register 0xB200 is set back to 0 in any
// case. The first failure is the one returned, and a later success does not hide it.
HRESULT CUsb::bFlush() {
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s", "bFlush");
    HRESULT first = WriteRegister(0xB200, 1);
    SleepMs(1);
    const HRESULT reset = ResetStream();
    if (Succeeded(first)) first = reset;
    SleepMs(30);
    const HRESULT close = WriteRegister(0xB200, 0);
    if (Succeeded(first)) first = close;
    SleepMs(1);
    return first;
}
