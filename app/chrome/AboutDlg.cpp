// AboutDlg.cpp - the About box's lines from the product configuration, its upgrade button and its Ctrl+C
// copy.
#include "app/chrome/AboutDlg.h"

#include <wx/button.h>
#include <wx/hyperlink.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <sstream>

#include "app/ProductConfig.h"
#include "app/UpdateChecker.h"
#include "app/chrome/ListCopy.h"
#include "app/chrome/LookTexts.h"
#include "platform/lingo/Lingo.h"
#include "platform/lingo/Utf.h"

namespace {

// Builds the About box from a product configuration and turns its visible lines back into text for
// the clipboard. The constructor composes each line with the small text helpers and gives its
// control one of the ids below. CopyText later finds the controls by those same ids, so an id has
// to stay unique within the dialog and shared by both places. The window title and the title line
// follow separate rules and can show different names.
constexpr int kAboutTitle = 1141;
constexpr int kAboutCopyright = 1182;
constexpr int kAboutVersion = 1192;
constexpr int kAboutCompatible = 1202;
constexpr int kAboutBuild = 1177;
constexpr int kAboutTel = 1055;
constexpr int kAboutEmail = 1327;
constexpr int kAboutLink = 1138;
constexpr int kAboutUpgrade = 1092;
constexpr const char* kAboutFirstYear = "2003";

std::string AboutText(const char* key) {
    return LookText(key).utf8_string();
}

// Codes other than "r" and "tm", the empty one included, give no sign, so the result can be
// appended unconditionally.
std::string TrademarkSign(const std::string& code) {
    if (code == "r") return AboutText("ids_rchar");
    if (code == "tm") return AboutText("ids_tmchar");
    return {};
}

std::string AboutTitleLine(const ProductConfig& config) {
    if (!config.appDisplay.empty()) return config.appDisplay;
    // The company is left out when one name contains the other: company "Foo" with app "Foo View"
    // gives "Foo View", not "Foo Foo View". An empty company also lands here, because an empty
    // string is found in any text, which avoids a leading space.
    if (config.app.find(config.company) != std::string::npos ||
        config.company.find(config.app) != std::string::npos)
        return config.app + TrademarkSign(config.appTrademark);
    return config.company + TrademarkSign(config.companyTrademark) + " " + config.app +
           TrademarkSign(config.appTrademark);
}

// Falls back to "en" when no language or no code is set; AboutWindowTitle treats every code but
// "ja" alike.
std::string CurrentLanguageCode() {
    const LingoLanguage* current = lingo_current();
    return current && current->code ? Utf16ToUtf8(current->code) : std::string("en");
}

}  // namespace

std::string AboutWindowTitle(const ProductConfig& config, const std::string& language) {
    const std::string about = AboutText("ids_about");
    std::string names;
    if (config.showAppDisplayOnMainWindow && !config.appDisplay.empty())
        names = config.appDisplay;
    else if (config.showCompanyOnMainWindow)
        names = config.company + " " + config.app;
    else
        names = config.app;
    return language == "ja" ? names + " " + about : about + " " + names;
}

// Reading by words drops the padding that __DATE__ puts before a one-digit day: "Nov  6 2025"
// becomes "Nov 6 2025". The single spaces also let the constructor take the year as whatever
// follows the last one.
std::string AboutBuildDate(const char* compilerDate) {
    std::istringstream parts(compilerDate);
    std::string month, day, year;
    parts >> month >> day >> year;
    return month + " " + day + " " + year;
}

wxStaticText* CAboutDlg::AddLine(int id, const wxString& text) {
    return new wxStaticText(this, id, text);
}

