// NamingForm.h - the folder and file-naming controls that the capture preference pages share.
#pragma once

#include <functional>
#include <string>
#include <vector>

class SettingsStore;
class wxChoice;
class wxSizer;
class wxTextCtrl;
class wxWindow;

// Base folder (1039) with its browse button, sub-folder style (1501), name style (1143), prefix
// (1012), file type (1015) and a sample path (1068), built into a page's column.
class NamingForm {
  public:
    static constexpr int kFolderEdit = 1039;
    static constexpr int kBrowseButton = 1040;
    static constexpr int kSubfolderList = 1501;
    static constexpr int kNameStyleList = 1143;
    static constexpr int kPrefixEdit = 1012;
    static constexpr int kTypeList = 1015;
    static constexpr int kSample = 1068;
    static constexpr int kCounterStyle = 6;

    // `types` fills the type list and `type` selects the last entry that begins with it.
    NamingForm(wxWindow* page, wxSizer* column, bool astronomy, const std::string& target,
               const std::vector<std::string>& types, const std::string& type);

    // Called after any control of the form changed.
    void OnChange(std::function<void()> changed);
    void Fill(const std::string& folder, int subfolder, int nameStyle, const std::string& prefix);

    // The folder made absolute, created and writable; empty after telling the user why not.
    std::string CheckedFolder(wxWindow* page, const SettingsStore& settings) const;
    // The trimmed prefix; false after "ids_filenr" for a forbidden character.
    bool CheckedPrefix(wxWindow* page, std::string& prefix) const;
    int Subfolder() const;
    int NameStyle() const;
    // The selected type up to its first blank.
    std::string Type() const;
    // Shows folder/sub-folder/prefix + name + "." + extension; style 6 shows `number` ("0001").
    void ShowSample(const std::string& extension, const std::string& number = "0001",
                    const std::string& separator = "");

    // Greys or enables every control of the form but the sample.
    void Enable(bool on);

    wxTextCtrl* FolderEdit() const { return folder_; }
    wxChoice* TypeList() const { return type_; }

  private:
    wxWindow* page_;
    bool astronomy_;
    std::string target_;
    wxTextCtrl* folder_ = nullptr;
    wxWindow* browse_ = nullptr;
    wxChoice* subfolder_ = nullptr;
    wxChoice* nameStyle_ = nullptr;
    wxTextCtrl* prefix_ = nullptr;
    wxChoice* type_ = nullptr;
    wxTextCtrl* sample_ = nullptr;
};

// The file types of captures in raw format: "dng (DNG)" and "raw (RAW)".
std::vector<std::string> RawCaptureFormatList();
