// TabGroups.cpp - the main frame's tab groups: splitting a tab off, moving tabs between groups, the
// current group and the tab context menu.
#include "app/chrome/TabGroups.h"

#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/aui/framemanager.h>
#include <wx/menu.h>

#include <algorithm>
#include <iterator>

#include "app/chrome/MenuResource.h"
#include "app/images/ScopeFrame.h"
#include "commands/CommandNames.h"
#include "view/CommandIds.h"

namespace {

// The tab menus of image frames and of every other frame.
constexpr int kImageTabMenu = 314;
constexpr int kOtherTabMenu = 315;
constexpr guint kRightButton = 3;

GtkNotebook* NotebookOf(const wxWindow* group) {
    return GTK_NOTEBOOK(group->GetHandle());
}

// The group's child frames, closed ones left out.
std::vector<wxMDIChildFrame*> Tabs(const wxWindow* group) {
    std::vector<wxMDIChildFrame*> frames;
    for (wxWindow* child : group->GetChildren())
        if (auto* frame = dynamic_cast<wxMDIChildFrame*>(child); frame && !wxPendingDelete.Member(frame))
            frames.push_back(frame);
    return frames;
}

// Closed frames waiting to be destroyed count too: a group is destroyed only once they are gone.
bool HoldsFrames(const wxWindow* group) {
    const wxWindowList& children = group->GetChildren();
    return std::any_of(children.begin(), children.end(),
                       [](wxWindow* child) { return dynamic_cast<wxMDIChildFrame*>(child) != nullptr; });
}

wxMDIChildFrame* FrameOfPage(const wxWindow* group, const GtkWidget* page) {
    for (wxMDIChildFrame* frame : Tabs(group))
        if (frame->GetHandle() == page) return frame;
    return nullptr;
}

wxMDIChildFrame* VisibleTab(const wxWindow* group) {
    GtkNotebook* book = NotebookOf(group);
    const int page = gtk_notebook_get_current_page(book);
    return page < 0 ? nullptr : FrameOfPage(group, gtk_notebook_get_nth_page(book, page));
}

void SendActivate(wxMDIChildFrame* frame, bool active) {
    if (!frame) return;
    wxActivateEvent event(wxEVT_ACTIVATE, active, frame->GetId());
    event.SetEventObject(frame);
    frame->HandleWindowEvent(event);
}

wxRect WidgetScreenRect(GtkWidget* widget) {
    if (!widget || !gtk_widget_get_mapped(widget)) return {};
    GtkAllocation area;
    gtk_widget_get_allocation(widget, &area);
    gint x = 0, y = 0;
    gdk_window_get_origin(gtk_widget_get_window(widget), &x, &y);
    return wxRect(x + area.x, y + area.y, area.width, area.height);
}

}  // namespace

// The toolkit's signals of a group's notebook, handed to the groups.
struct TabGroupSignals {
    static void SwitchPage(GtkNotebook* notebook, GtkWidget* page, guint, gpointer self) {
        static_cast<TabGroups*>(self)->PageSwitched(notebook, page);
    }
    // Runs before every handler of any notebook's page removal, the accessibility objects' included.
    static gboolean PageRemoving(GSignalInvocationHint*, guint, const GValue* values, gpointer self) {
        static_cast<TabGroups*>(self)->PageRemoving(g_value_get_object(&values[0]));
        return TRUE;
    }
    static void PageRemoved(GtkNotebook* notebook, GtkWidget*, guint, gpointer self) {
        static_cast<TabGroups*>(self)->PageRemoved(notebook);
    }
    static gboolean Event(GtkWidget* notebook, GdkEvent* event, gpointer self) {
        if (event->type != GDK_BUTTON_PRESS) return FALSE;
        const wxPoint screen(int(event->button.x_root), int(event->button.y_root));
        return static_cast<TabGroups*>(self)->Pressed(notebook, event->button.button == kRightButton, screen)
                   ? TRUE
                   : FALSE;
    }
};

std::vector<wxMDIChildFrame*> MdiChildFrames(const wxMDIParentFrame& main) {
    std::vector<wxMDIChildFrame*> frames;
    const auto collect = [&frames](const wxWindow* parent) {
        const std::vector<wxMDIChildFrame*> tabs = Tabs(parent);
        frames.insert(frames.end(), tabs.begin(), tabs.end());
    };
    collect(&main);
    for (wxWindow* child : main.GetChildren())
        if (dynamic_cast<wxMDIClientWindow*>(child)) collect(child);
    return frames;
}

