// GuiHarness.h - the one harness of the window tests: the event loop, menus, controls, drags, dialogs, shots.
#pragma once
// What the window tests do the way a user does: let the toolkit settle, wait for its own state, open the
// menus with the pointer and click an item found by its labels, find a control, drag (a slider too) until the
// toolkit took the gesture, answer modal dialogs and take screenshots.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/slider.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/tokenzr.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include "controls/WaitDialog.h"
#include "tests/app/GtkProbe.h"
#include "tests/support/DisplayInput.h"
#include "tests/support/ScreenGrab.h"
#include "tests/support/TestKeys.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <source_location>
#include <string>
#include <vector>

// Rounds of pending events and toolkit input that let a window catch up after one action.
inline constexpr int kGuiSettleRounds = 20;
// Rounds that let one small change (a typed value, a press) reach the windows.
inline constexpr int kGuiShortSettleRounds = 10;
// Rounds after one small step: a mouse move of a gesture, a key typed into a dialog.
inline constexpr int kGuiStepSettleRounds = 5;
// How long a wait for the toolkit's state lasts when the test names no time of its own.
inline constexpr int kGuiWaitMilliseconds = 2000;
// How long a wait lasts for what may take a loaded machine long (a popup shown, a page loaded).
inline constexpr int kGuiLongWaitMilliseconds = 10000;
// How long the toolkit's file chooser may take to read a folder before it reports the path set in it.
inline constexpr int kFileChooserReadMilliseconds = kGuiLongWaitMilliseconds;
// How long a gesture is made again before the test gives up on the toolkit taking it.
inline constexpr int kGuiGestureMilliseconds = 20000;
// How often a click is made before the test gives up on it arriving: on a loaded machine a window can
// still be moving its controls, or be covered for a moment, when the pointer arrives.
inline constexpr int kGuiClickAttempts = 3;

// Whether the program has posted events or the toolkit input (the toolkit's own idle call aside).
inline bool GuiEventsPending() {
    return wxTheApp->HasPendingEvents() || wxTheApp->EventsPending();
}

// The longest a round with nothing to deliver waits for the display: about what an idle pass that delivers
// nothing takes in the sanitizer build (a pass that drew windows takes far longer, and is no measure).
inline constexpr std::chrono::microseconds kGuiQuietRoundLongest{1000};

// Lets the toolkit deliver what is pending: posted events, then input, `rounds` times. Each round ends in an
// idle pass, which refreshes every window's and tool's state through the handler chains; a round in the
// middle that finds nothing to deliver would only repeat the last one, so it waits for the display for as
// long as that pass took instead (up to kGuiQuietRoundLongest: a settle gives the X server about as long to
// answer as before) and runs only once something came. The first round runs whatever the test changed, the
// last leaves the states refreshed as the settle returns.
inline void GuiSettle(int rounds = kGuiSettleRounds) {
    std::chrono::microseconds pass{};
    for (int i = 0; i < rounds; ++i) {
        if (i > 0 && i + 1 < rounds && !GuiEventsPending() &&
            !(WaitForDisplayInput(std::min(pass, kGuiQuietRoundLongest)) && GuiEventsPending()))
            continue;
        const auto began = std::chrono::steady_clock::now();
        wxTheApp->ProcessPendingEvents();
        wxTheApp->Yield(true);
        pass =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - began);
    }
}

// The pause between two looks of a wait: short at first, for what comes at once, then longer. Each look
// runs the toolkit's idle handling over every window (the toolbars' states among it), which at 200 looks a
// second cost a long wait more processor time than the work it waited for.
inline constexpr int kGuiFirstPollMilliseconds = 5;
inline constexpr int kGuiLongestPollMilliseconds = 40;

// Runs the event loop until the condition holds or the time is up; whether it holds. A wait that gives up
// says where, so a log shows each wait that cost a test its whole time.
inline bool GuiWaitFor(const std::function<bool()>& condition, int milliseconds = kGuiWaitMilliseconds,
                       std::source_location where = std::source_location::current()) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    int pause = kGuiFirstPollMilliseconds;
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) return true;
        GuiSettle(1);
        wxMilliSleep(pause);
        pause = std::min(2 * pause, kGuiLongestPollMilliseconds);
    }
    const bool held = condition();
    if (!held)
        fprintf(stderr, "GuiWaitFor: gave up after %d ms (%s:%u)\n", milliseconds, where.file_name(),
                where.line());
    return held;
}

// A mouse click at a point of the screen, the pointer moved there first.
inline void ClickAt(const wxPoint& screen) {
    wxUIActionSimulator mouse;
    mouse.MouseMove(screen);
    GuiSettle();
    mouse.MouseClick();
    GuiSettle();
}

// The labels of a menu bar's item, from the bar's title down ("View", "Zoom", "100%"), as the menus show
// them; empty when the item is in no menu bar.
inline std::vector<wxString> MenuLabelPath(wxMenuItem* item) {
    std::vector<wxString> labels;
    if (!item) return labels;
    labels.push_back(item->GetItemLabelText());
    wxMenu* menu = item->GetMenu();
    for (; menu && menu->GetParent(); menu = menu->GetParent())
        for (wxMenuItem* holder : menu->GetParent()->GetMenuItems())
            if (holder->GetSubMenu() == menu) labels.insert(labels.begin(), holder->GetItemLabelText());
    wxMenuBar* bar = menu ? menu->GetMenuBar() : nullptr;
    if (!bar) return {};
    for (size_t i = 0; i < bar->GetMenuCount(); ++i)
        if (bar->GetMenu(i) == menu) labels.insert(labels.begin(), bar->GetMenuLabelText(i));
    return labels;
}

