// ControlMetrics.cpp - owner-drawn item height and the widest property-sheet page title.
#include "controls/ControlMetrics.h"

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/listbook.h>
#include <wx/listctrl.h>
#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

// Sizes controls from measured text: a memory DC gives item heights and title widths, while the
// helpers for edits, static texts and navigation lists change the window itself. FitEditToDigits
// and WrapToParentWidth also bind handlers, because the right size depends on the window being
// shown or resized later. Those handlers keep their state in mutable captures and skip the event,
// so other handlers still get it.
int GetFontItemHeight(const wxWindow* window) {
    wxFont font;
    if (window) {
        font = window->GetFont();
        if (!font.IsOk() && window->GetParent()) font = window->GetParent()->GetFont();
    }
    if (!font.IsOk()) font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    wxMemoryDC dc;
    if (!font.IsOk()) return dc.GetCharHeight();
    dc.SetFont(font);
    int width = 0, height = 0, descent = 0, leading = 0;
    dc.GetTextExtent("Wg", &width, &height, &descent, &leading);
    const int extra = window ? window->FromDIP(2) : 2;
    return height + leading + extra;
}

int GetMaxPageTitleWidth(const std::vector<wxString>& titles) {
    wxWindow* main = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    wxMemoryDC dc;
    dc.SetFont(main ? main->GetFont() : wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    // The floor for short or missing titles: widths of 40 and 90 give 90, an empty list gives 64.
    int widest = 64;
    for (const wxString& title : titles)
        widest = std::max(widest, dc.GetTextExtent(title).x);
    return widest;
}

namespace {

// Raises the minimum width and tells whether it did; an edit whose minimum is already wide enough
// is left alone, so repeated calls never narrow it.
bool WidenEditToDigits(wxTextCtrl* edit, int digits) {
    const int width = edit->GetSizeFromTextSize(edit->GetTextExtent(wxString('8', size_t(digits))).x).x;
    if (edit->GetMinSize().x >= width) return false;
    edit->SetMinSize(wxSize(width, edit->GetMinSize().y));
    return true;
}

}  // namespace

void FitEditToDigits(wxTextCtrl* edit, int digits) {
    WidenEditToDigits(edit, digits);
    edit->Bind(wxEVT_IDLE, [edit, digits, measured = false](wxIdleEvent& event) mutable {
        event.Skip();
        if (measured || !edit->IsShownOnScreen()) return;
        measured = true;
        if (WidenEditToDigits(edit, digits) && edit->GetParent()) edit->GetParent()->Layout();
    });
}

void WrapToParentWidth(wxStaticText* text, int margin) {
    wxWindow* parent = text->GetParent();
    // The label is copied before any wrapping. Wrap() puts line breaks into the label, so each new
    // width starts again from this copy; otherwise the breaks of a narrower width would stay.
    parent->Bind(wxEVT_SIZE,
                 [text, parent, margin, label = text->GetLabel(), wrapped = -1](wxSizeEvent& event) mutable {
                     // The parent's own handler lays the children out after this one, with the new lines.
                     event.Skip();
                     // A client width of 300 with a margin of 10 wraps at 280.
                     const int width = parent->GetClientSize().x - 2 * margin;
                     if (width <= 0 || width == wrapped) return;
                     wrapped = width;
                     text->SetLabel(label);
                     text->Wrap(width);
                     text->InvalidateBestSize();
                 });
}

void SetNavigationListWidth(wxListbook* book, int width) {
    wxListView* list = book ? book->GetListView() : nullptr;
    if (!list) return;
    // The book sizes its list by the list's best width; the list's own measure would follow the captions.
    list->CacheBestSize(wxSize(width, list->GetBestSize().y));
    list->SetMinSize(wxSize(width, -1));
    book->SendSizeEvent();
}