TabGroups::TabGroups(wxMDIParentFrame& main, wxAuiManager& manager, std::string resourceFolder)
    : main_(main), manager_(manager), resourceFolder_(std::move(resourceFolder)) {
    auto* client = dynamic_cast<wxMDIClientWindow*>(main_.GetClientWindow());
    groups_.push_back(client);
    current_ = client;
    pageRemovedHook_ = g_signal_add_emission_hook(g_signal_lookup("page-removed", GTK_TYPE_NOTEBOOK), 0,
                                                  TabGroupSignals::PageRemoving, this, nullptr);
    Watch(client);
    main_.Bind(wxEVT_IDLE, &TabGroups::OnIdle, this);
    main_.Bind(wxEVT_CHILD_FOCUS, &TabGroups::OnChildFocus, this);
}

TabGroups::~TabGroups() {
    main_.Unbind(wxEVT_IDLE, &TabGroups::OnIdle, this);
    main_.Unbind(wxEVT_CHILD_FOCUS, &TabGroups::OnChildFocus, this);
    for (wxMDIClientWindow* group : groups_)
        Unwatch(group);
    g_signal_remove_emission_hook(g_signal_lookup("page-removed", GTK_TYPE_NOTEBOOK), pageRemovedHook_);
}

void TabGroups::Watch(wxMDIClientWindow* group) {
    // After the toolkit's own handler, which tells the frames of the first group only.
    g_signal_connect_after(group->GetHandle(), "switch-page", G_CALLBACK(TabGroupSignals::SwitchPage), this);
    // Every event reaches "event" before its own signal: the tab's right click comes here before the
    // toolkit's window code makes a mouse event of it for the group's window.
    g_signal_connect(group->GetHandle(), "event", G_CALLBACK(TabGroupSignals::Event), this);
    g_signal_connect_after(group->GetHandle(), "page-removed", G_CALLBACK(TabGroupSignals::PageRemoved),
                           this);
}

void TabGroups::Unwatch(wxMDIClientWindow* group) {
    g_signal_handlers_disconnect_by_data(group->GetHandle(), this);
}

int TabGroups::IndexOf(const wxWindow* group) const {
    const auto found = std::find(groups_.begin(), groups_.end(), group);
    return found == groups_.end() ? -1 : int(found - groups_.begin());
}

wxMDIClientWindow* TabGroups::GroupOfNotebook(const void* notebook) const {
    for (wxMDIClientWindow* group : groups_)
        if (group->GetHandle() == notebook) return group;
    return nullptr;
}

wxMDIClientWindow* TabGroups::CurrentGroup() const {
    return IndexOf(current_) >= 0 ? current_ : groups_.front();
}

wxMDIChildFrame* TabGroups::ActiveChild() const {
    return VisibleTab(CurrentGroup());
}

bool TabGroups::CanCreate(bool vertical) const {
    const wxMDIClientWindow* group = CurrentGroup();
    return VisibleTab(group) && Tabs(group).size() > 1 && (groups_.size() == 1 || vertical_ == vertical);
}

bool TabGroups::CanMove(bool next) const {
    const wxMDIClientWindow* group = CurrentGroup();
    const int at = IndexOf(group);
    return VisibleTab(group) && (next ? size_t(at) + 1 < groups_.size() : at > 0);
}

void TabGroups::NewGroup(bool vertical) {
    if (!CanCreate(vertical)) return;
    wxMDIChildFrame* frame = ActiveChild();
    auto* group = new wxMDIClientWindow;
    if (!group->CreateClient(&main_, main_.GetClientWindow()->GetWindowStyle())) {
        delete group;
        return;
    }
    group->SetName(wxString::Format("tabgroup%d", nextName_++));
    vertical_ = vertical;
    groups_.insert(groups_.begin() + IndexOf(CurrentGroup()) + 1, group);
    Watch(group);
    Relayout();
    MoveFrame(frame, group);
    Activate(frame);
    // The keyboard follows, so that focus coming back to the frame window keeps the user in this group.
    frame->SetFocus();
}

void TabGroups::MoveActive(bool next) {
    if (!CanMove(next)) return;
    wxMDIChildFrame* frame = ActiveChild();
    MoveFrame(frame, groups_[size_t(IndexOf(CurrentGroup()) + (next ? 1 : -1))]);
    Activate(frame);
    frame->SetFocus();
}

void TabGroups::Activate(wxMDIChildFrame* frame) {
    frame->Activate();
    if (const int at = IndexOf(frame->GetParent()); at >= 0) SetCurrent(groups_[size_t(at)]);
}

void TabGroups::SetCurrent(wxMDIClientWindow* group) {
    wxMDIChildFrame* before = ActiveChild();
    current_ = group;
    wxMDIChildFrame* after = ActiveChild();
    if (before == after) return;
    SendActivate(before, false);
    SendActivate(after, true);
}

