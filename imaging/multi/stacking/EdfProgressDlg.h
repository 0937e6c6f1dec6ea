// EdfProgressDlg.h - runs one focus-stacking job behind a progress bar with Cancel.
#pragma once

#include <wx/dialog.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "imaging/multi/EdfEngine.h"
#include "platform/picfile/DibLayout.h"

class wxGauge;

// What a finished job hands on: the fused 24-bit image, or for a failed file job its code and
// the failing file's name (empty when none).
struct EdfJobOutcome {
    std::function<void(DibBuffer result)> finished;
    std::function<void(int32_t code, const std::string& file)> fileJobFailed;
};

// Submits the job when shown modally and ends with the job: on its result (handed to
// `outcome.finished`), on an error (the engine cancelled) or on Cancel (which waits for the engine).
class EdfProgressDlg : public wxDialog {
  public:
    static constexpr int kProgressBar = 1169;
    static constexpr int kCancelButton = 1216;

    // A job on images in memory (24-bit, all of the first one's size).
    EdfProgressDlg(wxWindow* parent, std::vector<const uint8_t*> images, int32_t method, int32_t alignment,
                   const EdfParams& params, EdfJobOutcome outcome);
    // A job on files.
    EdfProgressDlg(wxWindow* parent, std::vector<std::string> files, int32_t method, int32_t alignment,
                   const EdfParams& params, EdfJobOutcome outcome);
    ~EdfProgressDlg() override;

    int ShowModal() override;
    int Progress() const;

  private:
    friend class EdfEngineEvent;
    void Build();
    void OnEngineEvent(intptr_t value, int32_t code);
    void Stop();

    std::vector<const uint8_t*> images_;
    std::vector<std::string> files_;
    int32_t jobWord_;
    EdfParams params_;
    EdfJobOutcome outcome_;
    DibBuffer result_;
    uint64_t ticket_;
    wxGauge* bar_ = nullptr;
};