// Whether any menu of the bar, or a sub-menu of one, is open on the screen.
inline bool AnyFrameMenuShown(wxMenuBar* bar) {
    const std::function<bool(wxMenu*)> shown = [&](wxMenu* menu) {
        if (MenuShownOnScreen(*menu)) return true;
        for (wxMenuItem* item : menu->GetMenuItems())
            if (item->GetSubMenu() && shown(item->GetSubMenu())) return true;
        return false;
    };
    for (size_t i = 0; i < bar->GetMenuCount(); ++i)
        if (shown(bar->GetMenu(i))) return true;
    return false;
}

// Backs out of the bar's open menus with Escape, a level at a time, as a user does; whether all closed.
inline bool CloseFrameMenus(wxMenuBar* bar) {
    // Deeper than any menu of the program.
    constexpr int kMostMenuLevels = 6;
    for (int level = 0; level < kMostMenuLevels && AnyFrameMenuShown(bar); ++level) {
        wxUIActionSimulator().Char(WXK_ESCAPE);
        GuiSettle(kGuiStepSettleRounds);
    }
    return GuiWaitFor([bar] { return !AnyFrameMenuShown(bar); });
}

// Puts the pointer on an item of an open menu and waits for the menu to show it selected; false when the
// item is greyed (a menu never selects those) or off the screen.
inline bool PointAtMenuItem(wxMenuItem* item) {
    const wxRect rect = MenuItemScreenRect(*item);
    if (rect.IsEmpty() || !wxRect(wxGetDisplaySize()).Contains(rect) || !MenuItemShownEnabled(*item))
        return false;
    wxUIActionSimulator().MouseMove(rect.GetPosition() + rect.GetSize() / 2);
    return GuiWaitFor([item] { return MenuItemSelected(*item); }, kGuiLongWaitMilliseconds);
}

// The item labelled `label` in an open menu, found afresh: a menu may build its items as it opens.
inline wxMenuItem* ShownMenuItem(wxMenu* menu, const wxString& label) {
    for (wxMenuItem* item : menu->GetMenuItems())
        if (!item->IsSeparator() && item->GetItemLabelText() == label) return item;
    return nullptr;
}

// Opens the frame's menu at a label path as a person does ("View", "Database"): a click on the menu bar's
// title, then the pointer onto each sub-menu's item until its menu opens, each menu shown before the next
// step. Returns the menu, open, its items' states as it shows them; null, with every menu closed, when a
// label is missing. A sub-menu on the way that is greyed or does not open fails the test, named.
inline wxMenu* OpenFrameMenu(wxFrame* frame, const std::vector<wxString>& labels) {
    wxMenuBar* bar = frame->GetMenuBar();
    const int top = bar && !labels.empty() ? bar->FindMenu(labels.front()) : wxNOT_FOUND;
    if (top == wxNOT_FOUND) return nullptr;
    wxMenu* menu = bar->GetMenu(size_t(top));
    const auto failed = [&](const wxString& what) {
        ADD_FAILURE() << what.utf8_string();
        CloseFrameMenus(bar);
        return nullptr;
    };
    for (int attempt = 0; attempt < kGuiClickAttempts && !MenuShownOnScreen(*menu); ++attempt) {
        CloseFrameMenus(bar);
        // Raised only when a first click did not open the menu: a raised frame would cover the test's
        // modeless windows.
        if (attempt > 0) frame->Raise();
        GuiSettle();
        const wxRect title = MenuTitleScreenRect(*menu);
        if (title.IsEmpty()) break;
        ClickAt(title.GetPosition() + title.GetSize() / 2);
        GuiWaitFor([menu] { return MenuShownOnScreen(*menu); }, kGuiLongWaitMilliseconds);
    }
    if (!MenuShownOnScreen(*menu)) return failed("the menu \"" + labels.front() + "\" did not open");
    wxString shown = labels.front();
    for (size_t level = 1; level < labels.size(); ++level) {
        wxMenuItem* item = ShownMenuItem(menu, labels[level]);
        if (!item) {
            CloseFrameMenus(bar);
            return nullptr;
        }
        shown += " > " + labels[level];
        if (!item->GetSubMenu()) return failed("\"" + shown + "\" is no sub-menu");
        if (!MenuItemShownEnabled(*item)) return failed("the sub-menu \"" + shown + "\" is greyed");
        wxMenu* sub = item->GetSubMenu();
        for (int attempt = 0; attempt < kGuiClickAttempts && !MenuShownOnScreen(*sub); ++attempt) {
            // A sub-menu opens under the pointer resting on its item, as a user points at it.
            if (!PointAtMenuItem(item)) continue;
            GuiWaitFor([sub] { return MenuShownOnScreen(*sub); }, kGuiLongWaitMilliseconds);
        }
        if (!MenuShownOnScreen(*sub)) return failed("the sub-menu \"" + shown + "\" did not open");
        menu = sub;
    }
    return menu;
}

// Opens the frame's menus down to the item at a label path with the pointer (see OpenFrameMenu); the item
// with its menu open, its state as the menu shows it, or null with every menu closed.
inline wxMenuItem* OpenFrameMenuPath(wxFrame* frame, const std::vector<wxString>& labels) {
    if (labels.size() < 2) return nullptr;
    wxMenu* menu = OpenFrameMenu(frame, std::vector<wxString>(labels.begin(), labels.end() - 1));
    wxMenuItem* item = menu ? ShownMenuItem(menu, labels.back()) : nullptr;
    if (menu && !item) CloseFrameMenus(frame->GetMenuBar());
    return item;
}

inline std::vector<wxString> MenuLabels(std::initializer_list<const char*> path) {
    return std::vector<wxString>(path.begin(), path.end());
}

