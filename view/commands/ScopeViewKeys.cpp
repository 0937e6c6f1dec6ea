// ScopeViewKeys.cpp - the view's keys: nudging an end of the calibration line, the zoom keys, and the
// measuring tool's fresh look at the pointer when Shift or Ctrl changes.
#include <wx/utils.h>

#include "commands/CommandNames.h"
#include "measure/layers/MouseTool.h"
#include "view/ScopeView.h"
#include "view/ViewEnvironment.h"
#include "view/geometry/AreaGeometry.h"

namespace {

// The toolkit's key values of the right-hand Ctrl and Shift, which pick the line's second end.
constexpr uint32_t kRawRightControl = 0xFFE4;
constexpr uint32_t kRawRightShift = 0xFFE2;
// The keypad star's zoom: the fit mode of Fit Window.
constexpr int kFitWindow = -3;
// The zoom command of each Ctrl+digit key, on the main keys and the keypad alike.
constexpr std::pair<int, int> kDigitZoomCommands[] = {{'0', kCmdZoomPresetFit}, {'1', kCmdZoomPreset100},
                                                      {'2', kCmdZoomPreset50},  {'3', kCmdZoomPreset33},
                                                      {'4', kCmdZoomPreset25},  {'5', kCmdZoomPreset20}};

bool IsModifierKey(int key) {
    return key == WXK_SHIFT || key == WXK_CONTROL;
}

}  // namespace

void CScopeView::NudgeCalibrationLine(int part, double dx, double dy) {
    const ViewSize picture = OverlayPictureSize();
    MoveCalibrationLine(part, dx, dy, m_calibLine, picture.cx, picture.cy);
    if (m_calibDlg)
        m_calibDlg->SetMeasuredLine(m_calibLine[0], m_calibLine[1], m_calibLine[2], m_calibLine[3]);
    Refresh(false);
}

bool CScopeView::CalibrationKey(const wxKeyEvent& e) {
    if (!m_calibDlg || !(e.ControlDown() || e.ShiftDown())) return false;
    // The left-hand Ctrl or Shift moves the first end, the right-hand one the second.
    const int part = m_rightModifierHeld ? 1 : 0;
    switch (e.GetKeyCode()) {
        case WXK_LEFT:
            NudgeCalibrationLine(part, -1, 0);
            return true;
        case WXK_UP:
            NudgeCalibrationLine(part, 0, -1);
            return true;
        case WXK_RIGHT:
            NudgeCalibrationLine(part, 1, 0);
            return true;
        case WXK_DOWN:
            NudgeCalibrationLine(part, 0, 1);
            return true;
        default:
            return false;
    }
}

bool CScopeView::LiveOverlayKey(const wxKeyEvent& e) {
    if (!IsLive() || !m_frame || !(e.ControlDown() || e.ShiftDown())) return false;
    const int key = e.GetKeyCode();
    const int dx = key == WXK_LEFT ? -1 : key == WXK_RIGHT ? 1 : 0;
    const int dy = key == WXK_UP ? -1 : key == WXK_DOWN ? 1 : 0;
    return (dx || dy) && m_frame->LiveOverlayKey(dx, dy, e.ControlDown(), e.ShiftDown());
}

bool CScopeView::ZoomKey(const wxKeyEvent& e) {
    const int key = e.GetKeyCode();
    const bool control = e.ControlDown();
    if (key == WXK_NUMPAD_MULTIPLY) {
        SetZoomPercent(kFitWindow);
        return true;
    }
    if (key == WXK_NUMPAD_DIVIDE) {
        SetZoomPercent(100);
        return true;
    }
    if (!control) return false;
    if (key == WXK_NUMPAD_ADD || key == '+' || key == '=') {
        if (CommandZoom()) ZoomIn();
        return true;
    }
    if (key == WXK_NUMPAD_SUBTRACT || key == '-') {
        if (CommandZoom()) ZoomOut();
        return true;
    }
    for (const auto& [digit, command] : kDigitZoomCommands) {
        if (key != digit && key != WXK_NUMPAD0 + (digit - '0')) continue;
        wxCommandEvent chosen(wxEVT_MENU, command);
        chosen.SetEventObject(this);
        ProcessWindowEvent(chosen);
        return true;
    }
    return false;
}

void CScopeView::ModifierChanged(const wxKeyEvent& e, bool down) {
    const uint32_t raw = e.GetRawKeyCode();
    if (raw == kRawRightControl || raw == kRawRightShift) m_rightModifierHeld = down;
    if (!IsModifierKey(e.GetKeyCode()) || GetViewEnvironment().astronomy || m_tool != ToolMeasure ||
        !m_layers.CurrentLayer())
        return;
    // The tool sees the pointer again with the new keys (a constrained line, a square, ...).
    const wxPoint client = ScreenToClient(wxGetMousePosition());
    const bool shift = e.GetKeyCode() == WXK_SHIFT ? down : e.ShiftDown();
    const bool control = e.GetKeyCode() != WXK_SHIFT ? down : e.ControlDown();
    OnMouseMove((shift ? kMouseShift : 0) | (control ? kMouseControl : 0), {client.x, client.y});
}
