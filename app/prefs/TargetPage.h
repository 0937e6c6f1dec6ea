// TargetPage.h - the preferences page that edits, imports and exports the astronomy target list.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/prefs/PreferencePage.h"

struct AppState;
class wxListCtrl;

// Holds a copy of the run's targets; Apply makes it the run's list (SetTargetList).
class CTargetPage : public CPreferencePage {
  public:
    enum : int { kTargetList = 1136, kAdd = 1175, kRemove = 1343, kUp = 1346, kDown = 1350 };
    enum : int { kImport = 1334, kExport = 1329 };

    // `main` is the window whose toolbar holds the target combo.
    CTargetPage(wxWindow* parent, AppState& state, wxWindow* main);

    const std::vector<std::string>& Names() const { return list_; }
    // Asks for the file to import (save false) or export to; empty when cancelled. The system's file
    // dialogs unless set.
    std::function<std::string(bool save)> chooseFile;
    bool OnApply() override;

  protected:
    void BuildPage() override;

  private:
    void FillList(int selection);
    void UpdateButtons();
    int SelectedItem() const;
    void OnAdd();
    void OnRemove();
    void Move(int by);
    std::string AskTargetFile(bool save);
    void OnImport();
    void OnExport();

    AppState& state_;
    wxWindow* main_;
    std::vector<std::string> list_;
    wxListCtrl* listCtrl_ = nullptr;
};
