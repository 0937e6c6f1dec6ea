// TimeLapseWizard.h - the three-page wizard that sets up a microscope time-lapse.
#pragma once

#include <wx/wizard.h>

#include <memory>
#include <string>

#include "app/prefs/NamingForm.h"
#include "capture/TimeLapseJob.h"

class SettingsStore;
class wxCheckBox;
class wxRadioButton;
class wxSpinButton;
class wxTextCtrl;

class CAutoSheet;

// Page 1: images or one AVI, every frame or one per time slot, and the number of images.
class CAutoStep1Page : public wxWizardPage {
  public:
    static constexpr int kImageRadio = 1206;
    static constexpr int kAviRadio = 1029;
    static constexpr int kEveryFrameRadio = 1197;
    static constexpr int kTimeSlotRadio = 1207;
    static constexpr int kIntervalEdit = 1027;
    static constexpr int kIntervalSpin = 1149;
    static constexpr int kLimitCheck = 1030;
    static constexpr int kTotalEdit = 1034;
    static constexpr int kTotalSpin = 1167;

    CAutoStep1Page(CAutoSheet* sheet, TimeLapseJob& job, SettingsStore& settings);
    wxWizardPage* GetPrev() const override { return nullptr; }
    wxWizardPage* GetNext() const override;
    // Reads the interval and the count into the job; false after showing the range message.
    bool ExchangeData();
    // Leaving by Next: the kind of the job, and the page's values stored.
    void StoreChoices();

  private:
    void UpdateEnabling();

    CAutoSheet* sheet_;
    TimeLapseJob& job_;
    SettingsStore& settings_;
    wxRadioButton* image_ = nullptr;
    wxRadioButton* avi_ = nullptr;
    wxRadioButton* everyFrame_ = nullptr;
    wxRadioButton* timeSlot_ = nullptr;
    wxTextCtrl* interval_ = nullptr;
    wxSpinButton* intervalSpin_ = nullptr;
    wxCheckBox* limit_ = nullptr;
    wxTextCtrl* total_ = nullptr;
    wxSpinButton* totalSpin_ = nullptr;
};

// Page 2: where the images go and how they are named.
class CAutoStep2Page : public wxWizardPage {
  public:
    // The up-down of the counter box; the other controls are the naming form's.
    static constexpr int kCounterSpin = 1167;

    CAutoStep2Page(CAutoSheet* sheet, TimeLapseJob& job, SettingsStore& settings, bool rawMode);
    ~CAutoStep2Page() override;
    wxWizardPage* GetPrev() const override;
    wxWizardPage* GetNext() const override { return nullptr; }
    bool OnWizardFinish();

  private:
    void UpdateSample();

    CAutoSheet* sheet_;
    TimeLapseJob& job_;
    SettingsStore& settings_;
    bool rawMode_;
    std::unique_ptr<NamingForm> form_;
};

// Page 3: the AVI file, its compression, quality and frame rate.
class CAutoStep3Page : public wxWizardPage {
  public:
    static constexpr int kFileEdit = 1035;
    static constexpr int kNoneRadio = 1197;
    static constexpr int kMjpgRadio = 1207;
    static constexpr int kQualityEdit = 1039;
    static constexpr int kQualitySpin = 1149;
    static constexpr int kRateEdit = 1041;
    static constexpr int kRateSpin = 1167;

    CAutoStep3Page(CAutoSheet* sheet, TimeLapseJob& job, SettingsStore& settings);
    wxWizardPage* GetPrev() const override;
    wxWizardPage* GetNext() const override { return nullptr; }
    bool OnWizardFinish();

  private:
    // The number in `edit` within min..max, else false after the message.
    bool ReadNumber(wxTextCtrl* edit, int min, int max, int32_t& value);
    void UpdateEnabling();

    CAutoSheet* sheet_;
    TimeLapseJob& job_;
    SettingsStore& settings_;
    wxTextCtrl* file_ = nullptr;
    wxRadioButton* none_ = nullptr;
    wxRadioButton* mjpg_ = nullptr;
    wxTextCtrl* quality_ = nullptr;
    wxSpinButton* qualitySpin_ = nullptr;
    wxTextCtrl* rate_ = nullptr;
};

// The time-lapse wizard: fills `job` from the stored choices and the user's answers. Only Finish
// (RunWizard true) starts a time-lapse; page 1 stores its values whenever Next leaves it.
class CAutoSheet : public wxWizard {
  public:
    // `rawMode`: the capture format is RAW, so the images are DNG or RAW files.
    CAutoSheet(wxWindow* parent, bool rawMode, TimeLapseJob& job, SettingsStore& settings);
    bool Run();

    CAutoStep1Page* Step1() const { return step1_; }
    CAutoStep2Page* Step2() const { return step2_; }
    CAutoStep3Page* Step3() const { return step3_; }

  private:
    void OnPageChanging(wxWizardEvent& event);

    CAutoStep1Page* step1_;
    CAutoStep2Page* step2_;
    CAutoStep3Page* step3_;
};
