// OutputPage.h - the Output page of the trigger options sheet: where triggered frames go and how they are
// named.
#pragma once

#include <wx/panel.h>

#include <memory>
#include <string>

#include "app/prefs/NamingForm.h"

class SettingsStore;
class wxRadioButton;
class wxSizer;

// What happens to triggered and sequenced captures (shown in the video window, shown in a new window,
// saved to disk by the capture workers) and, for saving, the folder, naming and counter. Captures in
// the RAW format (kind 1) are always saved. Choices are read from and stored in the profile.
class OutputNamingGroup {
  public:
    static constexpr int kShowInVideo = 1638;
    static constexpr int kShowInWindow = 1492;
    static constexpr int kSaveToDisk = 1495;
    static constexpr int kSequenceCheck = NamingForm::kCounterCheck;
    static constexpr int kSequenceStart = NamingForm::kCounterEdit;
    static constexpr int kSequenceSpin = 1149;

    // kind: the capture format (1 RAW, else 0 RGB24 or 2 RGB48); owner: the page holding the controls.
    OutputNamingGroup(int kind, wxWindow* owner, SettingsStore& settings, bool astronomy,
                      const std::string& target);
    ~OutputNamingGroup();
    OutputNamingGroup(const OutputNamingGroup&) = delete;
    OutputNamingGroup& operator=(const OutputNamingGroup&) = delete;

    // Builds the radio buttons and the naming form with its counter into the owner's column and shows
    // the stored choices.
    void Init(wxSizer* column);
    void EnableControls();
    void UpdatePreview();
    // Stores the choices; false (after telling the user why) keeps the page open.
    bool Apply();
    // 0 shown in the video window, 1 shown in a new window, 2 saved to disk.
    int SeqMode() const { return seqMode_; }

  private:
    int kind_;
    wxWindow* owner_;
    SettingsStore& settings_;
    bool astronomy_;
    std::string target_;
    int seqMode_ = 0;
    int subdir_ = 0;
    int nameStyle_ = 0;
    std::string prefix_;
    std::string type_;
    std::string folder_;
    std::unique_ptr<NamingForm> form_;
    wxRadioButton* showInVideo_ = nullptr;
    wxRadioButton* showInWindow_ = nullptr;
    wxRadioButton* saveToDisk_ = nullptr;
};

class COutputPage : public wxPanel {
  public:
    COutputPage(wxWindow* parent, int captureFormat, SettingsStore& settings, bool astronomy,
                const std::string& target);
    bool Apply() { return group_.Apply(); }
    const OutputNamingGroup& Group() const { return group_; }

  private:
    OutputNamingGroup group_;
};
