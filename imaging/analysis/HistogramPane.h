// HistogramPane.h - the histogram docking pane: the active image's histogram or the live one of a
// driver camera, with zoom, pause, options and text export.
#pragma once

#include <wx/panel.h>

#include <cstdint>
#include <functional>

class CHistogramCtrl;
class ICam;
class wxToolBar;

// The profile values of the pane, section "Histogram"; the main frame hands its profile in.
struct HistogramPaneProfile {
    std::function<int(const char* name, int def)> read;
    std::function<void(const char* name, int value)> write;
};

// The pane: a vertical toolbar at the left and the drawing control beside it.
class CHistogramPane : public wxPanel {
  public:
    static constexpr int kPaneId = 505;
    // Camera kinds of AttachCamera.
    static constexpr int kCameraNone = 0;
    static constexpr int kCameraDriver = 1;

    CHistogramPane(wxWindow* parent, HistogramPaneProfile profile);
    ~CHistogramPane() override;

    // Driver camera (kind 1): follows its live histograms while shown and not paused. Kind 0 with a
    // camera removes that camera's callback and keeps what is shown; anything else empties the pane.
    void AttachCamera(ICam* camera, int cameraKind);
    ICam* camera() const { return camera_; }

    CHistogramCtrl* Control() const { return control_; }
    wxToolBar* ToolBar() const { return toolbar_; }
    bool Paused() const { return paused_; }
    // Asked when the pane is shown or hidden without a camera: the active view feeds it again.
    std::function<void()> refreshFromView;

    // Writes the shown histogram as text; false when there is none or the file could not be written.
    bool ExportText(const std::string& path) const;

  private:
    void AdjustLayout();
    void InstallCallback(bool install);
    void OnShow(wxShowEvent& event);
    void OnExport();
    void RunOptions();
    void UpdateButtons();

    HistogramPaneProfile profile_;
    CHistogramCtrl* control_ = nullptr;
    wxToolBar* toolbar_ = nullptr;
    ICam* camera_ = nullptr;
    bool paused_ = false;
};

// The application's histogram pane while it exists, null otherwise.
CHistogramPane* ApplicationHistogramPane();
// Whether the application's histogram pane is there and shown.
bool HistogramPaneShown();
// A still image's histogram for the pane: 2^bits counts per channel (one channel, or red, green and
// blue blocks); bits 0 with null counts empties the pane.
void FeedHistogramPane(int bits, bool mono, const uint32_t* counts);