// The item at a label path of the frame's own menu bar ("View", "Zoom", "100%"), its state as its menu
// showed it when opened with the pointer; null when a label is missing.
inline wxMenuItem* FrameMenuItem(wxFrame* frame, const std::vector<wxString>& labels) {
    wxMenuItem* item = OpenFrameMenuPath(frame, labels);
    if (frame->GetMenuBar()) CloseFrameMenus(frame->GetMenuBar());
    return item;
}
inline wxMenuItem* FrameMenuItem(wxFrame* frame, std::initializer_list<const char*> path) {
    return FrameMenuItem(frame, MenuLabels(path));
}

// With an item's menu open, the pointer onto the item and a click; whether its command arrived.
inline bool ClickShownMenuItem(wxMenuItem* item) {
    if (!PointAtMenuItem(item)) return false;
    // The command is seen first by the item's own menu, which the command may take down.
    wxWeakRef<wxMenu> menu = item->GetMenu();
    const int id = item->GetId();
    bool arrived = false;
    auto seen = [&arrived, id](wxCommandEvent& event) {
        arrived = arrived || event.GetId() == id;
        event.Skip();
    };
    menu->Bind(wxEVT_MENU, seen);
    wxUIActionSimulator().MouseClick();
    // A click that is only slow must not be made twice: a second one could undo the first.
    GuiWaitFor([&arrived] { return arrived; }, kGuiLongWaitMilliseconds);
    if (menu) menu->Unbind(wxEVT_MENU, seen);
    return arrived;
}

// A click with the pointer on the menu item at a label path of the frame's menu bar, the menus opened on
// the way; false when an item is missing or greyed, or its command did not arrive. `shown` is that item
// with its menus already open, when the caller opened them.
inline bool ClickFrameMenu(wxFrame* frame, const std::vector<wxString>& labels, wxMenuItem* shown = nullptr) {
    bool arrived = false;
    for (int attempt = 0; attempt < kGuiClickAttempts && !arrived; ++attempt) {
        wxMenuItem* item = attempt == 0 && shown ? shown : OpenFrameMenuPath(frame, labels);
        if (!item) return false;
        if (!MenuItemShownEnabled(*item)) {
            CloseFrameMenus(frame->GetMenuBar());
            return false;
        }
        arrived = ClickShownMenuItem(item);
    }
    if (frame->GetMenuBar()) CloseFrameMenus(frame->GetMenuBar());
    GuiSettle();
    return arrived;
}
inline bool ClickFrameMenu(wxFrame* frame, std::initializer_list<const char*> path) {
    return ClickFrameMenu(frame, MenuLabels(path));
}

// A click with the pointer on an item of a frame's menu bar, found again by its labels; false when it is
// greyed or its command did not arrive.
inline bool ClickMenuItem(wxMenuItem* item) {
    const std::vector<wxString> labels = MenuLabelPath(item);
    if (labels.empty()) return false;
    wxMenu* top = item->GetMenu();
    while (top->GetParent())
        top = top->GetParent();
    wxFrame* frame = top->GetMenuBar() ? top->GetMenuBar()->GetFrame() : nullptr;
    return frame && ClickFrameMenu(frame, labels);
}

// The label paths of the items labelled `label` in the frame's menu bar, sub-menus searched before the
// item holding them.
inline std::vector<std::vector<wxString>> FrameMenuPathsLabelled(wxFrame* frame, const wxString& label) {
    std::vector<std::vector<wxString>> found;
    wxMenuBar* bar = frame->GetMenuBar();
    if (!bar) return found;
    // The labels as the menus would show them now (a command may rename its item); the states are read
    // from the menus opened with the pointer.
    bar->UpdateMenus();
    std::vector<wxString> path;
    const std::function<void(wxMenu*)> find = [&](wxMenu* menu) {
        for (wxMenuItem* item : menu->GetMenuItems()) {
            path.push_back(item->GetItemLabelText());
            if (item->GetSubMenu()) find(item->GetSubMenu());
            if (item->GetItemLabelText() == label) found.push_back(path);
            path.pop_back();
        }
    };
    for (size_t i = 0; i < bar->GetMenuCount(); ++i) {
        path = {bar->GetMenuLabelText(i)};
        find(bar->GetMenu(i));
    }
    return found;
}

// The first item labelled `label` in any menu of the frame's menu bar (see FrameMenuPathsLabelled), its
// state as its menu showed it when opened with the pointer; with `enabledOnly` greyed items are passed over.
inline wxMenuItem* FrameMenuItemLabelled(wxFrame* frame, const wxString& label, bool enabledOnly = false) {
    for (const std::vector<wxString>& labels : FrameMenuPathsLabelled(frame, label))
        if (wxMenuItem* item = FrameMenuItem(frame, labels); item && (!enabledOnly || item->IsEnabled()))
            return item;
    return nullptr;
}

// A click on the first enabled item labelled `label` anywhere in the frame's menu bar; false when none is.
// The item is clicked in the menus opened to see its state.
inline bool ClickFrameMenuLabelled(wxFrame* frame, const wxString& label) {
    for (const std::vector<wxString>& labels : FrameMenuPathsLabelled(frame, label)) {
        wxMenuItem* item = OpenFrameMenuPath(frame, labels);
        if (item && MenuItemShownEnabled(*item)) return ClickFrameMenu(frame, labels, item);
        if (frame->GetMenuBar()) CloseFrameMenus(frame->GetMenuBar());
    }
    return false;
}

// The control `id` under `root`, of the type asked; null when missing or of another type.
template <class Control = wxWindow>
Control* FindControl(wxWindow* root, int id) {
    return root ? dynamic_cast<Control*>(root->FindWindow(id)) : nullptr;
}

// The top-level window of type Window that is on the screen (a dialog the code under test runs); null
// when none is.
template <class Window>
Window* ShownTopLevel() {
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* found = dynamic_cast<Window*>(window); found && found->IsShownOnScreen()) return found;
    return nullptr;
}

