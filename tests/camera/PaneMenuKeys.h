// PaneMenuKeys.h - chooses an item of the camera pane's right-click menu the way a user does: a right
// click, then the keyboard.
#pragma once

#include <gtest/gtest.h>
#include <wx/menu.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <chrono>
#include <initializer_list>
#include <memory>
#include <vector>

#include "camera/CameraPane.h"
#include "tests/camera/PaneDialogDriver.h"

// Types its keys into a popup menu once the menu is open, from a timer that runs in the menu's own loop.
class PaneMenuKeys : public wxEvtHandler {
  public:
    explicit PaneMenuKeys(std::vector<int> keys) : keys_(std::move(keys)) {
        timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            wxUIActionSimulator typing;
            for (int key : keys_) {
                typing.Char(key);
                GuiSettle(kGuiStepSettleRounds);
            }
            typed = true;
        });
    }
    // Submenus opened by the keys report themselves too: the keys are typed once.
    void OnMenuOpen(wxMenuEvent& event) {
        event.Skip();
        if (started_) return;
        started_ = true;
        timer_.StartOnce(150);
    }
    bool typed = false;

  private:
    bool started_ = false;
    std::vector<int> keys_;
    wxTimer timer_;
};

// Right-clicks `at` and walks to the item at the label path with the keyboard: Down to each item
// (separators are skipped), Right into a submenu, which selects its first item already.
inline void ChooseCameraPaneMenuItem(CCameraPane* pane, wxWindow* at,
                                     std::initializer_list<const char*> path) {
    std::unique_ptr<wxMenu> menu = pane->BuildPaneMenu();
    std::vector<int> keys;
    wxMenu* level = menu.get();
    for (const char* label : path) {
        wxMenuItem* found = nullptr;
        int downs = 0;
        for (wxMenuItem* item : level ? level->GetMenuItems() : wxMenuItemList()) {
            if (item->IsSeparator()) continue;
            ++downs;
            if (item->GetItemLabelText() == label) {
                found = item;
                break;
            }
        }
        ASSERT_NE(found, nullptr) << label;
        keys.insert(keys.end(), size_t(level == menu.get() ? downs : downs - 1), WXK_DOWN);
        level = found->GetSubMenu();
        keys.push_back(level ? WXK_RIGHT : WXK_RETURN);
    }
    PaneMenuKeys typist(std::move(keys));
    wxGetTopLevelParent(pane)->Bind(wxEVT_MENU_OPEN, &PaneMenuKeys::OnMenuOpen, &typist);
    wxUIActionSimulator mouse;
    mouse.MouseMove(at->GetScreenRect().GetLeftTop() + wxPoint(40, at->GetSize().y / 2));
    GuiSettle(kGuiStepSettleRounds);
    mouse.MouseClick(wxMOUSE_BTN_RIGHT);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!typist.typed && std::chrono::steady_clock::now() < end) {
        GuiSettle(kGuiStepSettleRounds);
        wxMilliSleep(5);
    }
    wxGetTopLevelParent(pane)->Unbind(wxEVT_MENU_OPEN, &PaneMenuKeys::OnMenuOpen, &typist);
    GuiSettle(kGuiStepSettleRounds);
    EXPECT_TRUE(typist.typed);
}
