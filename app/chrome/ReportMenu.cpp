// ReportMenu.cpp - the templates in the Report submenu, and Current Report and the template commands.
#include "app/chrome/ReportMenu.h"

#include <wx/menu.h>

#include <memory>

#include "app/MainFrame.h"
#include "app/images/ReportCommands.h"
#include "app/images/ScopeFrame.h"
#include "browse/ThumbnailStrip.h"
#include "commands/CommandNames.h"
#include "controls/UpdateUiTable.h"
#include "platform/lingo/Lingo.h"
#include "records/ReportTemplates.h"
#include "view/CommandIds.h"
#include "view/ScopeView.h"
#include "view/ViewEnvironment.h"

namespace {

// The view of the active image or live frame when it can give a report now, or null.
CScopeView* ActiveReportView(CMainFrame& main) {
    auto* frame = dynamic_cast<CScopeFrame*>(main.GetActiveChild());
    CScopeView* view = frame ? frame->View() : nullptr;
    return view && view->CanReport() ? view : nullptr;
}

// The thumbnail view of the active thumbnail frame when items are selected, or null.
CThumbnailView* ActiveReportStrip(CMainFrame& main) {
    auto* frame = dynamic_cast<CThumbnailFrame*>(main.GetActiveChild());
    CThumbnailView* view = frame ? frame->view() : nullptr;
    return view && view->CountSelected() > 0 ? view : nullptr;
}

bool ReportEnabled(CMainFrame& main) {
    return ActiveReportView(main) || ActiveReportStrip(main);
}

// A template's report takes the picture an image window holds, or the thumbnail frame's selected items; live
// video has only Current Report, which captures a frame first.
bool TemplateReportEnabled(CMainFrame& main) {
    auto* frame = dynamic_cast<CScopeFrame*>(main.GetActiveChild());
    if (frame && frame->View()) return frame->View()->HasImage();
    return ActiveReportStrip(main) != nullptr;
}

std::vector<wxString> ReportItemLabels(const std::vector<std::string>& names) {
    std::vector<wxString> labels;
    for (const std::string& name : names) {
        wxString label = wxString::FromUTF8(name);
        label.Replace("&", "&&");
        labels.push_back(label);
    }
    return labels;
}

bool ReportMenuShows(const wxMenu& menu, const std::vector<wxString>& labels, bool enabled) {
    if (labels.empty())
        return menu.GetMenuItemCount() == 1 && !menu.FindItemByPosition(0)->IsEnabled() &&
               menu.FindItemByPosition(0)->GetItemLabel() ==
                   wxString::FromUTF8(lingo_string_utf8("ids_none"));
    if (menu.GetMenuItemCount() != labels.size()) return false;
    for (size_t i = 0; i < labels.size(); ++i) {
        const wxMenuItem* item = menu.FindItemByPosition(i);
        if (item->GetItemLabel() != labels[i] || item->IsEnabled() != enabled) return false;
    }
    return true;
}

void OpenReport(CMainFrame& main, const std::optional<std::string>& name) {
    if (CScopeView* view = ActiveReportView(main))
        ReportOfView(*view, name, &main, ReportProgramFolder());
    else if (CThumbnailView* strip = ActiveReportStrip(main))
        ReportOfViews(strip->ReportSet(), name, &main, ReportProgramFolder());
}

}  // namespace

size_t FillReportMenu(wxMenu& menu, bool enabled) {
    const std::vector<wxString> labels = ReportItemLabels(ReportTemplateList());
    // Rebuilt only when it differs: the submenu may be open while this runs.
    if (ReportMenuShows(menu, labels, enabled)) return labels.size();
    while (menu.GetMenuItemCount() > 0)
        menu.Destroy(menu.FindItemByPosition(0));
    if (labels.empty()) {
        // An item without a command, which no command state can turn on again.
        menu.Append(wxID_ANY, wxString::FromUTF8(lingo_string_utf8("ids_none")))->Enable(false);
        return 0;
    }
    const int commands = kCmdLastReportTemplate - kCmdFirstReportTemplate + 1;
    for (size_t i = 0; i < labels.size(); ++i) {
        // Templates past the last command are listed without one.
        const int id = int(i) < commands ? WxCommandId(kCmdFirstReportTemplate + int(i)) : wxID_ANY;
        menu.Append(id, labels[i])->Enable(enabled);
    }
    return labels.size();
}

void InstallReportMenus(CMainFrame& main) {
    SetReportProgramFolder(main.paths().programFolder);
    // The submenu keeps its place in the menu bar while its items are rebuilt.
    wxMenu* submenu = nullptr;
    if (wxMenuBar* bar = main.GetMenuBar()) bar->FindItem(WxCommandId(kCmdFirstReportTemplate), &submenu);
    // The templates the submenu listed when it was last built.
    auto listed = std::make_shared<size_t>(0);
    auto refill = [&main, submenu, listed] {
        if (submenu) *listed = FillReportMenu(*submenu, TemplateReportEnabled(main));
    };
    refill();
    GetViewEnvironment().reportOfViews = [&main](std::vector<CScopeView*> views,
                                                 std::optional<std::string> name) {
        ReportOfViews(views, name, &main, ReportProgramFolder());
    };
    main.Bind(wxEVT_DESTROY, [&main](wxWindowDestroyEvent& event) {
        if (event.GetEventObject() == &main) GetViewEnvironment().reportOfViews = nullptr;
        event.Skip();
    });
    main.Bind(wxEVT_MENU_OPEN, [refill](wxMenuEvent& event) {
        refill();
        event.Skip();
    });
    main.Bind(
        wxEVT_MENU, [&main](wxCommandEvent&) { OpenReport(main, std::nullopt); }, kCmdCurrentReport);
    BindUpdateUi(
        main, [&main](wxUpdateUIEvent& e) { e.Enable(ReportEnabled(main)); }, kCmdCurrentReport);
    main.Bind(
        wxEVT_MENU,
        [&main](wxCommandEvent& event) {
            const std::vector<std::string> names = ReportTemplateList();
            const size_t index = size_t(CommandOfWxId(event.GetId()) - kCmdFirstReportTemplate);
            // The folder may have changed since the menu was built.
            if (index < names.size()) OpenReport(main, names[index]);
        },
        WxCommandId(kCmdFirstReportTemplate), WxCommandId(kCmdLastReportTemplate));
    BindUpdateUi(
        main, [&main](wxUpdateUIEvent& e) { e.Enable(TemplateReportEnabled(main)); },
        WxCommandId(kCmdFirstReportTemplate), WxCommandId(kCmdLastReportTemplate));
}