void TabGroups::MoveFrame(wxMDIChildFrame* frame, wxMDIClientWindow* to) {
    GtkWidget* page = frame->GetHandle();
    // The tab keeps its label (and its close button) in the new group.
    GtkWidget* label = gtk_notebook_get_tab_label(NotebookOf(frame->GetParent()), page);
    if (label) g_object_ref(label);
    // A frame joining a group is no new frame: the first group keeps the tab it shows.
    const bool inserted = main_.m_justInserted;
    frame->Reparent(to);
    main_.m_justInserted = inserted;
    // The toolkit hides a moved window until the next idle time; the group shows its tab at once.
    gtk_widget_show(page);
    GtkNotebook* book = NotebookOf(to);
    if (label) {
        gtk_notebook_set_tab_label(book, page, label);
        g_object_unref(label);
    }
    gtk_notebook_set_current_page(book, gtk_notebook_page_num(book, page));
}

void TabGroups::Relayout() {
    // The groups share equally what they cover now along the direction they stand in.
    int total = 0;
    for (const wxMDIClientWindow* group : groups_)
        total += vertical_ ? group->GetSize().x : group->GetSize().y;
    const int share = std::max(1, total / int(groups_.size()));
    // The last group takes the centre; the others dock before it, the nearest in the innermost row.
    const size_t last = groups_.size() - 1;
    for (size_t i = 0; i < groups_.size(); ++i) {
        wxMDIClientWindow* group = groups_[i];
        const wxAuiPaneInfo& known = manager_.GetPane(group);
        const wxString name = known.IsOk() ? known.name : group->GetName();
        manager_.DetachPane(group);
        wxAuiPaneInfo info;
        if (i == last)
            info.CenterPane();
        else
            info.Direction(vertical_ ? wxAUI_DOCK_LEFT : wxAUI_DOCK_TOP)
                .Layer(0)
                .Row(int(last - 1 - i))
                .Position(0)
                .BestSize(share, share)
                .CaptionVisible(false)
                .CloseButton(false)
                .Floatable(false)
                .Movable(false)
                .Gripper(false);
        manager_.AddPane(group, info.Name(name).PaneBorder(false));
    }
    manager_.Update();
}

void TabGroups::ChildCreated(size_t before) {
    if (groups_.size() != before) Relayout();
    // The new tab is given its size before anything is drawn at once: drawn unsized, its notebook tab
    // would have a negative size.
    if (GtkWidget* window = main_.GetHandle()) gtk_container_check_resize(GTK_CONTAINER(window));
    for (wxMDIClientWindow* group : groups_) {
        if (groups_.size() > 1) {
            group->Refresh();
            group->Update();
        }
        if (wxMDIChildFrame* shown = VisibleTab(group)) {
            shown->Refresh();
            shown->Update();
        }
    }
}

void TabGroups::PrepareLayoutSave() {
    if (groups_.size() < 2) return;
    wxMDIClientWindow* client = dynamic_cast<wxMDIClientWindow*>(main_.GetClientWindow());
    for (wxMDIClientWindow* group : groups_)
        if (group != client) manager_.DetachPane(group);
    const wxString name = manager_.GetPane(client).name;
    manager_.DetachPane(client);
    manager_.AddPane(client, wxAuiPaneInfo().Name(name).CenterPane().PaneBorder(false));
}

void TabGroups::OnIdle(wxIdleEvent& event) {
    event.Skip();
    if (groups_.size() < 2) return;
    const wxWindow* client = main_.GetClientWindow();
    // Tabs moving between groups switch pages; the user stays in the group and at the tab they were at.
    wxMDIClientWindow* keep = CurrentGroup();
    wxMDIChildFrame* shown = ActiveChild();
    bool changed = false;
    for (size_t i = 0; i < groups_.size() && groups_.size() > 1;) {
        wxMDIClientWindow* group = groups_[i];
        if (!Tabs(group).empty()) {
            ++i;
            continue;
        }
        wxMDIClientWindow* gone = group;
        if (group == client) {
            // The frame's own client window stays: it takes its neighbour's tabs and place instead.
            const size_t neighbour = i + 1 < groups_.size() ? i + 1 : i - 1;
            gone = groups_[neighbour];
            if (HoldsFrames(group) || Tabs(gone).size() != gone->GetChildren().size()) {
                event.RequestMore();
                ++i;
                continue;
            }
            for (wxMDIChildFrame* frame : Tabs(gone))
                MoveFrame(frame, group);
            groups_[neighbour] = group;
        } else if (HoldsFrames(group)) {
            event.RequestMore();
            ++i;
            continue;
        }
        groups_.erase(groups_.begin() + long(i));
        if (keep == gone || keep == group) keep = groups_[std::min(i, groups_.size() - 1)];
        Unwatch(gone);
        manager_.DetachPane(gone);
        gone->Destroy();
        changed = true;
    }
    current_ = keep;
    if (!changed) return;
    Relayout();
    if (shown) shown->Activate();
    SendActivate(ActiveChild(), true);
}

