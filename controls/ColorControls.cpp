// ColorControls.cpp - the colour button, popup, colour bar and dialog.
#include "controls/ColorControls.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/sizer.h>

#include "platform/lingo/Lingo.h"

namespace {

wxString ColorLingoText(const char* key) {
    return wxString::FromUTF8(lingo_string_utf8(key));
}

// No current language, or one without a code, counts as English.
bool ColorLanguageIsEnglish() {
    const LingoLanguage* language = lingo_current();
    return !language || !language->code || std::u16string(language->code) == u"en";
}

wxBitmap ColorSwatch(long colour, const wxSize& size) {
    wxBitmap bitmap(size.x, size.y, 24);
    wxMemoryDC dc(bitmap);
    dc.SetPen(*wxGREY_PEN);
    dc.SetBrush(wxBrush(ColorRefToColour(colour)));
    dc.DrawRectangle(wxPoint(0, 0), size);
    // The bitmap must be released from the drawing context before it is handed out for use
    // elsewhere.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

}  // namespace

// Red sits in the lowest byte: 0x0080FF gives red 255, green 128, blue 0. Bits above the third
// byte are ignored.
wxColour ColorRefToColour(long colour) {
    const uint32_t c = uint32_t(colour);
    return wxColour(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

long ColourToColorRef(const wxColour& colour) {
    return long(colour.Red()) | long(colour.Green()) << 8 | long(colour.Blue()) << 16;
}

// The list is built on the first call and kept, so the returned reference stays valid afterwards.
const std::vector<long>& DefaultColorPalette() {
    // Four rows of ten: greys, full colours, dark and light shades.
    static const std::vector<long> palette = [] {
        std::vector<long> p;
        // Steps evenly from black to white: k = 1 gives 28, the grey 0x1C1C1C, and k = 9 gives
        // 255.
        for (int k = 0; k < 10; ++k) {
            const int v = 255 * k / 9;
            p.push_back(v | v << 8 | v << 16);
        }
        const long hues[10] = {0x0000FF, 0x0080FF, 0x00FFFF, 0x00FF80, 0x00FF00,
                               0x80FF00, 0xFFFF00, 0xFF8000, 0xFF0000, 0xFF00FF};
        for (long hue : hues)
            p.push_back(hue);
        // The shift halves all three channels at once, and the mask drops the bit that slips in
        // from the channel above: 0x00FF80 shifts to 0x007FC0 and ends as 0x007F40.
        for (long hue : hues)
            p.push_back((hue >> 1) & 0x7F7F7F);
        // Setting the top bit of each channel lightens the hue: 0x0000FF becomes 0x8080FF.
        for (long hue : hues)
            p.push_back(hue | 0x808080);
        return p;
    }();
    return palette;
}

CMFCColorDialogEx::CMFCColorDialogEx(wxWindow* parent, long initial) {
    wxColourData data;
    data.SetChooseFull(true);
    // A negative value such as kAutomaticColor is no real colour, so the dialog then starts on
    // black.
    data.SetColour(ColorRefToColour(initial < 0 ? 0 : initial));
    Create(parent, &data);
    // In English, or when the text is empty, the toolkit's own title stays.
    if (!ColorLanguageIsEnglish() && !ColorLingoText("ids_color").empty())
        SetTitle(ColorLingoText("ids_color"));
}

CMFCColorBarEx::CMFCColorBarEx(wxWindow* parent, CColorButton* button, const std::vector<long>& colours,
                               long current, const wxString& automaticText, const wxString& otherText,
                               int columns, long automatic)
    : wxPanel(parent), button_(button), selected_(current) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    const wxSize cell = FromDIP(wxSize(16, 16));
    auto* automaticEntry = new wxButton(this, kAutomaticId, automaticText);
    automaticEntry->SetBitmap(ColorSwatch(automatic, cell));
    column->Add(automaticEntry, 0, wxEXPAND | wxALL, 2);
    // The grid gets at least one column, even when the caller passes 0 or less.
    auto* grid = new wxGridSizer(std::max(1, columns), 1, 1);
    for (size_t k = 0; k < colours.size(); ++k) {
        auto* swatch = new wxBitmapButton(this, kFirstCellId + int(k), ColorSwatch(colours[k], cell),
                                          wxDefaultPosition, wxDefaultSize, wxBORDER_NONE);
        // The colour is copied into the click handler, since `colours` belongs to the caller and
        // need not outlive this constructor.
        const long colour = colours[k];
        swatch->Bind(wxEVT_BUTTON, [this, colour](wxCommandEvent&) { Choose(colour); });
        grid->Add(swatch);
    }
    column->Add(grid, 0, wxALL, 2);
    column->Add(new wxButton(this, kOtherId, otherText), 0, wxEXPAND | wxALL, 2);
    SetSizerAndFit(column);
    // Reports the marker -1, not the colour on the swatch, so the receiver can tell the automatic
    // entry from a cell of the same colour.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Choose(kAutomaticColor); }, kAutomaticId);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            long chosen = 0;
            if (OpenColorDialog(selected_, chosen)) Choose(chosen);
        },
        kOtherId);
}

