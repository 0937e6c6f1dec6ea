// BatchSaveDlg.h - the folder and naming question of Batch Save for images that have no file yet.
#pragma once

#include <wx/dialog.h>

#include <cstdint>
#include <memory>
#include <string>

#include "app/prefs/NamingForm.h"
#include "files/CaptureNaming.h"

class SettingsStore;

// Asks once for a base folder, sub-folder style, name style, prefix and file type, with a sample
// of the resulting path. OK checks the folder (made absolute, created, writable) and the prefix,
// then stores the naming choice; Cancel stores nothing.
class CBatchSaveDlg : public wxDialog {
  public:
    // The up-down of the counter box; the other controls are the naming form's.
    static constexpr int kCounterSpin = 1149;

    // `target` is the astronomy target ("NA": none) for the sub-folder styles that name it.
    CBatchSaveDlg(wxWindow* parent, SettingsStore& settings, bool astronomy, const std::string& target);
    ~CBatchSaveDlg() override;

    // After OK: the checked folder, and the sequence numbering (start 1 and off unless chosen).
    const std::string& Folder() const { return folder_; }
    bool CounterEnabled() const { return counterEnabled_; }
    uint32_t CounterStart() const { return counterStart_; }
    // The naming of new files as chosen, on the program's other naming values.
    NamingSettings Naming(NamingSettings base) const;

  private:
    void OnOK(wxCommandEvent& event);

    SettingsStore& settings_;
    bool astronomy_;
    std::string target_;
    std::string folder_;
    std::string prefix_;
    std::string typeText_;
    int nameStyle_ = 0;
    int subfolder_ = 0;
    bool counterEnabled_ = false;
    uint32_t counterStart_ = 1;
    std::unique_ptr<NamingForm> form_;
};
