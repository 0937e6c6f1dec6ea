// RowSplit.h - the hand-out of a stage's rows to several threads.
#pragma once

#include <functional>

namespace zv {

// Runs body(first, last) over row ranges that together cover rows 0..rows - 1, possibly on several threads
// at once, and returns when all are done. A stage hands the split only rows whose results do not depend on
// one another, so a split frame comes out with the same bits as one thread's. Empty: all rows at once on
// the calling thread.
using RowSplit = std::function<void(int rows, const std::function<void(int first, int last)>& body)>;

}  // namespace zv
