// ThumbnailBudget.h - the picture decode budget shared by the loader threads that make thumbnails.
#pragma once

#include <cstdint>

// Thumbnails decoded side by side, each within this share of the picture decode budget.
constexpr int kThumbnailDecodeShares = 4;

// One share of the budget, or all of it, held while a thumbnail is made: the loader threads together
// never hold more than the budget. Waits while the budget is taken.
class ThumbnailBudgetHold {
  public:
    explicit ThumbnailBudgetHold(bool whole);
    ~ThumbnailBudgetHold();
    ThumbnailBudgetHold(const ThumbnailBudgetHold&) = delete;
    ThumbnailBudgetHold& operator=(const ThumbnailBudgetHold&) = delete;

    // The bytes this hold may take.
    uint64_t bytes() const { return bytes_; }

  private:
    int shares_;
    uint64_t bytes_;
};