// Clicks a button until its click has arrived: a window of another test program on the shared display
// can cover it for a moment, so ours is raised and the click made again; whether it arrived.
inline bool ClickButtonUntilPressed(wxWindow* button) {
    bool clicked = false;
    auto seen = [&clicked](wxCommandEvent& event) {
        clicked = true;
        event.Skip();
    };
    button->Bind(wxEVT_BUTTON, seen);
    for (int attempt = 0; attempt < kGuiClickAttempts && !clicked; ++attempt) {
        wxGetTopLevelParent(button)->Raise();
        GuiSettle();
        ClickAt(button->GetScreenRect().GetPosition() + button->GetSize() / 2);
        // A click that is only slow must not be made twice.
        GuiWaitFor([&] { return clicked; }, kGuiLongWaitMilliseconds);
    }
    button->Unbind(wxEVT_BUTTON, seen);
    GuiSettle();
    return clicked;
}

// Clicks a button that its window's update handlers must show enabled, until its click has arrived.
inline void ClickEnabledButton(wxWindow* button) {
    ASSERT_NE(button, nullptr);
    button->GetParent()->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    ASSERT_TRUE(button->IsEnabled());
    EXPECT_TRUE(ClickButtonUntilPressed(button));
}

// Clicks the toolbar's tool `id` until its click has arrived, found where it shows before each click;
// false when the tool is greyed, not shown, or no click arrived.
inline bool ClickToolUntilPressed(wxToolBar& bar, int id) {
    bar.UpdateWindowUI(wxUPDATE_UI_RECURSE);
    if (!bar.GetToolEnabled(id)) return false;
    bool clicked = false;
    auto seen = [&clicked, id](wxCommandEvent& event) {
        clicked = clicked || event.GetId() == id;
        event.Skip();
    };
    bar.Bind(wxEVT_TOOL, seen);
    for (int attempt = 0; attempt < kGuiClickAttempts && !clicked; ++attempt) {
        wxGetTopLevelParent(&bar)->Raise();
        GuiSettle();
        const wxRect button = ToolScreenRect(bar, id);
        if (button.IsEmpty()) break;
        ClickAt(button.GetPosition() + button.GetSize() / 2);
        // A click that is only slow must not be made twice: a second one could undo the first.
        GuiWaitFor([&] { return clicked; }, kGuiLongWaitMilliseconds);
    }
    bar.Unbind(wxEVT_TOOL, seen);
    GuiSettle();
    return clicked;
}

// A double click at a point of the screen, the pointer moved there first.
inline void DoubleClickAt(const wxPoint& screen) {
    wxUIActionSimulator mouse;
    mouse.MouseMove(screen);
    GuiSettle();
    mouse.MouseDblClick();
    GuiSettle();
}

// Moves the pointer to the screen's corner, away from the windows of later tests.
inline void MovePointerAway() {
    wxUIActionSimulator().MouseMove(0, 0);
    GuiSettle();
}

// A mouse click on the middle of a control, which must be there.
inline void ClickControl(wxWindow* control) {
    ASSERT_NE(control, nullptr);
    ClickAt(control->GetScreenRect().GetPosition() + control->GetSize() / 2);
}

// A mouse click at a point of a control given from its top-left corner, which must be there.
inline void ClickControl(wxWindow* control, const wxPoint& at) {
    ASSERT_NE(control, nullptr);
    ClickAt(control->GetScreenRect().GetPosition() + at);
}

// A click on a control, its window raised first so that no other window covers it.
inline void ClickRaisedControl(wxWindow* control) {
    ASSERT_NE(control, nullptr);
    wxGetTopLevelParent(control)->Raise();
    GuiSettle();
    ClickControl(control);
}

// The same for a control the user must see shown and enabled before clicking it.
inline void ClickShownEnabledControl(wxWindow* control) {
    ASSERT_TRUE(control && control->IsShownOnScreen() && control->IsEnabled());
    ClickRaisedControl(control);
}

// Clicks a control, its window raised first, until done() holds: a window of another test program on the
// shared display can cover it for a moment. Whether done() holds.
inline bool ClickControlUntil(wxWindow* control, const std::function<bool()>& done) {
    if (!control) return false;
    for (int attempt = 0; attempt < kGuiClickAttempts && !done(); ++attempt) {
        wxGetTopLevelParent(control)->Raise();
        GuiSettle();
        ClickControl(control);
        GuiWaitFor(done);
    }
    return done();
}

// Clicks the radio button `id` under `root` until it shows selected.
inline bool ClickRadioButton(wxWindow* root, int id) {
    auto* radio = FindControl<wxRadioButton>(root, id);
    return radio && ClickControlUntil(radio, [radio] { return radio->GetValue(); });
}

// Clicks the check box `id` under `root` until it shows `wanted`.
inline bool ClickCheckBox(wxWindow* root, int id, bool wanted) {
    auto* box = FindControl<wxCheckBox>(root, id);
    return box && ClickControlUntil(box, [box, wanted] { return box->GetValue() == wanted; });
}

// Clicks the toolbar's enabled tool whose tip is `tip` until its click has arrived; false when there is none.
inline bool ClickToolWithTip(wxToolBar& bar, const wxString& tip) {
    bar.UpdateWindowUI(wxUPDATE_UI_RECURSE);
    for (size_t i = 0; i < bar.GetToolsCount(); ++i) {
        const wxToolBarToolBase* tool = bar.GetToolByPos(int(i));
        if (tool->GetShortHelp() == tip && tool->IsEnabled())
            return ClickToolUntilPressed(bar, tool->GetId());
    }
    return false;
}

