// ExportOptionsDlg.h - the label size and weight of measurements drawn into exported images.
#pragma once

#include <wx/dialog.h>

class SettingsStore;
class wxChoice;
class wxSlider;
class wxStaticText;

// What the export options size: measurement labels, or the marks of a manual count.
enum class ExportOptionsKind { kLabels, kManualMarks };

// "Export Options": the label font height as a percentage of the image's default height (one
// sixty-fourth of its rows) and the weight; OK stores ExportOptions\fontzoom and fontweight. For the
// marks of a manual count the "height" is the marker size percentage (the default being the image's
// rows * 100 / 1024), kept in ManualCountExport\zoom and weight.
class CExportOptionsDlg : public wxDialog {
  public:
    static constexpr int kBaseHeightText = 1141;
    static constexpr int kFontHeightText = 1177;
    static constexpr int kZoomSlider = 1409;
    static constexpr int kWeightList = 1156;
    static constexpr int kDefaultsButton = 1092;

    // Reads the stored zoom (clamped to 25..400) and weight (0..2) for an image of `imageHeight` rows.
    CExportOptionsDlg(wxWindow* parent, SettingsStore& settings, int imageHeight,
                      ExportOptionsKind kind = ExportOptionsKind::kLabels);

    int BaseHeight() const { return baseHeight_; }
    int FontHeight() const { return fontHeight_; }
    int FontWeight() const { return fontWeight_; }
    int Zoom() const { return zoom_; }

  private:
    void ShowHeights();
    void OnDefaults(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);

    SettingsStore& settings_;
    ExportOptionsKind kind_;
    int baseHeight_;
    int fontHeight_;
    int fontWeight_;
    int zoom_;
    wxSlider* slider_ = nullptr;
    wxChoice* weights_ = nullptr;
    wxStaticText* base_ = nullptr;
    wxStaticText* height_ = nullptr;
};
