// NamingForm.h - the folder and file-naming controls that the capture pages and dialogs share.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class SettingsStore;
class wxCheckBox;
class wxChoice;
class wxSizer;
class wxSpinButton;
class wxTextCtrl;
class wxWindow;

// The sub-folder styles: three in microscope mode, eight in astronomy mode.
std::vector<std::string> CaptureSubfolderStyles(bool astronomy);
// The six time styles of file names, then the numbered style.
std::vector<std::string> CaptureNameStyles();
// The capture file types, "ext (NAME)": every writable capture format of the image-file
// component, then "fit (FITS)" in astronomy mode, or "bmp (BMP)" in microscope mode when allowed.
std::vector<std::string> CaptureFormatList(bool astronomy, bool allowBmp);
// The file types of captures in raw format: "dng (DNG)" and "raw (RAW)".
std::vector<std::string> RawCaptureFormatList();
// The type text when the image writer knows it, else empty.
std::string KnownCaptureExtension(const std::string& type, bool astronomy);

// Base folder (1039) with its browse button, sub-folder style (1501), name style (1143), prefix
// (1012), file type (1015), optionally the counter of numbered names (1059 with 1041 and its up-down),
// and a sample path (1068), built into a page's column.
class NamingForm {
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

    // `types` fills the type list and `type` selects the last entry that begins with it.
    // `counterSpin`: the id of the counter's up-down (the forms differ); 0 builds no counter.
    NamingForm(wxWindow* page, wxSizer* column, bool astronomy, const std::string& target,
               const std::vector<std::string>& types, const std::string& type, int counterSpin = 0);

    // Called after any control of the form changed.
    void OnChange(std::function<void()> changed);
    void Fill(const std::string& folder, int subfolder, int nameStyle, const std::string& prefix);
    void FillCounter(bool enabled, uint32_t start);

    // The folder made absolute, created and writable; empty after telling the user why not.
    std::string CheckedFolder(wxWindow* page, const SettingsStore& settings) const;
    // The trimmed prefix; false after "ids_filenr" for a forbidden character.
    bool CheckedPrefix(wxWindow* page, std::string& prefix) const;
    int Subfolder() const;
    int NameStyle() const;
    // The selected type up to its first blank.
    std::string Type() const;
    bool CounterEnabled() const;
    // The leading digits of the counter box as an unsigned number, 0 without any.
    uint32_t CounterStart() const;

    // Shows folder/sub-folder/prefix + name + "." + extension; nothing without an extension. The
    // numbered style shows the counter when it is ticked, else "0001". A forbidden prefix clears the
    // sample and tells the user again on every call.
    void ShowSample(const std::string& extension, const std::string& separator = "");
    // Shows the folder with its sub-folder alone (a type without a known extension).
    void ShowFolderSample();

    // Greys or enables every naming control but the counter and the sample.
    void Enable(bool on);
    // The counter is offered only with the numbered style, and only while `allowed`.
    void EnableCounter(bool allowed);

    wxTextCtrl* FolderEdit() const { return folder_; }
    wxChoice* TypeList() const { return type_; }

  private:
    // The sample's folder; false (sample cleared) without a name style, or with a forbidden prefix after
    // focusing the prefix and showing "ids_filenr".
    bool SampleFolder(std::string& folder, std::string& prefix);

    wxWindow* page_;
    bool astronomy_;
    std::string target_;
    wxTextCtrl* folder_ = nullptr;
    wxWindow* browse_ = nullptr;
    wxChoice* subfolder_ = nullptr;
    wxChoice* nameStyle_ = nullptr;
    wxTextCtrl* prefix_ = nullptr;
    wxChoice* type_ = nullptr;
    wxCheckBox* counter_ = nullptr;
    wxTextCtrl* counterStart_ = nullptr;
    wxSpinButton* counterSpin_ = nullptr;
    wxTextCtrl* sample_ = nullptr;
    bool refusingPrefix_ = false;
};
