// VideoOverlaySheet.h - the Video Overlay sheet: the engine's marker and overlay-text pages.
#pragma once

#include <vector>

#include "app/prefs/PreferencePage.h"
#include "platform/framehub/FramehubMarkers.h"

class wxChoice;
class wxCheckBox;
class wxStaticText;
class wxTextCtrl;
class wxSpinButton;

// The marker page: type, sizes, offsets, rotation, colour and graduated scale of the engine's marker.
// Apply hands the record to the engine and tells the live frame.
class CMarkerGeoPage : public CPreferencePage {
  public:
    enum : int {
        kTypeId = 1143,
        kColourId = 1071,
        kScaleId = 1059,
        kRotationId = 1298,
        kRotationSpinId = 1301,
        kRotationLabelId = 1321,
    };
    static constexpr int kSizeIds[4] = {1077, 1084, 1090, 1094};
    static constexpr int kSizeSpinIds[4] = {1163, 1282, 1285, 1288};
    static constexpr int kSizeLabelIds[4] = {1104, 1108, 1112, 1262};
    static constexpr int kOffsetIds[2] = {1275, 1279};
    static constexpr int kOffsetSpinIds[2] = {1291, 1294};
    static constexpr int kOffsetLabelIds[2] = {1267, 1270};

    explicit CMarkerGeoPage(wxWindow* parent);
    bool OnApply() override;
    const MarkerGeometry& Record() const { return record_; }

  private:
    void BuildPage() override;
    void LayoutByType();

    MarkerGeometry record_{};
};

// The overlay-text page: position, font, background, date type and colours, clarity factor, and on the
// microscope template the scale bar.
class CMarkerTxtPage : public CPreferencePage {
  public:
    enum : int {
        kPositionId = 1143,
        kFontSizeId = 1147,
        kBackgroundId = 1152,
        kFontWeightId = 1156,
        kDateTypeId = 1160,
        kDateColourId = 1099,
        kClarityId = 1066,
        kClarityColourId = 1128,
        kScaleShowId = 1059,
        kMagnificationId = 1172,
        kScaleSizeId = 1690,
        kScaleColourId = 1297,
    };

    CMarkerTxtPage(wxWindow* parent, bool astronomy);
    bool OnApply() override;
    const MarkerText& Record() const { return record_; }

  private:
    void BuildPage() override;
    void UpdateEnabled();

    bool astronomy_;
    MarkerText record_{};
    std::vector<int> dateTypes_;
};

// The sheet of Video Overlay...: the text page, then the marker page, listed at the left.
class CVideoOverlaySheet : public CPreferencePageSheet {
  public:
    CVideoOverlaySheet(wxWindow* parent, bool astronomy);
};

// Video Overlay... of the main frame: the sheet, modal, with or without a live frame.
void BindVideoOverlayCommand(wxFrame& main, bool astronomy);
