// The modal progress dialog of a URL download and the job it runs.
#pragma once

#include <wx/dialog.h>

#include <atomic>
#include <string>
#include <thread>

#include "files/UrlDownload.h"

class wxGauge;
class wxThreadEvent;

// One download: the URL, what arrived, the worker and its result. The caller owns it.
struct DownloadJob {
    std::string url;
    DownloadResult result;
    std::thread worker;
    std::atomic<bool> cancel{false};
};

// The modal "Progress" dialog of a URL download: starts the worker, shows its percentage and
// closes itself when the transfer ends or the user cancels. It always ends with wxID_CANCEL;
// the caller then waits for the worker (JoinDownload) and reads the job's result.
class CDlGetProgressDlg : public wxDialog {
  public:
    static constexpr int kProgressBarId = 1169;

    CDlGetProgressDlg(wxWindow* parent, DownloadJob& job);
    ~CDlGetProgressDlg() override;
    int ShowModal() override;

  private:
    void OnTransfer(wxThreadEvent& event);
    void OnCancel(wxCommandEvent& event);

    DownloadJob& job_;
    wxGauge* bar_ = nullptr;
};

// Runs the dialog for `url` and returns the transfer's result once the worker has ended.
DownloadResult DownloadWithProgress(wxWindow* parent, const std::string& url);
