// The URL download behind its progress dialog: worker, progress reports, cancel.
#include "files/DownloadProgressDlg.h"

#include <wx/button.h>
#include <wx/event.h>
#include <wx/gauge.h>
#include <wx/sizer.h>

#include <algorithm>

#include "platform/lingo/LingoDialog.h"

namespace {

// The worker's report: an int percentage, or "ended" with the extra long set.
wxDEFINE_EVENT(EVT_DOWNLOAD_TRANSFER, wxThreadEvent);

}  // namespace

// Keeps a reference to `job`, which must outlive the dialog. The handlers are bound here, before
// ShowModal starts the worker that posts to them.
CDlGetProgressDlg::CDlGetProgressDlg(wxWindow* parent, DownloadJob& job)
    : wxDialog(parent, wxID_ANY, "Progress"), job_(job) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    bar_ = new wxGauge(this, kProgressBarId, 100, wxDefaultPosition, wxSize(FromDIP(300), -1));
    sizer->Add(bar_, 0, wxALL | wxEXPAND, FromDIP(10));
    sizer->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxALL | wxALIGN_CENTER_HORIZONTAL, FromDIP(10));
    SetSizerAndFit(sizer);
    lingo_dialog(this, "IDD_PROGRESS");
    Bind(EVT_DOWNLOAD_TRANSFER, &CDlGetProgressDlg::OnTransfer, this);
    Bind(wxEVT_BUTTON, &CDlGetProgressDlg::OnCancel, this, wxID_CANCEL);
}

// Joining here keeps the window alive for as long as the worker may queue events to it; it blocks
// until DownloadUrl returns.
CDlGetProgressDlg::~CDlGetProgressDlg() {
    // Reports still queued for the dialog go with it; the worker must be over by now.
    if (job_.worker.joinable()) job_.worker.join();
}

int CDlGetProgressDlg::ShowModal() {
    job_.worker = std::thread([this] {
        job_.result = DownloadUrl(
            job_.url, DownloadLimits{},
            [this](uint64_t received, uint64_t total) {
                // Without a known total there is no percentage, so the bar stays where it is.
                if (total == 0) return;
                auto* event = new wxThreadEvent(EVT_DOWNLOAD_TRANSFER);
                event->SetInt(int(received * 100 / total));
                // wxQueueEvent takes ownership of the event and may be called from the worker
                // thread, which must not touch the gauge itself.
                wxQueueEvent(this, event);
            },
            &job_.cancel);
        // Sent after success and failure alike; the outcome itself is in job_.result.
        auto* ended = new wxThreadEvent(EVT_DOWNLOAD_TRANSFER);
        ended->SetExtraLong(1);
        wxQueueEvent(this, ended);
    });
    return wxDialog::ShowModal();
}

void CDlGetProgressDlg::OnTransfer(wxThreadEvent& event) {
    if (event.GetExtraLong() == 0) {
        bar_->SetValue(std::clamp(event.GetInt(), 0, 100));
        return;
    }
    job_.cancel = true;
    if (IsModal()) EndModal(wxID_CANCEL);
}

void CDlGetProgressDlg::OnCancel(wxCommandEvent&) {
    job_.cancel = true;
    // The end report and the button can both arrive; whichever comes second finds the dialog no
    // longer modal.
    if (IsModal()) EndModal(wxID_CANCEL);
}

DownloadResult DownloadWithProgress(wxWindow* parent, const std::string& url) {
    DownloadJob job;
    job.url = url;
    {
        // The inner scope destroys the dialog, and so joins the worker, before the result is read.
        CDlGetProgressDlg dialog(parent, job);
        dialog.ShowModal();
    }
    return std::move(job.result);
}