// Clicks the notebook's tab for `page` until the page shows, the tab found where the notebook's own hit
// test places it; false when no tab of the page shows.
inline bool ClickNotebookTab(wxNotebook* tabs, int page) {
    // The tabs stand in a band along the notebook's top, scanned in steps smaller than a tab's label.
    constexpr int kTabBandHeight = 40;
    constexpr int kScanStep = 3;
    for (int y = kScanStep; y < kTabBandHeight; y += kScanStep)
        for (int x = kScanStep; x < tabs->GetSize().x; x += kScanStep)
            if (tabs->HitTest(wxPoint(x, y)) == page) {
                const wxPoint inside = tabs->ClientToScreen(wxPoint(x + kScanStep, y + kScanStep));
                for (int attempt = 0; attempt < kGuiClickAttempts && tabs->GetSelection() != page;
                     ++attempt) {
                    wxGetTopLevelParent(tabs)->Raise();
                    GuiSettle();
                    ClickAt(inside);
                    GuiWaitFor([&] { return tabs->GetSelection() == page; });
                }
                return tabs->GetSelection() == page;
            }
    return false;
}

// A key typed into a window, the keyboard focus given to it first.
inline void PressKey(wxWindow* target, int key, int modifiers = wxMOD_NONE) {
    target->SetFocus();
    GuiSettle();
    wxUIActionSimulator().Char(key, modifiers);
    GuiSettle();
}

// A click into the edit, its text selected and `text` typed over it; again when a window that has only just
// come up lost the keys, as a loaded machine can make it. Whether the edit shows the text.
inline bool TypeOver(wxTextCtrl* edit, const std::string& text) {
    const auto typed = [&] { return edit->GetValue().utf8_string() == text; };
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kGuiGestureMilliseconds);
    do {
        ClickControl(edit);
        edit->SetFocus();
        edit->SelectAll();
        TestKeys().Text(text.c_str());
        GuiSettle();
    } while (!GuiWaitFor(typed) && std::chrono::steady_clock::now() < end);
    return typed();
}

// The edit's text replaced from the keyboard, Enter after it when `enter`: the focus is given without a
// click, for an edit that may lie outside the pointer's reach in a scrolled pane.
inline void TypeReplacing(wxTextCtrl* edit, const std::string& text, bool enter = false) {
    edit->SetFocus();
    edit->SelectAll();
    GuiSettle(kGuiShortSettleRounds);
    wxUIActionSimulator keys;
    keys.Char(WXK_DELETE);
    TestKeys().Text(text.c_str());
    if (enter) keys.Char(WXK_RETURN);
    GuiSettle(kGuiShortSettleRounds);
}

// The text typed over the edit `id` under `root`, as TypeOver types it.
inline void TypeInto(wxWindow* root, int id, const std::string& text) {
    auto* edit = FindControl<wxTextCtrl>(root, id);
    ASSERT_TRUE(edit) << id;
    ASSERT_TRUE(TypeOver(edit, text)) << edit->GetValue();
}

// The screen point of pixel (x, y) of the image a view shows, at the view's zoom.
template <class View>
wxPoint ImagePixelOnScreen(View* view, int x, int y) {
    const auto display = view->GetImageDisplayRect();
    const auto zoom = view->Zoom();
    return view->ClientToScreen(
        wxPoint(display.left + x * zoom.num / zoom.den, display.top + y * zoom.num / zoom.den));
}

// Presses and releases the left button over pixel (x, y) of the image a view shows.
template <class View>
void ClickImage(View* view, int x, int y) {
    ClickAt(ImagePixelOnScreen(view, x, y));
}

// Types its keys into a popup menu once the menu reports itself open, from a timer: the menu holds its
// own event loop, where only timers reach the test. Submenus opened by the keys report themselves too:
// the keys are typed once.
class PopupMenuTypist : public wxEvtHandler {
  public:
    explicit PopupMenuTypist(std::vector<int> keys) : keys_(std::move(keys)) {
        timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            wxUIActionSimulator typing;
            for (int key : keys_) {
                typing.Char(key);
                GuiSettle();
            }
            typed = true;
        });
    }
    void OnMenuOpen(wxMenuEvent& event) {
        event.Skip();
        if (started_) return;
        started_ = true;
        // Time for the menu to take the keyboard.
        constexpr int kMenuOpensMilliseconds = 150;
        timer_.StartOnce(kMenuOpensMilliseconds);
    }
    bool typed = false;

  private:
    bool started_ = false;
    std::vector<int> keys_;
    wxTimer timer_;
};

// Picks an entry of a drop-down list with the keyboard, the way a user steps through it.
inline void PickChoiceWithKeys(wxChoice* choice, int entry) {
    choice->SetFocus();
    GuiSettle(kGuiStepSettleRounds);
    wxUIActionSimulator keys;
    const int steps = entry - choice->GetSelection();
    for (int i = 0; i < std::abs(steps); ++i) {
        keys.Char(steps > 0 ? WXK_DOWN : WXK_UP);
        GuiSettle(kGuiStepSettleRounds);
    }
}

// The keys that walk a popup menu to the item at a label path: Down to each item (separators and greyed
// items, which the keys pass over, are skipped), Right into a submenu, which selects its first item
// already, Return on the item; none when a label is missing.
inline std::vector<int> PopupMenuKeys(wxMenu* menu, std::initializer_list<const char*> path) {
    std::vector<int> keys;
    wxMenu* level = menu;
    for (const char* label : path) {
        wxMenuItem* found = nullptr;
        int downs = 0;
        for (wxMenuItem* item : level ? level->GetMenuItems() : wxMenuItemList()) {
            if (item->IsSeparator() || !item->IsEnabled()) continue;
            ++downs;
            if (item->GetItemLabelText() == label) {
                found = item;
                break;
            }
        }
        if (!found) return {};
        keys.insert(keys.end(), size_t(level == menu ? downs : downs - 1), WXK_DOWN);
        level = found->GetSubMenu();
        keys.push_back(level ? WXK_RIGHT : WXK_RETURN);
    }
    return keys;
}

