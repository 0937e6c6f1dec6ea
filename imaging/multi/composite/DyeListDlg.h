// DyeListDlg.h - the dye list editor: the user's dyes with their wavelengths and colours.
#pragma once

#include <wx/dialog.h>

#include <functional>
#include <string>

#include "imaging/multi/composite/DyeList.h"

class wxButton;
class wxChoice;
class wxSlider;
class CGradient;
class wxSpinCtrl;
class wxStaticText;

// Edits the user's dye list (read from it, else from the default list) and writes only the user's file.
class CDialogDyeList : public wxDialog {
  public:
    static constexpr int kNames = 1003;
    static constexpr int kExcitation = 1005;
    static constexpr int kEmission = 1011;
    static constexpr int kColour = 1020;
    static constexpr int kHueStrip = 1118;
    static constexpr int kHueSlider = 1264;
    static constexpr int kNew = 1022;
    static constexpr int kDelete = 1025;
    static constexpr int kSave = 1028;
    static constexpr int kReset = 1032;
    static constexpr int kReloadAll = 1037;

    CDialogDyeList(wxWindow* parent, std::string userPath, std::string defaultPath);

    const DyeList& dyes() const { return list_; }
    bool modified() const { return modified_; }

  private:
    bool Load(bool defaultOnly);
    bool Save();
    void Select(int item);
    void ShowSelected();
    void StoreEdits();
    void UpdateDisplay();
    void Ask(const char* key, long style, const std::function<void()>& onYes);
    int Selected() const;  // index into the list, -1 none

    std::string userPath_;
    std::string defaultPath_;
    DyeList list_;
    int32_t excitation_ = 546;
    int32_t emission_ = 647;
    uint32_t colour_ = 0x0000FF;
    bool modified_ = false;
    wxChoice* names_;
    wxSpinCtrl* excitationSpin_;
    wxSpinCtrl* emissionSpin_;
    wxButton* swatch_;
    CGradient* strip_;
    wxSlider* hue_;
    wxStaticText* colourText_;
};
