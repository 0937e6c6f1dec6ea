// TabGroups.h - the main frame's tab groups: strips of child-frame tabs side by side or one above another.
#pragma once

#include <wx/event.h>
#include <wx/gdicmn.h>
#include <wx/mdi.h>

#include <memory>
#include <string>
#include <vector>

class wxAuiManager;
class wxMenu;

// Every child frame of the main frame, group after group in the order the frame made the groups; frames
// closed and waiting to be destroyed are left out.
std::vector<wxMDIChildFrame*> MdiChildFrames(const wxMDIParentFrame& main);

// The child frames live in tab groups. The first group is the frame's own client window; the others are
// client windows of the same kind beside it, made when the user splits a tab off, and gone once their
// last tab left. Groups stand either side by side (vertical groups) or one above another (horizontal).
// The group the user last worked in is the current one; its visible tab is the active child frame.
// Tabs answer a right click with their context menu.
class TabGroups {
  public:
    // `resourceFolder` holds menus/ with the tab menus.
    TabGroups(wxMDIParentFrame& main, wxAuiManager& manager, std::string resourceFolder);
    ~TabGroups();
    TabGroups(const TabGroups&) = delete;
    TabGroups& operator=(const TabGroups&) = delete;

    // The groups in their order on the screen: left to right, or top to bottom.
    const std::vector<wxMDIClientWindow*>& Groups() const { return groups_; }
    size_t Count() const { return groups_.size(); }
    // The visible tab of the current group; null when that group shows none.
    wxMDIChildFrame* ActiveChild() const;
    // A new group is split off when the current group holds more than one tab and the groups that stand
    // already stand in the same direction.
    bool CanCreate(bool vertical) const;
    // A tab moves to the next or previous group when there is one.
    bool CanMove(bool next) const;
    // Moves the active child frame into a new group after the current one; nothing when not allowed.
    void NewGroup(bool vertical);
    // Moves the active child frame into the next or previous group; nothing when there is none.
    void MoveActive(bool next);
    // Brings the frame forward in its group and makes that group the current one.
    void Activate(wxMDIChildFrame* frame);
    // The context menu of the active child frame's tab: the image frames' or the other frames', with the
    // group items that apply.
    std::unique_ptr<wxMenu> BuildTabMenu() const;
    // After a child frame was made while `before` groups stood: with several groups each is redrawn at once;
    // when their number changed they are laid out again; the visible tab of each is redrawn at once.
    void ChildCreated(size_t before);
    // Before the pane layout is kept: the frame's own client window alone at the centre.
    void PrepareLayoutSave();

  private:
    void Watch(wxMDIClientWindow* group);
    void Unwatch(wxMDIClientWindow* group);
    int IndexOf(const wxWindow* group) const;
    wxMDIClientWindow* GroupOfNotebook(const void* notebook) const;
    wxMDIClientWindow* CurrentGroup() const;
    // Makes the group current; the frames whose activation changes are told so.
    void SetCurrent(wxMDIClientWindow* group);
    void MoveFrame(wxMDIChildFrame* frame, wxMDIClientWindow* to);
    // Gives every group its place in the docking layout, sharing the space equally.
    void Relayout();
    // Empty groups go; the frame's own client window stays and takes over its neighbour's tabs instead.
    void OnIdle(wxIdleEvent& event);
    void OnChildFocus(wxChildFocusEvent& event);
    // A tab leaving a group: the toolkit's accessible object of the page asks for the tab once more after
    // the page has left the notebook, which logs a critical warning each time an accessibility client
    // listens; without tabs shown it asks nothing. So the group hides its tabs while the page goes and
    // shows them again at once, before anything is drawn.
    void PageRemoving(const void* notebook);
    void PageRemoved(const void* notebook);
    // The toolkit's page switch in a group: the group becomes the current one.
    void PageSwitched(const void* notebook, const void* page);
    // A press at a screen point of a group's notebook; whether it was a right click on a tab, which shows
    // the tab's menu.
    bool Pressed(const void* notebook, bool rightButton, wxPoint screen);
    void ShowTabMenu(wxPoint screen);
    friend struct TabGroupSignals;

    wxMDIParentFrame& main_;
    wxAuiManager& manager_;
    std::string resourceFolder_;
    std::vector<wxMDIClientWindow*> groups_;
    wxMDIClientWindow* current_ = nullptr;
    bool vertical_ = true;
    int nextName_ = 1;
    unsigned long pageRemovedHook_ = 0;
    // The notebook whose tabs are hidden while a page leaves it, and whether it took the focus before.
    void* tabsHiddenOn_ = nullptr;
    bool tabsHiddenFocusable_ = false;
};