// A right click at a point of the screen, the pointer moved there (by way of `from` when given, so that
// the window under it sees the pointer arrive), then `keys` typed into the popup menu that `owner`
// reports open; whether they were typed.
inline bool RightClickAndType(wxWindow* owner, const wxPoint& at, std::vector<int> keys,
                              std::optional<wxPoint> from = std::nullopt) {
    PopupMenuTypist typist(std::move(keys));
    owner->Bind(wxEVT_MENU_OPEN, &PopupMenuTypist::OnMenuOpen, &typist);
    wxUIActionSimulator mouse;
    if (from) {
        mouse.MouseMove(*from);
        GuiSettle();
    }
    mouse.MouseMove(at);
    GuiSettle();
    mouse.MouseClick(wxMOUSE_BTN_RIGHT);
    const bool typed = GuiWaitFor([&] { return typist.typed; }, kGuiLongWaitMilliseconds);
    owner->Unbind(wxEVT_MENU_OPEN, &PopupMenuTypist::OnMenuOpen, &typist);
    GuiSettle();
    return typed;
}

// What a test does with a dialog that is no message box: the code that closes it at once, or wxID_NONE to
// let it show (a step queued with RunOnceShown works it).
using DialogAnswer = std::function<int(wxDialog*)>;

// The answer that lets a dialog show for the test's own code to work, or the program's.
inline int LetDialogShow(wxDialog*) {
    return wxID_NONE;
}

// Queues `step` to run on the dialog once it is on the screen; a dialog still open after the step is
// cancelled, so a step that stopped early leaves none behind. wxID_NONE, the answer that lets it show.
inline int RunOnceShown(wxDialog* dialog, std::function<void(wxDialog*)> step) {
    dialog->CallAfter([dialog, step = std::move(step)] {
        GuiWaitFor([dialog] { return dialog->IsShownOnScreen(); }, kGuiLongWaitMilliseconds);
        GuiSettle();
        step(dialog);
        if (dialog->IsModal()) dialog->EndModal(wxID_CANCEL);
    });
    return wxID_NONE;
}

// The person at the screen while it lives: message boxes are read into `messages` and answered (OK,
// `yesNoAnswer` to a Yes/No question, `okCancelAnswer` to an OK/Cancel one); any other dialog is handed
// to `other`, cancelled when there is none.
class DialogAnswers : public wxModalDialogHook {
  public:
    explicit DialogAnswers(DialogAnswer other = {}) : other(std::move(other)) { Register(); }
    // Answers in place of `outer` (a fixture's), which answers again once this one is gone: the hook
    // registered last is asked first, and one that lets a dialog show would hand it on to `outer`.
    DialogAnswers(wxModalDialogHook& outer, DialogAnswer other) : other(std::move(other)), outer_(&outer) {
        outer_->Unregister();
        Register();
    }
    ~DialogAnswers() override {
        Unregister();
        if (outer_) outer_->Register();
    }
    DialogAnswers(const DialogAnswers&) = delete;
    DialogAnswers& operator=(const DialogAnswers&) = delete;

    int Enter(wxDialog* dialog) override {
        // A dialog may pass through the hooks twice on its way to the screen (the file dialog does), the
        // second time at once: it is let through as the first time.
        if (dialog == *lettingShow_) return wxID_NONE;
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
            messages.push_back(box->GetMessage().utf8_string());
            const long style = box->GetMessageDialogStyle();
            if (style & wxYES_NO) return yesNoAnswer;
            return style & wxCANCEL ? okCancelAnswer : wxID_OK;
        }
        // The program's wait for work on another thread shows until the work ends, unless the test answers
        // it.
        const int code = dialog->GetName() == kWaitDialogName ? (wait ? wait(dialog) : wxID_NONE)
                         : other                              ? other(dialog)
                                                              : wxID_CANCEL;
        if (code == wxID_NONE) {
            *lettingShow_ = dialog;
            wxTheApp->CallAfter([pass = std::weak_ptr(lettingShow_)] {
                if (auto held = pass.lock()) *held = nullptr;
            });
        }
        return code;
    }
    void Exit(wxDialog* dialog) override {
        if (dialog == *lettingShow_) *lettingShow_ = nullptr;
    }

    std::vector<std::string> messages;
    // The answer to the program's wait dialogs (controls/WaitDialog.h); none lets them show.
    DialogAnswer wait;
    int yesNoAnswer = wxID_YES;
    int okCancelAnswer = wxID_OK;
    DialogAnswer other;

  private:
    wxModalDialogHook* outer_ = nullptr;
    // The dialog just let through, until the event loop runs again; shared with that later reset.
    std::shared_ptr<wxDialog*> lettingShow_ = std::make_shared<wxDialog*>(nullptr);
};

// The person at the screen of a frame test: message boxes as DialogAnswers answers them; a file dialog
// is given a path and the file type of its extension, or the type whose text begins with `typeLabel`
// and `typedName` typed into its name field; other dialogs are cancelled.
class FrameDialogAnswers : public DialogAnswers {
  public:
    FrameDialogAnswers() : DialogAnswers([this](wxDialog* dialog) { return AnswerFiles(dialog); }) {}

    std::string savePath;
    std::string typeLabel;
    std::string typedName;
    // The folder the last file dialog showed when it opened.
    std::string shownFolder;

