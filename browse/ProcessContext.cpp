// ProcessContext.cpp - the job context's worker thread and progress reports, and the progress dialog.
#include "browse/ProcessContext.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include <algorithm>
#include <system_error>

#include "platform/lingo/LingoDialog.h"

wxDEFINE_EVENT(EVT_JOB_PROGRESS, wxThreadEvent);

ProcessContextBase::~ProcessContextBase() {
    if (!worker_.joinable()) return;
    if (!resumed_) {
        // Never resumed: the body must not run; the thread ends at once.
        cancel = 1;
        resume_.set_value(false);
    }
    if (worker_.get_id() == std::this_thread::get_id())
        worker_.detach();
    else
        worker_.join();
}

bool ProcessContextBase::StartSuspended(std::function<void()> body) {
    if (worker_.joinable()) return false;
    try {
        worker_ = std::thread([this, go = resume_.get_future(), body = std::move(body)]() mutable {
            if (go.get()) body();
            finished_ = true;
        });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void ProcessContextBase::Resume() {
    if (!worker_.joinable() || resumed_) return;
    resumed_ = true;
    resume_.set_value(true);
}

void ProcessContextBase::SetProgressWindow(wxWindow* window) {
    std::lock_guard<std::mutex> guard(windowLock_);
    progressWindow_ = window;
}

bool ProcessContextBase::HasProgressWindow() {
    std::lock_guard<std::mutex> guard(windowLock_);
    return progressWindow_ != nullptr;
}

void ProcessContextBase::PostProgress(int percent) {
    std::lock_guard<std::mutex> guard(windowLock_);
    if (!progressWindow_) return;
    auto* event = new wxThreadEvent(EVT_JOB_PROGRESS);
    event->SetInt(percent);
    wxQueueEvent(progressWindow_, event);
}

CProgressDlg::CProgressDlg(wxWindow* parent, ProcessContextBase* job)
    : wxDialog(parent, wxID_ANY, "Progress"), job_(job) {
    job_->AddRef();
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    bar_ = new wxGauge(this, kBarId, 100, wxDefaultPosition, wxSize(FromDIP(300), -1));
    sizer->Add(bar_, 0, wxALL | wxEXPAND, FromDIP(10));
    sizer->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxALL | wxALIGN_CENTER_HORIZONTAL, FromDIP(10));
    SetSizerAndFit(sizer);
    lingo_dialog(this, "IDD_PROGRESS");
    Bind(EVT_JOB_PROGRESS, &CProgressDlg::OnProgress, this);
    Bind(wxEVT_BUTTON, &CProgressDlg::OnCancelButton, this, wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) {
        wxCommandEvent cancel;
        OnCancelButton(cancel);
    });
}

CProgressDlg::~CProgressDlg() {
    job_->SetProgressWindow(nullptr);
    job_->Release();
}

int CProgressDlg::ShowModal() {
    // The worker reports here only once the dialog exists; it starts working now.
    job_->SetProgressWindow(this);
    job_->Resume();
    const int answer = wxDialog::ShowModal();
    job_->SetProgressWindow(nullptr);
    return answer;
}

void CProgressDlg::OnProgress(wxThreadEvent& event) {
    const int percent = event.GetInt();
    if (percent > 100) {
        // The job ended by itself: its cancel flag stays clear, so a failure is still reported.
        if (IsModal()) EndModal(wxID_CANCEL);
        return;
    }
    bar_->SetValue(std::max(0, percent));
}

void CProgressDlg::OnCancelButton(wxCommandEvent&) {
    if (cancelling_) return;
    cancelling_ = true;
    if (job_->HasWorker()) {
        job_->cancel = 1;
        // The worker reads the flag and ends soon; events keep flowing meanwhile.
        while (!job_->WorkerFinished()) {
            wxTheApp->Yield(true);
            wxMilliSleep(5);
        }
    }
    if (IsModal()) EndModal(wxID_CANCEL);
    cancelling_ = false;
}
