// NameDlg.h - the dialog that asks for one name, and its file-name form.
#pragma once

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/textctrl.h>

#include <functional>

// Asks for one name in edit 1039. OK is enabled while the trimmed name is acceptable: not empty
// when a name is required, and accepted by the validator when there is one. Forms of it decide
// what happens on OK by overriding AcceptName.
class CNameDlg : public wxDialog {
  public:
    static constexpr int kNameEditId = 1039;
    using Validator = std::function<bool(const wxString&)>;

    // `capacity` counts the terminating zero of the stored name: the forms cut the name to
    // capacity - 1 characters when they accept it.
    CNameDlg(wxWindow* parent, const wxString& name, int capacity, bool required, Validator validator = {});

    // The entered name, trimmed, once the dialog ended with OK.
    const wxString& Name() const { return name_; }
    wxTextCtrl* NameEdit() const { return edit_; }
    wxButton* OkButton() const { return ok_; }

  protected:
    // Reads and trims the name and enables OK by the rules; forms call it after changing the text.
    void OnEnChangeName();
    // False keeps the dialog open.
    virtual bool AcceptName() { return true; }
    int Capacity() const { return capacity_; }
    void SetAcceptedName(const wxString& name) { name_ = name; }

  private:
    void OnOk(wxCommandEvent& event);

    int capacity_;
    bool required_;
    Validator validator_;
    wxString name_;
    wxTextCtrl* edit_;
    wxButton* ok_;
};

// The name of an image without a file: at most 259 characters, none of < > : / \ | ? * and the
// double quote; a refused name is reported and the dialog stays open with the edit focused.
class CFileNameDlg : public CNameDlg {
  public:
    static constexpr int kMaxPath = 260;
    CFileNameDlg(wxWindow* parent, const wxString& name);

    // The characters a file name must not hold.
    static bool IsValidFileName(const wxString& name);

  protected:
    bool AcceptName() override;
};