  private:
    int AnswerFiles(wxDialog* dialog) {
        auto* files = dynamic_cast<wxFileDialog*>(dialog);
        if (!files || (savePath.empty() && typedName.empty())) return wxID_CANCEL;
        wxArrayString parts = wxStringTokenize(files->GetWildcard(), "|", wxTOKEN_RET_EMPTY_ALL);
        const std::string ext = savePath.empty() ? std::string() : "*" + savePath.substr(savePath.rfind('.'));
        for (size_t i = 0; i + 1 < parts.size(); i += 2) {
            const bool wanted = savePath.empty() ? !typeLabel.empty() && parts[i].StartsWith(typeLabel)
                                                 : parts[i + 1].Contains(wxString::FromUTF8(ext));
            if (wanted) {
                files->SetFilterIndex(int(i / 2));
                break;
            }
        }
        shownFolder = files->GetDirectory().utf8_string();
        if (savePath.empty())
            TypeFileChooserName(*files, typedName);
        else
            files->SetPath(wxString::FromUTF8(savePath));
        GuiWaitFor([files] { return !ChosenPaths(*files).empty(); }, kFileChooserReadMilliseconds);
        return wxID_OK;
    }

    static wxArrayString ChosenPaths(const wxFileDialog& files) {
        wxArrayString paths;
        if (files.HasFlag(wxFD_MULTIPLE))
            files.GetPaths(paths);
        else if (!files.GetPath().empty())
            paths.push_back(files.GetPath());
        return paths;
    }
};

// A fresh folder under the temporary directory, removed with everything in it when the object goes.
class FrameScratchFolder {
  public:
    explicit FrameScratchFolder(const char* prefix = "frames-test-") {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~FrameScratchFolder() {
        if (!path_.empty()) std::filesystem::remove_all(path_);
    }
    FrameScratchFolder(const FrameScratchFolder&) = delete;
    FrameScratchFolder& operator=(const FrameScratchFolder&) = delete;
    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

// Points the program's and the driver's settings stores at one scratch folder of the test process, made on
// the first call and removed when the process ends, so that no run leaves settings folders behind.
inline void UseProcessSettingsFolder() {
    static const FrameScratchFolder folder("vireon-settings-");
    if (folder.Path().empty()) return;
    setenv("XDG_CONFIG_HOME", folder.Path().c_str(), 1);
    setenv("ZENVOYCAM_MACHINE_REGISTRY", folder.File("machine.reg").c_str(), 1);
}

// How a drag is made: the key held through it (0 for none), the small moves after the press that make
// the source begin its drag, and the steps from there to the target.
struct DragGesture {
    int key = 0;
    int startMoves = 1;
    wxPoint nudge{12, 12};
    int steps = 2;
};

// Drags with the mouse from `from` to `to` until done() holds. After the press every move comes from a
// timer: once the toolkit's drag loop runs, only timers reach the test. A gesture the toolkit did not
// take as a drag (its motion events merged on a loaded machine) is made again, as a user would.
inline bool DragUntil(wxPoint from, wxPoint to, const std::function<bool()>& done, DragGesture gesture = {}) {
    const auto settle = [] { GuiSettle(kGuiShortSettleRounds); };
    wxUIActionSimulator hand;
    for (int attempt = 0; attempt < 3 && !done(); ++attempt) {
        hand.MouseMove(from);
        settle();
        if (gesture.key) hand.KeyDown(gesture.key);
        hand.MouseDown();
        settle();
        const int release = gesture.startMoves + gesture.steps + 1;
        int step = 0;
        wxTimer steps;
        steps.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            // Re-armed first: the drag loop may begin inside this handler's own moves, and a source
            // being dispatched never fires again until its handler returns.
            steps.StartOnce(80);
            wxUIActionSimulator inner;
            ++step;
            if (step <= gesture.startMoves) {
                inner.MouseMove(from + gesture.nudge * step / gesture.startMoves);
            } else if (step < release) {
                inner.MouseMove(from + (to - from) * (step - gesture.startMoves) / gesture.steps);
            } else if (step == release) {
                inner.MouseUp();
            } else if ((step - release) % 5 == 0 && !done()) {
                // The drag may begin only after the release: a click on the target drops it.
                inner.MouseMove(to);
                inner.MouseDown();
                inner.MouseUp();
            }
        });
        steps.StartOnce(80);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(6);
        while (std::chrono::steady_clock::now() < end && (step <= release || !done())) {
            settle();
            wxMilliSleep(10);
        }
        steps.Stop();
        if (gesture.key) hand.KeyUp(gesture.key);
        settle();
    }
    return done();
}

// A plain press, move and release of a mouse button from `from` to `to`, the pointer passing through
// `steps` even points on the way, for windows that follow the pointer themselves (no toolkit drag loop).
inline void DragAlong(wxPoint from, wxPoint to, int steps = 2, int button = wxMOUSE_BTN_LEFT) {
    wxUIActionSimulator hand;
    hand.MouseMove(from);
    GuiSettle();
    hand.MouseDown(button);
    GuiSettle();
    for (int step = 1; step <= steps; ++step) {
        hand.MouseMove(from + (to - from) * step / steps);
        GuiSettle();
    }
    hand.MouseUp(button);
    GuiSettle();
}

// A drag with Shift or Ctrl held.
inline bool DragWithKeyHeld(int key, wxPoint from, wxPoint to, const std::function<bool()>& done) {
    return DragUntil(from, to, done, {.key = key});
}

// Where the toolkit last saw the pointer over a window and whether it saw the button go up, the
// window's own handlers left to run.
class PointerWatch {
  public:
    explicit PointerWatch(wxWindow* window) : window_(window) {
        window_->Bind(wxEVT_MOTION, &PointerWatch::OnMotion, this);
        window_->Bind(wxEVT_LEFT_UP, &PointerWatch::OnRelease, this);
    }
    ~PointerWatch() {
        window_->Unbind(wxEVT_MOTION, &PointerWatch::OnMotion, this);
        window_->Unbind(wxEVT_LEFT_UP, &PointerWatch::OnRelease, this);
    }
    bool SeenAt(const wxPoint& screen) const { return seen_ == screen; }
    bool Released() const { return released_; }