void TabGroups::OnChildFocus(wxChildFocusEvent& event) {
    event.Skip();
    if (groups_.size() < 2) return;
    for (wxWindow* window = event.GetWindow(); window; window = window->GetParent()) {
        if (const int at = IndexOf(window); at >= 0) {
            if (groups_[size_t(at)] != CurrentGroup()) SetCurrent(groups_[size_t(at)]);
            return;
        }
    }
}

void TabGroups::PageRemoving(const void* notebook) {
    if (!GroupOfNotebook(notebook)) return;
    GtkNotebook* book = GTK_NOTEBOOK(const_cast<void*>(notebook));
    if (!gtk_notebook_get_show_tabs(book)) return;
    tabsHiddenOn_ = book;
    // Showing the tabs again makes the notebook take the focus, which it may not have done before.
    tabsHiddenFocusable_ = gtk_widget_get_can_focus(GTK_WIDGET(book));
    gtk_notebook_set_show_tabs(book, FALSE);
}

void TabGroups::PageRemoved(const void* notebook) {
    if (notebook != tabsHiddenOn_) return;
    tabsHiddenOn_ = nullptr;
    GtkNotebook* book = GTK_NOTEBOOK(const_cast<void*>(notebook));
    gtk_notebook_set_show_tabs(book, TRUE);
    gtk_widget_set_can_focus(GTK_WIDGET(book), tabsHiddenFocusable_);
}

void TabGroups::PageSwitched(const void* notebook, const void* page) {
    if (groups_.size() < 2) return;
    wxMDIClientWindow* group = GroupOfNotebook(notebook);
    if (!group) return;
    current_ = group;
    // The toolkit's handler told the frame that lost the activation, and found the new one only when it
    // stands in the first group.
    if (group != main_.GetClientWindow())
        SendActivate(FrameOfPage(group, static_cast<const GtkWidget*>(page)), true);
}

bool TabGroups::Pressed(const void* notebook, bool rightButton, wxPoint screen) {
    wxMDIClientWindow* group = GroupOfNotebook(notebook);
    if (!group) return false;
    // A click on a group's tabs puts the user in that group, also when it changes no tab or focus.
    if (groups_.size() > 1 && group != CurrentGroup()) SetCurrent(group);
    if (!rightButton) return false;
    for (wxMDIChildFrame* frame : Tabs(group)) {
        GtkWidget* label = gtk_notebook_get_tab_label(NotebookOf(group), frame->GetHandle());
        if (!WidgetScreenRect(label).Contains(screen)) continue;
        Activate(frame);
        frame->SetFocus();
        // The menu opens once the toolkit is done with the press.
        main_.CallAfter([this, screen] { ShowTabMenu(screen); });
        return true;
    }
    return false;
}

void TabGroups::ShowTabMenu(wxPoint screen) {
    wxMDIChildFrame* frame = main_.GetActiveChild();
    std::unique_ptr<wxMenu> menu = BuildTabMenu();
    if (frame && menu) frame->PopupMenu(menu.get(), frame->ScreenToClient(screen));
}

std::unique_ptr<wxMenu> TabGroups::BuildTabMenu() const {
    wxMDIChildFrame* frame = main_.GetActiveChild();
    if (!frame) return nullptr;
    std::optional<MenuResource> resource = LoadMenuResource(
        resourceFolder_ + "/menus", dynamic_cast<CScopeFrame*>(frame) ? kImageTabMenu : kOtherTabMenu);
    if (!resource || resource->popups.empty()) return nullptr;
    MenuNode& popup = resource->popups.front();
    const struct {
        int command;
        bool allowed;
    } groupItems[] = {{kCmdNewHorizontalTabGroup, CanCreate(false)},
                      {kCmdNewVerticalTabGroup, CanCreate(true)},
                      {kCmdMoveToNextTabGroup, CanMove(true)},
                      {kCmdMoveToPreviousTabGroup, CanMove(false)}};
    for (const auto& item : groupItems)
        if (!item.allowed) RemoveMenuCommand(popup, item.command);
    // A separator left at the end would stand before nothing.
    while (!popup.children.empty() && popup.children.back().kind == MenuNode::Kind::Separator)
        popup.children.pop_back();
    LocalizeMenu(*resource);
    auto menu = std::make_unique<wxMenu>();
    for (const MenuNode& item : popup.children) {
        if (item.kind == MenuNode::Kind::Separator)
            menu->AppendSeparator();
        else if (item.kind == MenuNode::Kind::Item)
            menu->Append(WxCommandId(item.command), wxString::FromUTF8(item.text));
    }
    return menu;
}
