// ReportPage.h - the preferences page of report templates, and the name dialog of a cloned template.
#pragma once

#include "app/prefs/PreferencePage.h"
#include "view/NameDlg.h"

class Profile;
class wxButton;
class wxChoice;

// "Report": the templates by full path, the current one selected; Edit opens a template with the
// desktop's program, Clone... copies it under a new name and opens the copy, Delete removes it (while
// more than one is left), Reset puts the default templates back. Apply stores the current template.
class CReportPage : public CPreferencePage {
  public:
    static constexpr int kTemplateList = 1143;
    static constexpr int kEditButton = 1092;
    static constexpr int kCloneButton = 1101;
    static constexpr int kDeleteButton = 1131;
    static constexpr int kResetButton = 1097;
    static constexpr int kTipsEdit = 1141;

    CReportPage(wxWindow* parent, Profile& profile);

    bool OnApply() override;

  private:
    void BuildPage() override;
    void FillTemplateList();
    void UpdateButtons();
    std::string SelectedPath() const;
    void OnEdit();
    void OnClone();
    void OnDelete();
    void OnReset();

    Profile& profile_;
    wxChoice* list_ = nullptr;
    wxButton* edit_ = nullptr;
    wxButton* clone_ = nullptr;
    wxButton* delete_ = nullptr;
};

// The name of a cloned template: without any of < > : " / \ | ? * and not the name of a template
// there is already (with the kind's extension added as the clone will be).
class CReportNameDlg : public CNameDlg {
  public:
    static constexpr int kNameCapacity = 256;
    CReportNameDlg(wxWindow* parent, bool excel);

  protected:
    bool AcceptName() override;

  private:
    bool excel_;
};

// The template file name of a clone name: the kind's extension added unless the name ends with it,
// a final dot not doubled.
std::string ReportCloneFileName(const std::string& name, bool excel);