  private:
    void OnMotion(wxMouseEvent& event) {
        event.Skip();
        seen_ = window_->ClientToScreen(event.GetPosition());
    }
    void OnRelease(wxMouseEvent& event) {
        event.Skip();
        released_ = true;
    }
    wxWindow* window_;
    std::optional<wxPoint> seen_;
    bool released_ = false;
};

// One sweep of the thumb with the mouse towards `target`, a pixel at a time, from where the thumb is
// drawn for the slider's value; stops moving once the slider shows the target or the thumb is over it.
inline void DragSliderOnce(wxSlider* slider, int target, int step, int slack) {
    const wxRect rect = slider->GetScreenRect();
    const int span = std::max(1, slider->GetMax() - slider->GetMin());
    // The thumb's centre travels the trough between half-thumb margins.
    constexpr int kTroughMargin = 12;
    const auto thumbAt = [&](int value) {
        return rect.x + kTroughMargin + (rect.width - 2 * kTroughMargin) * (value - slider->GetMin()) / span;
    };
    int x = thumbAt(slider->GetValue());
    // The sweep ends where the thumb shows the target (give or take `slack` pixels), whatever the slider
    // shows yet: on a loaded machine the toolkit reads the moves late, and a sweep that went on until
    // the value changed would carry the thumb past the target.
    const int last = thumbAt(target) + step * slack;
    // A press held still is taken as a long press, which turns the drag into fine tuning (the thumb
    // following at a fraction of the pointer's pace): the pointer leaves the press point at once, across
    // the trough, where the thumb does not move, and further than the toolkit's drag threshold.
    const int y = rect.y + rect.height / 2 + wxSystemSettings::GetMetric(wxSYS_DRAG_Y, slider) + 1;
    PointerWatch watch(slider);
    wxUIActionSimulator mouse;
    mouse.MouseMove(x, rect.y + rect.height / 2);
    GuiSettle(kGuiStepSettleRounds);
    mouse.MouseDown();
    mouse.MouseMove(x, y);
    GuiSettle(kGuiStepSettleRounds);
    while ((last - x) * step > 0 && (target - slider->GetValue()) * step > 0) {
        x += step;
        mouse.MouseMove(x, y);
        GuiSettle(kGuiStepSettleRounds);
    }
    // The release is read where the toolkit last saw the pointer: it goes once the toolkit caught up.
    GuiWaitFor([&] { return watch.SeenAt({x, y}); }, kGuiLongWaitMilliseconds);
    mouse.MouseUp();
    GuiWaitFor([&] { return watch.Released(); }, kGuiLongWaitMilliseconds);
}

// Drags the slider's thumb with the mouse until the slider shows `target` or passes it. Under load a
// press can land beside the thumb or reach the toolkit late, so a sweep that stops short is made again
// from where the thumb is, each a pixel further, until the slider took it or the time is up; whether it
// took.
inline bool DragSliderTo(wxSlider* slider, int target, int milliseconds = kGuiGestureMilliseconds) {
    const int step = target > slider->GetValue() ? 1 : -1;
    const auto reached = [&] { return (target - slider->GetValue()) * step <= 0; };
    // Moves the toolkit read late may still land after the release.
    constexpr int kLateMovesMilliseconds = 200;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (int slack = 1; !reached() && std::chrono::steady_clock::now() < end; ++slack) {
        DragSliderOnce(slider, target, step, slack);
        GuiWaitFor(reached, kLateMovesMilliseconds);
    }
    return reached();
}

// Drags the slider's thumb towards `target`, then steps it there with the keys, as a user sets an exact
// value on a slider whose pixels span several values: pages while a page brings it nearer, then single
// steps; a press that goes past or away is taken back. Whether it shows `target`.
inline bool SlideExactlyTo(wxSlider* slider, int target) {
    // A drag that stopped short under load leaves the rest to the keys.
    DragSliderTo(slider, target);
    slider->SetFocus();
    wxUIActionSimulator keys;
    // One press; how much nearer the target it brought the slider (0 or less: not nearer).
    const auto press = [&](int key) {
        const int before = slider->GetValue();
        keys.Char(key);
        GuiWaitFor([&] { return slider->GetValue() != before; }, kGuiWaitMilliseconds);
        return std::abs(target - before) - std::abs(target - slider->GetValue());
    };
    constexpr int kKeyPairs[2][2] = {{WXK_PAGEUP, WXK_PAGEDOWN}, {WXK_LEFT, WXK_RIGHT}};
    for (const auto& pair : kKeyPairs)
        for (int k = 0; k < 2; ++k)
            while (slider->GetValue() != target) {
                const int before = slider->GetValue();
                if (press(pair[k]) > 0) continue;
                if (slider->GetValue() != before) press(pair[1 - k]);
                break;
            }
    return slider->GetValue() == target;
}

// What the screen shows of the window, drawn afresh.
inline wxImage GuiScreenshot(wxWindow* window) {
    window->Refresh(false);
    window->Update();
    GuiSettle(kGuiStepSettleRounds);
    return ScreenImageOf(window);
}

// Saves what the screen shows of the window as `name`, a PNG in the test's build folder, for a person
// to look at; whether it was written.
inline bool SaveWindowShot(wxWindow* window, const std::string& name) {
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    return ScreenImageOf(window).SaveFile(std::string(TEST_BINARY_DIR) + "/" + name, wxBITMAP_TYPE_PNG);
}
