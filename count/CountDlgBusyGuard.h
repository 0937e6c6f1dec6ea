// CountDlgBusyGuard.h - keeps a view's tool windows from being closed while a modal step of a counting
// dialog runs over them.
#pragma once

#include "count/CountViewHost.h"

class CountDlgBusyGuard {
  public:
    explicit CountDlgBusyGuard(CountViewHost* view) : view_(view) {
        if (view_) view_->SetToolWindowsClosable(false);
    }
    ~CountDlgBusyGuard() {
        if (view_) view_->SetToolWindowsClosable(true);
    }
    CountDlgBusyGuard(const CountDlgBusyGuard&) = delete;
    CountDlgBusyGuard& operator=(const CountDlgBusyGuard&) = delete;

  private:
    CountViewHost* view_;
};
