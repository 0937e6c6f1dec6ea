// AboutDlg.h - the About box: product, version, build and contact lines, the upgrade button.
#pragma once

#include <wx/dialog.h>

#include <string>

struct ProductConfig;
class wxHyperlinkCtrl;
class wxStaticText;

// The About box. Ctrl+C copies its title, copyright, version, build and link lines.
class CAboutDlg : public wxDialog {
  public:
    CAboutDlg(wxWindow* parent, const ProductConfig& config);

    // The text Ctrl+C puts on the clipboard: each non-empty line followed by CR-LF.
    std::string CopyText() const;

  private:
    wxStaticText* AddLine(int id, const wxString& text);
    void OnCharHook(wxKeyEvent& event);

    wxHyperlinkCtrl* link_ = nullptr;
};

// The window title: "About <name>", or with the language "ja" the names first.
std::string AboutWindowTitle(const ProductConfig& config, const std::string& language);
// "<month> <day> <year>" of the compiler's date text ("Nov 16 2025").
std::string AboutBuildDate(const char* compilerDate);