// The callback is used even here, so it must outlive the bar or be cleared with
// SetCallback(nullptr) first.
CMFCColorBarEx::~CMFCColorBarEx() {
    if (callback_) callback_->ColorBarClosed();
}

// The callback hears of the choice first, then the button, and the popup closes last. Each
// receiver is optional, and a bar whose parent is not the popup stays open.
void CMFCColorBarEx::Choose(long colour) {
    selected_ = colour;
    if (callback_) callback_->ColorChosen(colour);
    if (button_) button_->ChooseFromBar(colour);
    if (auto* popup = dynamic_cast<CMFCColorPopupMenuEx*>(GetParent())) popup->Dismiss();
}

// The callback hears true and then false around the dialog, on cancel too. `chosen` is left
// untouched unless OK was pressed.
bool CMFCColorBarEx::OpenColorDialog(long initial, long& chosen) {
    if (callback_) callback_->ColorDialogOpening(true);
    CMFCColorDialogEx dialog(wxGetTopLevelParent(button_ ? static_cast<wxWindow*>(button_) : this), initial);
    const bool ok = dialog.ShowModal() == wxID_OK;
    if (ok) chosen = dialog.GetColorRef();
    if (callback_) callback_->ColorDialogOpening(false);
    return ok;
}

CMFCColorPopupMenuEx::CMFCColorPopupMenuEx(wxWindow* parent, CColorButton* button,
                                           const std::vector<long>& colours, long current,
                                           const wxString& automaticText, const wxString& otherText,
                                           int columns, long automatic)
    : wxPopupTransientWindow(parent, wxBORDER_SIMPLE) {
    bar_ = new CMFCColorBarEx(this, button, colours, current, automaticText, otherText, columns, automatic);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(bar_);
    SetSizerAndFit(sizer);
}

void CMFCColorPopupMenuEx::ShowAt(const wxPoint& screen) {
    // The size given is that of the area the popup is placed beside; a zero size puts it at the
    // point itself.
    Position(screen, wxSize(0, 0));
    Popup();
}

void CMFCColorPopupMenuEx::Dismiss() {
    wxPopupTransientWindow::Dismiss();
    // A popup serves for one opening. Dismiss can be called again before the delayed Destroy runs,
    // and the flag keeps a second one from being queued.
    if (closing_) return;
    closing_ = true;
    // The bar that asked may still be handling its click.
    CallAfter([this] { Destroy(); });
}

CColorButton::CColorButton(wxWindow* parent, wxWindowID id, long automatic)
    // Never an empty label: the toolkit keeps a bitmap beside a label in another place than a bitmap alone.
    : wxButton(parent, id, " ", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT),
      automatic_(automatic),
      palette_(DefaultColorPalette()) {
    UpdateSwatch();
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ShowColorPopup(); });
}

CColorButton::~CColorButton() {
    if (!popup_) return;
    wxWindow* popup = popup_;
    popup_ = nullptr;
    popup->Destroy();
}

// The match is stored as -1: if the automatic colour is black, setting 0 makes GetColorRef return
// -1, while GetEffectiveColorRef still gives 0. No event is sent from here.
void CColorButton::SetColorRef(long colour) {
    colour_ = colour == automatic_ ? kAutomaticColor : colour;
    UpdateSwatch();
}

// The swatch shows the effective colour, so the automatic entry appears as its real colour beside
// the default text.
void CColorButton::UpdateSwatch() {
    SetBitmap(ColorSwatch(GetEffectiveColorRef(), FromDIP(wxSize(32, 14))));
    SetLabel(colour_ == kAutomaticColor ? ColorLingoText("ids_default") : wxString(" "));
}

void CColorButton::ShowColorPopup() {
    // A call while the popup is there closes it instead of opening a second one.
    if (popup_) {
        popup_->Dismiss();
        return;
    }
    popup_ = new CMFCColorPopupMenuEx(this, this, palette_, colour_, ColorLingoText("ids_default"),
                                      ColorLingoText("ids_colorbuttonother"), 10, automatic_);
    // The popup destroys itself after Dismiss, so the button learns of it here and clears its
    // pointer; otherwise the next click would use a dead window.
    popup_->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& event) {
        event.Skip();
        // Destroy events of the bar and its cells also climb to the popup, so only the popup's own
        // event may clear the pointer.
        if (event.GetEventObject() == popup_) popup_ = nullptr;
    });
    popup_->ShowAt(GetScreenRect().GetBottomLeft());
}

// The colour is stored before the event goes out, so handlers can already read it from the button.
// The event carries the effective colour; only GetColorRef tells that the automatic entry was
// chosen.
void CColorButton::ChooseFromBar(long colour) {
    SetColorRef(colour);
    wxColourPickerEvent event(this, GetId(), GetColour());
    ProcessWindowEvent(event);
}
