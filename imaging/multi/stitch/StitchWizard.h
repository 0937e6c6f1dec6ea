// StitchWizard.h - the stitching wizard: the images (from open images), then the two option pages.
#pragma once

#include <wx/wizard.h>

#include <vector>

#include "imaging/multi/stitch/ImagePicker.h"
#include "imaging/multi/stitch/StitchOptions.h"

class wxChoice;
class wxSlider;
class wxStaticText;
class CStitchPropertySheet;

class CStitchImagePage : public wxWizardPageSimple {
  public:
    CStitchImagePage(CStitchPropertySheet* sheet, std::vector<ImageListItem> available);
    ImagePicker& picker() { return *picker_; }

  private:
    ImagePicker* picker_ = nullptr;
};

class CStitchOption1Page : public wxWizardPageSimple {
  public:
    static constexpr int kDirection = 1143;
    static constexpr int kProjection = 1147;
    static constexpr int kSeamFinder = 1152;
    static constexpr int kExposureCompensation = 1156;
    static constexpr int kBundleAdjust = 1160;
    static constexpr int kDefaults = 1092;

    CStitchOption1Page(CStitchPropertySheet* sheet);
    // Reads the combos into the options and stores them.
    void Store();

  private:
    void ShowOptions();
    CStitchPropertySheet* sheet_;
    wxChoice* combos_[5];
};

class CStitchOption2Page : public wxWizardPageSimple {
  public:
    static constexpr int kSliders[4] = {1421, 1423, 1425, 1426};
    static constexpr int kValues[4] = {1141, 1177, 1182, 1145};
    static constexpr int kDefaults = 1092;

    CStitchOption2Page(CStitchPropertySheet* sheet);
    void Store();

  private:
    void ShowOptions();
    CStitchPropertySheet* sheet_;
    wxSlider* sliders_[4];
    wxStaticText* values_[4];
};

// With `available` the three-page form over open images; without, the two option pages alone
// (for files and thumbnails, which choose their images themselves). Options() holds the stored
// options, as the user left them.
class CStitchPropertySheet : public wxWizard {
  public:
    CStitchPropertySheet(wxWindow* parent, StitchSettings settings,
                         std::vector<ImageListItem> available = {});
    // True when the user finished the wizard.
    bool Run();

    const StitchOptions& Options() const { return options_; }
    StitchOptions& options() { return options_; }
    const StitchSettings& settings() const { return settings_; }
    CStitchImagePage* imagePage() const { return image_; }
    CStitchOption1Page* option1Page() const { return option1_; }
    CStitchOption2Page* option2Page() const { return option2_; }

  private:
    StitchSettings settings_;
    StitchOptions options_;
    CStitchImagePage* image_ = nullptr;
    CStitchOption1Page* option1_ = nullptr;
    CStitchOption2Page* option2_ = nullptr;
};