CAboutDlg::CAboutDlg(wxWindow* parent, const ProductConfig& config)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8(AboutWindowTitle(config, CurrentLanguageCode()))) {
    const std::string buildDate = AboutBuildDate(__DATE__);
    const std::string buildYear = buildDate.substr(buildDate.rfind(' ') + 1);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(AddLine(kAboutTitle, wxString::FromUTF8(AboutTitleLine(config))), 0, wxALL, 6);
    // A build year that does not start with "2", as when the date text has no year, is replaced by
    // the fixed one.
    const std::string lastYear = !buildYear.empty() && buildYear[0] == '2' ? buildYear : "2026";
    column->Add(
        AddLine(kAboutCopyright, wxString::FromUTF8("Copyright \xC2\xA9 " + std::string(kAboutFirstYear) +
                                                    "-" + lastYear + " " + config.company)),
        0, wxLEFT | wxRIGHT | wxBOTTOM, 6);
    column->Add(
        AddLine(kAboutVersion, wxString::FromUTF8(AboutText("ids_version") + ": x64, " + config.version)), 0,
        wxLEFT | wxRIGHT | wxBOTTOM, 6);
    column->Add(AddLine(kAboutCompatible, wxString::FromUTF8(AboutText("ids_compatible") + ": Linux")), 0,
                wxLEFT | wxRIGHT | wxBOTTOM, 6);
    column->Add(
        AddLine(kAboutBuild, wxString::FromUTF8(AboutText("ids_built") + ": " + buildDate + " " + __TIME__)),
        0, wxLEFT | wxRIGHT | wxBOTTOM, 6);
    // Telephone and e-mail appear as a pair: if either is empty, neither line is made.
    if (!config.tel.empty() && !config.email.empty()) {
        column->Add(AddLine(kAboutTel, wxString::FromUTF8(AboutText("ids_tel") + ": " + config.tel)), 0,
                    wxLEFT | wxRIGHT | wxBOTTOM, 6);
        column->Add(AddLine(kAboutEmail, wxString::FromUTF8(AboutText("ids_email") + ": " + config.email)), 0,
                    wxLEFT | wxRIGHT | wxBOTTOM, 6);
    }
    // A "0" in either field suppresses the link, leaving link_ null and no control under its id.
    // An empty address is different: the text is still shown.
    if (config.display != "0" && config.url != "0") {
        const wxString display = wxString::FromUTF8(config.display);
        link_ = new wxHyperlinkCtrl(this, kAboutLink, display, wxString::FromUTF8(config.url));
        // Without a target the control only shows the text.
        if (config.url.empty()) link_->Disable();
        column->Add(link_, 0, wxLEFT | wxRIGHT | wxBOTTOM, 6);
    }
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    // Offered only when the update checker holds a verified newer setup.
    if (qvupdate_get_ready().version[0] != 0) {
        auto* upgrade = new wxButton(this, kAboutUpgrade, "Software upgrade");
        upgrade->Bind(wxEVT_BUTTON, [](wxCommandEvent&) { qvupdate_execute(); });
        buttons->Add(upgrade, 0, wxALL, 6);
    }
    // Takes up the spare width and so keeps OK at the right edge, with or without the upgrade
    // button; this relies on the row being added with wxEXPAND.
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK, "OK"), 0, wxALL, 6);
    column->Add(buttons, 0, wxEXPAND);
    SetSizerAndFit(column);
    Bind(wxEVT_CHAR_HOOK, &CAboutDlg::OnCharHook, this);
    // Comes after the sizer has fitted the dialog, since centring depends on the final size.
    CentreOnParent();
}

std::string CAboutDlg::CopyText() const {
    std::string text;
    for (int id : {kAboutTitle, kAboutCopyright, kAboutVersion, kAboutBuild, kAboutLink}) {
        const wxWindow* line = FindWindow(id);
        // Skips a line that was not created. This also protects the use of link_ below, which is
        // null exactly when the link control is absent.
        if (!line) continue;
        const wxString label = id == kAboutLink ? link_->GetLabel() : line->GetLabel();
        if (!label.empty()) text += label.utf8_string() + "\r\n";
    }
    return text;
}

void CAboutDlg::OnCharHook(wxKeyEvent& event) {
    if ((event.GetKeyCode() == 'C' || event.GetKeyCode() == 'c') && event.ControlDown()) {
        CopyTextToClipboard(wxString::FromUTF8(CopyText()));
        return;
    }
    // Passes other keys on; without it the dialog would lose its normal key handling, such as
    // Escape and Enter. The copy branch returns without skipping, so that key press ends there.
    event.Skip();
}
