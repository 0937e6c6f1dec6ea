// HistogramPane.h - the histogram docking pane and the camera whose samples it shows.
#pragma once

#include <wx/panel.h>

#include <array>
#include <cstdint>

// The histogram docking pane: 256 bins of the attached camera's or image's samples.
class CHistogramPane : public wxPanel {
  public:
    static constexpr int kPaneId = 505;

    explicit CHistogramPane(wxWindow* parent);

    // Connects the pane to an opened camera, or disconnects it with nulls; the bins clear.
    void AttachCamera(void* camera, int cameraKind);
    void* camera() const { return camera_; }

  private:
    void OnPaint(wxPaintEvent& event);

    void* camera_ = nullptr;
    int cameraKind_ = 0;
    std::array<uint32_t, 256> bins_{};
};
