// ThumbnailBudget.cpp - shares of the picture decode budget for the thumbnail loader's threads.
#include "browse/ThumbnailBudget.h"

#include <condition_variable>
#include <mutex>

#include "platform/picfile/DecodeBudget.h"

namespace {

struct Shares {
    std::mutex lock;
    std::condition_variable changed;
    int free = kThumbnailDecodeShares;
    // A thread waiting for the whole budget keeps new shares from being taken, so it is not starved.
    int wholeWaiting = 0;
};

Shares& BudgetShares() {
    static Shares shares;
    return shares;
}

}  // namespace

ThumbnailBudgetHold::ThumbnailBudgetHold(bool whole)
    : shares_(whole ? kThumbnailDecodeShares : 1),
      bytes_(PictureDecodeBudget() / uint64_t(kThumbnailDecodeShares) * uint64_t(shares_)) {
    Shares& shares = BudgetShares();
    std::unique_lock<std::mutex> hold(shares.lock);
    if (whole) {
        ++shares.wholeWaiting;
        shares.changed.wait(hold, [&] { return shares.free == kThumbnailDecodeShares; });
        --shares.wholeWaiting;
    } else {
        shares.changed.wait(hold, [&] { return shares.free > 0 && shares.wholeWaiting == 0; });
    }
    shares.free -= shares_;
}

ThumbnailBudgetHold::~ThumbnailBudgetHold() {
    Shares& shares = BudgetShares();
    {
        std::lock_guard<std::mutex> hold(shares.lock);
        shares.free += shares_;
    }
    shares.changed.notify_all();
}
