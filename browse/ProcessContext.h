// ProcessContext.h - reference-counted job contexts of background work and the progress dialog.
#pragma once

#include <wx/dialog.h>
#include <wx/gauge.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

#include "platform/picfile/DibLayout.h"

// Thread-safe reference counting: the holder that drops the last reference deletes the object.
class tasko_smartptr_mtbase {
  public:
    virtual ~tasko_smartptr_mtbase() = default;
    void AddRef() { refs_.fetch_add(1); }
    void Release() {
        if (refs_.fetch_sub(1) == 1) delete this;
    }
    int32_t RefCount() const { return refs_.load(); }

  private:
    std::atomic<int32_t> refs_{0};
};

// A job that a worker thread, the progress dialog and the main window share.
class ProcessContextBase : public tasko_smartptr_mtbase {
  public:
    static constexpr int kProgressDone = 101;

    ~ProcessContextBase() override;

    // Creates the worker thread, held until `Resume`. False when the thread cannot be started.
    bool StartSuspended(std::function<void()> body);
    bool HasWorker() const { return worker_.joinable(); }
    void Resume();
    // Whether the worker's body has returned (or will never run).
    bool WorkerFinished() const { return finished_.load(); }

    // The progress window the worker reports to (null: none); set and cleared by the dialog.
    void SetProgressWindow(wxWindow* window);
    bool HasProgressWindow();
    // Sends a percentage (above 100: the job ended) to the progress window when it exists.
    void PostProgress(int percent);

    std::atomic<int32_t> cancel{0};
    DibBuffer result;

  private:
    std::thread worker_;
    std::promise<bool> resume_;
    bool resumed_ = false;
    std::atomic<bool> finished_{false};
    std::mutex windowLock_;
    wxWindow* progressWindow_ = nullptr;
};

wxDECLARE_EVENT(EVT_JOB_PROGRESS, wxThreadEvent);

// The modal progress bar in front of a job's worker; it holds one reference to the job.
class CProgressDlg : public wxDialog {
  public:
    static constexpr int kBarId = 1169;

    CProgressDlg(wxWindow* parent, ProcessContextBase* job);
    ~CProgressDlg() override;

    int ShowModal() override;
    int Position() const { return bar_->GetValue(); }

  private:
    void OnProgress(wxThreadEvent& event);
    void OnCancelButton(wxCommandEvent& event);

    ProcessContextBase* job_;
    wxGauge* bar_;
    bool cancelling_ = false;
};
