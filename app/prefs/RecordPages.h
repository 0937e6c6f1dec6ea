// RecordPages.h - the Record, Quick Record, automatic-capture and Quick Save pages of the preferences sheet.
#pragma once

#include <memory>

#include "app/prefs/PreferencePage.h"

class NamingForm;
class Profile;
class wxCheckBox;
class wxChoice;
class wxRadioButton;
class wxSpinButton;
class wxTextCtrl;
struct AppState;

// A whole number typed into an edit, checked against its range on Apply.
struct PageNumberField {
    wxTextCtrl* edit = nullptr;
    wxSpinButton* spin = nullptr;
    void Enable(bool on) const;
};

// Astronomy: where recordings go and how they are named (folder, naming, SER/AVI/MP4), the rename
// dialog, and the time and frame limits.
class CRecordPage : public CPreferencePage {
  public:
    static constexpr int kShowRename = 1059;
    static constexpr int kOptions = 1092;
    // The container list's MP4 entry, the one container with encoder options.
    static constexpr int kMp4Container = 2;
    static constexpr int kTimeLimitCheck = 1066;
    static constexpr int kTimeLimit = 1086;
    static constexpr int kFrameLimitCheck = 1172;
    static constexpr int kFrameLimit = 1089;

    CRecordPage(wxWindow* parent, Profile& profile, AppState& state);
    ~CRecordPage() override;
    bool OnApply() override;

  private:
    void BuildPage() override;
    void UpdateSample();

    Profile& profile_;
    AppState& state_;
    std::unique_ptr<NamingForm> form_;
    wxCheckBox* showRename_ = nullptr;
    wxCheckBox* timeOn_ = nullptr;
    wxCheckBox* frameOn_ = nullptr;
    PageNumberField time_;
    PageNumberField frames_;
};

// Astronomy: how many videos a batch recording makes and the seconds between them.
class CBatchRecordPage : public CPreferencePage {
  public:
    static constexpr int kNumber = 1086;
    static constexpr int kInterval = 1089;
    static constexpr int kLowestNumber = 2;
    static constexpr int kHighestNumber = 10000;
    static constexpr int kLongestInterval = 36000;

    CBatchRecordPage(wxWindow* parent, Profile& profile);
    bool OnApply() override;

  private:
    void BuildPage() override;

    Profile& profile_;
    int number_;
    int interval_;
    PageNumberField numberField_;
    PageNumberField intervalField_;
};

// Microscope: quick recording on or off and the rename dialog.
class CQuickRecordPage : public CPreferencePage {
  public:
    static constexpr int kEnable = 1066;
    static constexpr int kShowRename = 1059;
    static constexpr int kTip = 1141;
    static constexpr int kFileNameOptions = 1478;
    static constexpr int kDirectoryOptions = 1589;

    CQuickRecordPage(wxWindow* parent, Profile& profile, AppState& state);
    bool OnApply() override;

  private:
    void BuildPage() override;

    Profile& profile_;
    AppState& state_;
    wxCheckBox* enable_ = nullptr;
    wxCheckBox* showRename_ = nullptr;
};

// Astronomy: the folder and naming of automatically captured images, every frame or one every N
// seconds, and an optional count. The mode, interval and count hold for the running program only.
class CAutoastroPage : public CPreferencePage {
  public:
    static constexpr int kEveryFrame = 1197;
    static constexpr int kTimeSlot = 1207;
    static constexpr int kInterval = 1027;
    static constexpr int kLimitCheck = 1030;
    static constexpr int kCount = 1034;

    // captureFormat: the camera pane's (1 RAW lists only FITS).
    CAutoastroPage(wxWindow* parent, Profile& profile, AppState& state, int captureFormat);
    ~CAutoastroPage() override;
    bool OnApply() override;

  private:
    void BuildPage() override;
    void EnableFields();

    Profile& profile_;
    AppState& state_;
    int captureFormat_;
    std::unique_ptr<NamingForm> form_;
    wxRadioButton* everyFrame_ = nullptr;
    wxRadioButton* timeSlot_ = nullptr;
    wxCheckBox* limit_ = nullptr;
    PageNumberField interval_;
    PageNumberField count_;
};

// Microscope: the folder, naming and file types that Quick Save uses, and its rename dialog.
class CQuickSavePage : public CPreferencePage {
  public:
    static constexpr int kRawTypeList = 1733;
    static constexpr int kShowRename = 1059;
    static constexpr int kTip = 1104;

    CQuickSavePage(wxWindow* parent, Profile& profile, AppState& state);
    ~CQuickSavePage() override;
    bool OnApply() override;

  private:
    void BuildPage() override;

    Profile& profile_;
    AppState& state_;
    std::unique_ptr<NamingForm> form_;
    wxChoice* rawType_ = nullptr;
    wxCheckBox* showRename_ = nullptr;
};
