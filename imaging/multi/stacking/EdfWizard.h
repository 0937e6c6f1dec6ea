// EdfWizard.h - the focus-stacking wizard: images, method, pyramid parameters, alignment, reference.
#pragma once

#include <wx/wizard.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "imaging/multi/EdfEngine.h"

class wxButton;
class wxCheckBox;
class wxChoice;
class wxListBox;
class wxRadioButton;
class wxSlider;
class wxStaticText;

// Where the wizard keeps its settings between runs (the program's profile).
struct EdfSettings {
    std::function<int(const std::string& section, const std::string& name, int def)> read;
    std::function<void(const std::string& section, const std::string& name, int value)> write;
};

// One open image offered on the selection page. `image` gives the view's image at the time it is
// asked, so an image the view replaced meanwhile is the one used.
struct EdfCandidate {
    std::string name;
    std::function<uint8_t*()> image;
    double resolution;  // pixels per metre, 0 uncalibrated
};

enum EdfWizardMode { kEdfFromFiles = 0, kEdfFromOpenImages = 1, kEdfFromStrip = 2 };

// Slider position (1 to 201) of the alignment page to the maximum angle in tenths of a degree, and back.
int32_t EdfAngleOfPosition(int position);
int EdfPositionOfAngle(int32_t angle);

class EdfWizard;

class EdfSelectPage : public wxWizardPage {
  public:
    static constexpr int kOpenList = 1244;
    static constexpr int kSelectedList = 1239;
    static constexpr int kAdd = 1249;
    static constexpr int kAddAll = 1253;
    static constexpr int kDelete = 1256;
    static constexpr int kClear = 1259;

    EdfSelectPage(EdfWizard* wizard, std::vector<EdfCandidate> candidates);
    wxWizardPage* GetPrev() const override { return nullptr; }
    wxWizardPage* GetNext() const override;
    const std::vector<size_t>& Chosen() const { return chosen_; }
    std::vector<uint8_t*> ChosenImages() const;

  private:
    void Add(const std::vector<size_t>& entries, bool informationIcon);
    void UpdateButtons();

    EdfWizard* wizard_;
    std::vector<EdfCandidate> candidates_;
    std::vector<size_t> chosen_;  // indices of candidates in the order added
    wxListBox* open_;
    wxListBox* selected_;
};

class EdfMethodPage : public wxWizardPage {
  public:
    static constexpr int kMethodList = 1143;
    explicit EdfMethodPage(EdfWizard* wizard);
    wxWizardPage* GetPrev() const override;
    wxWizardPage* GetNext() const override;
    void Store();

  private:
    EdfWizard* wizard_;
    wxChoice* methods_;
};

class EdfPyramidPage : public wxWizardPage {
  public:
    static constexpr int kSliders[3] = {1421, 1423, 1425};
    static constexpr int kLabels[3] = {1141, 1177, 1182};
    static constexpr int kDefaults = 1092;
    explicit EdfPyramidPage(EdfWizard* wizard);
    wxWizardPage* GetPrev() const override;
    wxWizardPage* GetNext() const override;
    void Load();
    void Store();

  private:
    void ShowLevels(const int32_t (&values)[3]);
    EdfWizard* wizard_;
    int loadedFor_ = -1;
    wxSlider* sliders_[3];
    wxStaticText* labels_[3];
};

class EdfAlignPage : public wxWizardPage {
  public:
    static constexpr int kNone = 1197;
    static constexpr int kShiftScale = 1207;
    static constexpr int kRotate = 1206;
    static constexpr int kAngleSlider = 1421;
    static constexpr int kAngleLabel = 1141;
    explicit EdfAlignPage(EdfWizard* wizard);
    wxWizardPage* GetPrev() const override;
    wxWizardPage* GetNext() const override { return nullptr; }
    void Store();

  private:
    void ShowAngle();
    EdfWizard* wizard_;
    wxRadioButton* modes_[3];
    wxSlider* angle_;
    wxStaticText* angleLabel_;
};

class EdfFocusMeasurePage : public wxWizardPage {
  public:
    static constexpr int kAutoReference = 1059;
    explicit EdfFocusMeasurePage(EdfWizard* wizard);
    wxWizardPage* GetPrev() const override;
    wxWizardPage* GetNext() const override { return nullptr; }
    void Store();

  private:
    EdfWizard* wizard_;
    wxCheckBox* autoReference_;
};

// The wizard. After Run returns true: Method(), Alignment(), Params() and, from open images,
// ChosenImages() (the candidates' current images in the order chosen).
class EdfWizard : public wxWizard {
  public:
    EdfWizard(wxWindow* parent, EdfWizardMode mode, EdfSettings settings,
              std::vector<EdfCandidate> candidates = {});
    bool Run();

    int32_t Method() const { return method_; }
    int32_t Alignment() const { return alignment_; }
    const EdfParams& Params() const { return params_; }
    std::vector<uint8_t*> ChosenImages() const;

    EdfWizardMode mode() const { return mode_; }
    EdfSettings& settings() { return settings_; }
    int32_t& method() { return method_; }
    int32_t& alignment() { return alignment_; }
    EdfParams& params() { return params_; }
    EdfSelectPage* selectPage() const { return select_; }
    EdfMethodPage* methodPage() const { return method0_; }
    EdfPyramidPage* pyramidPage() const { return pyramid_; }
    EdfAlignPage* alignPage() const { return align_; }
    EdfFocusMeasurePage* focusMeasurePage() const { return focusMeasure_; }

  private:
    EdfWizardMode mode_;
    EdfSettings settings_;
    int32_t method_ = 0;
    int32_t alignment_ = 0;
    EdfParams params_{};
    EdfSelectPage* select_ = nullptr;
    EdfMethodPage* method0_ = nullptr;
    EdfPyramidPage* pyramid_ = nullptr;
    EdfAlignPage* align_ = nullptr;
    EdfFocusMeasurePage* focusMeasure_ = nullptr;
};
