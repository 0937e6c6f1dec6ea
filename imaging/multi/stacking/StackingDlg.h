// StackingDlg.h - image stacking: a video file's frames aligned to its first frame and averaged.
#pragma once

#include <wx/dialog.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/orielnam/Orielnam.h"
#include "platform/picfile/DibLayout.h"

class wxGauge;

// The network-camera library's calls that play a video file.
struct VideoReaderCalls {
    decltype(&::Orielnam_Open) Open = nullptr;
    decltype(&::Orielnam_StartPushMode) StartPushMode = nullptr;
    decltype(&::Orielnam_Step) Step = nullptr;
    decltype(&::Orielnam_get_Duration) get_Duration = nullptr;
    decltype(&::Orielnam_get_Pos) get_Pos = nullptr;
    decltype(&::Orielnam_Stop) Stop = nullptr;
};

// The progress dialog of one stacking run. It starts itself once shown, stacks frame by frame and
// ends with OK when two or more frames were stacked (the result is then MakeAverageImage), else with
// Cancel after saying why.
class CStackingDlg : public wxDialog {
  public:
    static constexpr int kBarId = 1169;

    CStackingDlg(wxWindow* parent, std::string path, VideoReaderCalls calls);
    ~CStackingDlg() override;

    // The average of the stacked frames (24 bits, no resolution); null when memory ran out.
    DibBuffer MakeAverageImage() const;
    int32_t Count() const { return count_; }
    int Progress() const;

  private:
    enum Step { kStart = 0, kStartFailed = 1, kEnded = 2, kStacked = 3 };
    static void OnFrame(void* context, const void* frame, int32_t size);
    void PostStep(Step step);
    void OnStep(int step);
    void StackFrame(const uint8_t* block, int32_t size);
    void Accumulate(const uint8_t* pixels);
    void CloseVideo();

    std::string path_;
    VideoReaderCalls calls_;
    OrielnamHandle video_ = nullptr;
    BitmapInfoHeader header_{};
    std::vector<uint8_t> reference_;
    std::vector<uint8_t> work_;
    std::vector<int32_t> sums_[3];  // blue, green, red
    int32_t count_ = 0;
    int32_t duration_;
    bool done_ = false;
    wxGauge* bar_;
};
