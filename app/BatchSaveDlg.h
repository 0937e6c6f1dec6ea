// BatchSaveDlg.h - the folder and naming question of Batch Save for images that have no file yet.
#pragma once

#include <wx/dialog.h>

#include <cstdint>
#include <string>
#include <vector>

#include "files/CaptureNaming.h"

class SettingsStore;
class wxCheckBox;
class wxChoice;
class wxSpinCtrl;
class wxTextCtrl;

// The sub-folder styles: three in microscope mode, eight in astronomy mode.
std::vector<std::string> CaptureSubfolderStyles(bool astronomy);
// The six time styles of file names, then the numbered style.
std::vector<std::string> CaptureNameStyles();

// The capture file types, "ext (NAME)": every writable capture format of the image-file
// component, then "fit (FITS)" in astronomy mode, or "bmp (BMP)" in microscope mode when allowed.
std::vector<std::string> CaptureFormatList(bool astronomy, bool allowBmp);

// Asks once for a base folder, sub-folder style, name style, prefix and file type, with a sample
// of the resulting path. OK checks the folder (made absolute, created, writable) and the prefix,
// then stores the naming choice; Cancel stores nothing.
class CBatchSaveDlg : public wxDialog {
  public:
    static constexpr int kFolderEdit = 1039;
    static constexpr int kBrowseButton = 1040;
    static constexpr int kSubfolderList = 1501;
    static constexpr int kNameStyleList = 1143;
    static constexpr int kPrefixEdit = 1012;
    static constexpr int kTypeList = 1015;
    static constexpr int kCounterCheck = 1059;
    static constexpr int kCounterEdit = 1041;
    static constexpr int kSample = 1068;
    static constexpr int kCounterStyle = 6;

    // `target` is the astronomy target ("NA": none) for the sub-folder styles that name it.
    CBatchSaveDlg(wxWindow* parent, SettingsStore& settings, bool astronomy, const std::string& target);

    // After OK: the checked folder, and the sequence numbering (start 1 and off unless chosen).
    const std::string& Folder() const { return folder_; }
    bool CounterEnabled() const { return counterEnabled_; }
    uint32_t CounterStart() const { return counterStart_; }
    // The naming of new files as chosen, on the program's other naming values.
    NamingSettings Naming(NamingSettings base) const;

  private:
    void UpdateSample();
    void UpdateCounterControls();
    bool CheckFolder();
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

    wxTextCtrl* folderEdit_ = nullptr;
    wxChoice* subfolderList_ = nullptr;
    wxChoice* nameStyleList_ = nullptr;
    wxTextCtrl* prefixEdit_ = nullptr;
    wxChoice* typeList_ = nullptr;
    wxCheckBox* counterCheck_ = nullptr;
    wxSpinCtrl* counterEdit_ = nullptr;
    wxTextCtrl* sample_ = nullptr;
};
