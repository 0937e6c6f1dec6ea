// PaneMenuKeys.h - chooses an item of the camera pane's right-click menu the way a user does: a right
// click, then the keyboard.
#pragma once

#include <gtest/gtest.h>
#include <wx/menu.h>

#include <initializer_list>
#include <memory>
#include <vector>

#include "camera/CameraPane.h"
#include "tests/camera/PaneDialogDriver.h"

// Right-clicks `at` and walks to the item at the label path with the keyboard.
inline void ChooseCameraPaneMenuItem(CCameraPane* pane, wxWindow* at,
                                     std::initializer_list<const char*> path) {
    std::unique_ptr<wxMenu> menu = pane->BuildPaneMenu();
    std::vector<int> keys = PopupMenuKeys(menu.get(), path);
    ASSERT_FALSE(keys.empty()) << "no item at the label path";
    EXPECT_TRUE(RightClickAndType(wxGetTopLevelParent(pane),
                                  at->GetScreenRect().GetLeftTop() + wxPoint(40, at->GetSize().y / 2),
                                  std::move(keys)));
}
