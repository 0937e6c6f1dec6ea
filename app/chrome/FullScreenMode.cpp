// FullScreenMode.cpp - entering and leaving the main frame's full-screen mode.
#include "app/chrome/FullScreenMode.h"

#include <wx/aui/framemanager.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/sizer.h>

#include "app/Profile.h"
#include "app/images/ScopeFrame.h"
#include "commands/CommandNames.h"
#include "controls/UpdateUiTable.h"
#include "platform/lingo/Lingo.h"
#include "view/ScopeView.h"

namespace {

wxString FullScreenText(const char* key, const char* english) {
    const std::string& text = lingo_string_utf8(key);
    return text.empty() ? wxString(english) : wxString::FromUTF8(text);
}

CScopeView* ActiveScopeView(wxMDIParentFrame& main) {
    auto* frame = dynamic_cast<CScopeFrame*>(main.GetActiveChild());
    return frame ? frame->View() : nullptr;
}

}  // namespace

FullScreenMode::FullScreenMode(wxMDIParentFrame& main, wxAuiManager& panes, Profile& profile)
    : main_(main), panes_(panes), profile_(profile) {}

FullScreenMode::~FullScreenMode() = default;

void FullScreenMode::Toggle() {
    if (active_)
        Leave();
    else
        Enter();
}

void FullScreenMode::Enter() {
    if (active_) return;
    auto* child = dynamic_cast<CScopeFrame*>(main_.GetActiveChild());
    if (child && !child->View()) return;
    previous_ = main_.GetRect();
    const int index = wxDisplay::GetFromWindow(&main_);
    const wxRect monitor =
        index == wxNOT_FOUND ? wxGetClientDisplayRect() : wxDisplay(unsigned(index)).GetGeometry();
    perspective_ = panes_.SavePerspective();
    profile_.WriteString("FullScreeenState", "Panes", perspective_.utf8_string());
    // The tab groups stay: together they are the client area.
    wxAuiPaneInfoArray& all = panes_.GetAllPanes();
    for (size_t i = 0; i < all.GetCount(); ++i)
        if (all.Item(i).dock_direction != wxAUI_DOCK_CENTER &&
            !dynamic_cast<wxMDIClientWindow*>(all.Item(i).window))
            all.Item(i).Hide();
    panes_.Update();
    // The frame grows past the monitor by what surrounds its client area (caption, menu bar,
    // toolbar, status bar), so the client area alone covers the monitor.
    const wxRect frame = main_.GetScreenRect();
    wxRect client = main_.GetClientWindow()->GetScreenRect();
    for (wxWindow* child : main_.GetChildren())
        if (dynamic_cast<wxMDIClientWindow*>(child)) client.Union(child->GetScreenRect());
    const wxRect target(frame.x - (client.x - monitor.x), frame.y - (client.y - monitor.y),
                        frame.width + monitor.width - client.width,
                        frame.height + monitor.height - client.height);
    if (profile_.GetBool("Settings", "FullScreenToolbar", true)) {
        toolbar_ = new wxFrame(&main_, wxID_ANY, FullScreenText("ids_fscr", "Full Screen"), wxPoint(100, 100),
                               wxSize(100, 100), wxCAPTION | wxFRAME_TOOL_WINDOW | wxFRAME_FLOAT_ON_PARENT);
        auto* button =
            new wxButton(toolbar_, kCmdFullScreen, FullScreenText("ids_xfscr", "Close Full Screen"));
        button->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { main_.CallAfter([this] { Leave(); }); });
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(button, 1, wxEXPAND);
        toolbar_->SetSizer(sizer);
        toolbar_->Show();
    }
    active_ = true;
    main_.SetSize(target);
    main_.Refresh();
    if (CScopeView* view = ActiveScopeView(main_);
        view && view->Image() && profile_.GetBool("Settings", "FullScreenFitWindow", false)) {
        view->KeepZoomAndScroll();
        // The view fits once it has its full-screen size.
        main_.CallAfter([this] {
            if (CScopeView* shown = ActiveScopeView(main_); shown && active_) shown->ZoomToFit(-3);
        });
    }
}

void FullScreenMode::Leave() {
    if (!active_) return;
    if (toolbar_) {
        toolbar_->Destroy();
        toolbar_ = nullptr;
    }
    active_ = false;
    main_.SetSize(previous_);
    panes_.LoadPerspective(perspective_);
    panes_.Update();
    main_.Refresh();
    main_.CallAfter([this] {
        if (CScopeView* view = ActiveScopeView(main_)) view->RestoreKeptZoomAndScroll();
    });
}

FullScreenMode* InstallFullScreenMode(wxMDIParentFrame& main, wxAuiManager& panes, Profile& profile) {
    auto* mode = new FullScreenMode(main, panes, profile);
    main.Bind(
        wxEVT_MENU, [mode](wxCommandEvent&) { mode->Toggle(); }, kCmdFullScreen);
    BindUpdateUi(
        main, [](wxUpdateUIEvent& e) { e.Enable(true); }, kCmdFullScreen);
    main.Bind(wxEVT_CHAR_HOOK, [mode](wxKeyEvent& e) {
        if (mode->IsActive() && e.GetKeyCode() == WXK_ESCAPE) {
            mode->Leave();
            return;
        }
        e.Skip();
    });
    main.Bind(wxEVT_DESTROY, [mode, &main](wxWindowDestroyEvent& e) {
        e.Skip();
        if (e.GetEventObject() == &main) delete mode;
    });
    return mode;
}
