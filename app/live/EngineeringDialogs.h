// EngineeringDialogs.h - the service dialogs behind Ctrl+Alt+Shift+S, V and A with Space held.
#pragma once

#include <wx/accel.h>
#include <wx/dialog.h>

#include <cstdint>
#include <string>
#include <vector>

class ICam;
class Profile;
class wxCheckBox;
class wxChoice;
class wxRadioButton;
class wxSpinButton;
class wxStaticText;
class wxTextCtrl;
class wxFrame;

// A 16-bit hexadecimal field: empty is 0; false for any other character or more than 16 bits.
bool ReadHexUShort(const std::string& text, uint16_t& value);
// The data length: empty is 0; false when characters follow the number or it exceeds 0xFFFF.
bool ReadVenReqLength(const std::string& text, uint32_t& length);
// Pairs of hexadecimal digits into at most `length` bytes (other characters give 0 bits).
std::vector<uint8_t> FillVenReqBuffer(const std::string& text, uint32_t length);

// The engine settings: the capture engine's factory mode and frame-rate share, the driver's processing
// switches (private flags 0x2000 and 0x4000) and the image library's accelerated primitives.
class CSecretDlg : public wxDialog {
  public:
    explicit CSecretDlg(wxWindow* parent);

    // Whether the dialog last switched the engine's factory mode off (not at start).
    static bool FactoryModeOff();
    wxRadioButton* FactoryOff() const { return factoryOff_; }
    wxRadioButton* FactoryOn() const { return factoryOn_; }
    wxTextCtrl* FrameRate() const { return rate_; }
    wxCheckBox* LibraryIpp() const { return libraryIpp_; }

  private:
    void OnOk(wxCommandEvent& event);

    wxRadioButton* factoryOff_ = nullptr;
    wxRadioButton* factoryOn_ = nullptr;
    wxTextCtrl* rate_ = nullptr;
    wxSpinButton* rateSpin_ = nullptr;
    wxCheckBox* ipp_ = nullptr;
    wxCheckBox* simd_ = nullptr;
    wxCheckBox* libraryIpp_ = nullptr;
};

// One raw vendor request to the active live frame's driver camera; modeless, kept by the main frame.
class CVenReqDlg : public wxDialog {
  public:
    explicit CVenReqDlg(wxWindow* parent);

    void Send();
    wxChoice* Direction() const { return direction_; }
    wxTextCtrl* Field(int id) const;
    wxStaticText* Result() const { return result_; }

  private:
    bool ReadField(int id, uint16_t& value);

    wxChoice* direction_ = nullptr;
    wxCheckBox* obscure_ = nullptr;
    wxStaticText* result_ = nullptr;
};

// The A/D offset of the active live frame's driver camera, -255..255 (empty sends "no offset").
class CAdOffsetDlg : public wxDialog {
  public:
    CAdOffsetDlg(wxWindow* parent, Profile& profile);

    bool SendOffset();
    wxTextCtrl* Edit() const { return edit_; }

  private:
    Profile& profile_;
    wxTextCtrl* edit_ = nullptr;
};

// The driver camera of the active live frame, or null.
ICam* ActiveDriverCamera();
// Ctrl+Alt+Shift+S, V and A.
std::vector<wxAcceleratorEntry> EngineeringAccelerators();
// Binds the three commands to the main frame: each acts only with Space held, V and A only with a live
// driver camera.
void BindEngineeringCommands(wxFrame& frame, Profile& profile);
