// ScopeViewMouse.cpp - what the image view does with the mouse: panning, the image selection with its
// handles, and the hand-over to the measurement tools.
#include <wx/settings.h>
#include <wx/utils.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "measure/layers/CurrentTool.h"
#include "measure/layers/LayerSet.h"
#include "measure/layers/MouseTool.h"
#include "measure/settings/MeasureTypes.h"
#include "view/ScopeView.h"
#include "view/ViewEnvironment.h"
#include "view/geometry/AreaGeometry.h"

namespace {

// Routes mouse and key events to whichever tool or drag should have them. OnLButtonDown offers a
// press to the candidates in a fixed order; the one that takes it records its state and usually
// captures the mouse. OnMouseMove then checks that state to continue the drag, or sets a hover
// cursor when there is no capture. Releases and lost captures both end in EndMouseAction, which
// takes an apply argument to tell them apart. The drags share m_rubberBand, whose coordinates are
// client ones for panning and selection-space or scrolled ones for areas.
uint32_t ViewMouseFlags(const wxMouseState& state) {
    uint32_t flags = 0;
    if (state.LeftIsDown()) flags |= kMouseLeft;
    if (state.RightIsDown()) flags |= kMouseRight;
    if (state.ShiftDown()) flags |= kMouseShift;
    if (state.ControlDown()) flags |= kMouseControl;
    return flags;
}

ViewPoint ViewMousePoint(const wxMouseEvent& event) {
    return {event.GetX(), event.GetY()};
}

// The right and bottom edges are outside: a rectangle from 0 to 100 contains 99 but not 100.
bool InsideRect(const ViewRect& rect, ViewPoint point) {
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

// Lets a band be dragged in any direction: from (50, 40) to (10, 60) gives left 10, top 40, right
// 50, bottom 60.
ViewRect NormalisedBand(ViewPoint a, ViewPoint b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

}  // namespace

void CScopeView::BindMouseEvents() {
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) {
        // Key events go to the focused window, so without this the key handlers below would not
        // see keys after a click.
        SetFocus();
        OnLButtonDown(ViewMouseFlags(e), ViewMousePoint(e));
    });
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& e) { OnLButtonUp(ViewMouseFlags(e), ViewMousePoint(e)); });
    // The second press of a quick pair places or erases a mark of manual counting as the first did.
    Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent& e) {
        if (!m_manualDlg || !ManualCountHasPicture() || m_tool == ToolPipette) {
            e.Skip();
            return;
        }
        ManualCountMouseDown(ViewMousePoint(e));
    });
    Bind(wxEVT_MOTION, [this](wxMouseEvent& e) {
        m_cursorPoint = ViewMousePoint(e);
        m_cursorInside = true;
        if (m_frame) {
            const wxPoint screen = ClientToScreen(e.GetPosition());
            m_frame->OnCursorMarker({screen.x, screen.y}, true);
        }
        OnMouseMove(ViewMouseFlags(e), ViewMousePoint(e));
    });
    Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent& e) {
        if (m_frame) m_frame->OnCursorMarker({}, false);
        m_cursorInside = false;
        // The guide lines and the pipette's readout follow the mouse, so they need a redraw once
        // it has left.
        if (m_tool == ToolPipette || m_guideShown) {
            m_guideShown = false;
            Refresh(false);
        }
        e.Skip();
    });
    Bind(wxEVT_RIGHT_DOWN, [this](wxMouseEvent& e) { OnRButtonDown(ViewMouseFlags(e), ViewMousePoint(e)); });
    Bind(wxEVT_RIGHT_UP, [this](wxMouseEvent& e) { OnRButtonUp(ViewMouseFlags(e), ViewMousePoint(e)); });
    Bind(wxEVT_MIDDLE_DOWN, [this](wxMouseEvent& e) { OnMButtonDown(ViewMouseFlags(e)); });
    Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent& e) {
        if (!OnMouseWheel(ViewMouseFlags(e), e.GetWheelRotation())) e.Skip();
    });
    Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
        // This comes before the early returns, so a change of modifier is noticed even when the
        // key is used up below.
        ModifierChanged(e, true);
        // The first handler that takes the key ends the chain; a key nobody takes is skipped on to
        // wx.
        if (CalibrationKey(e)) return;
        const uint32_t flags = (e.ShiftDown() ? kMouseShift : 0) | (e.ControlDown() ? kMouseControl : 0);
        if (m_tool == ToolMeasure && GetCurrentTool()->OnKeyDown(this, e.GetKeyCode(), 1, flags)) return;
        if (LiveOverlayKey(e)) return;
        if (ZoomKey(e)) return;
        e.Skip();
    });
    Bind(wxEVT_KEY_UP, [this](wxKeyEvent& e) {
        ModifierChanged(e, false);
        e.Skip();
    });
    // wx requires a window that captures the mouse to handle this event.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { CancelMouseAction(); });
}

ViewPoint CScopeView::ClientToScrolled(ViewPoint client) const {
    const ViewPoint scroll = ScrollPosition();
    return {client.x + scroll.x, client.y + scroll.y};
}

// A live view keeps its selection in client coordinates, a still view in scrolled ones; the
// selection code must convert through here to suit both.
ViewPoint CScopeView::ClientToSelectionSpace(ViewPoint client) const {
    return IsLive() ? client : ClientToScrolled(client);
}

ViewPoint CScopeView::ScrolledToImage(ViewPoint scrolled) const {
    const ViewRect display = OverlayDisplayRect();
    const ZoomRatio zoom = OverlayZoom();
    // The product is taken in 64 bits so that a large offset times the zoom cannot overflow before
    // the division. With the display at 10 and zoom 2/1, scrolled 210 gives 200 * 1 / 2 = 100.
    return {int(int64_t(scrolled.x - display.left) * zoom.den / zoom.num),
            int(int64_t(scrolled.y - display.top) * zoom.den / zoom.num)};
}

void CScopeView::OnLButtonDown(uint32_t flags, ViewPoint point) {
    // While manual counting is attached, a click on the live video places or erases a mark only.
    if (IsLive() && m_manualDlg && m_tool != ToolPipette && HasOverlayPicture()) {
        ManualCountMouseDown(point);
        return;
    }
    // A click on a live picture may pick the camera's focus zone first (not with the measurement tools).
    if (IsLive() && m_tool != ToolMeasure && m_tool != ToolPipette && m_frame && m_frame->OnLivePress(point))
        return;
    // Shift on a live view drags out a still of its video, Ctrl a frame in the capture format.
    if (IsLive() && m_tool != ToolMeasure && (flags & (kMouseShift | kMouseControl)) &&
        !wxWindow::GetCapture() && m_frame && m_frame->CanDragLiveOut((flags & kMouseShift) != 0)) {
        m_dragOut = true;
        // Remembers which of the two was asked for at the press; with Shift and Ctrl both down,
        // Shift wins.
        m_dragOutStill = (flags & kMouseShift) != 0;
        m_dragOutStart = point;
        // The press only arms the drag; OnMouseMove starts it once the mouse has moved far enough.
        CaptureMouse();
        return;
    }
    // On a live view the calibration line takes a press first, then the camera's measuring areas.
    if (IsLive()) {
        if (m_tool == ToolPipette || (HasOverlayPicture() && CalibrationMouseDown(point))) return;
        // The camera's areas come before measuring and selection, so a press on one of them does
        // not also start a measurement or a band.
        if (m_frame && m_frame->BeginLiveAreaDrag(point)) {
            m_liveAreaDrag = true;
            CaptureMouse();
        } else if (LiveMeasuring()) {
            MeasureMouseDown(flags, point);
        } else if (m_tool == ToolImageSelection && HasOverlayPicture()) {
            SelectionMouseDown(point);
        }
        // Nothing below runs for a live view.
        return;
    }
    if (!HasSource() || m_tool == ToolPipette) return;
    // The calls have side effects and stop at the first that returns true, so their order decides
    // who gets a press that several could use.
    if (CountPickMouseDown(point) || ManualCountMouseDown(point) || SplitMouseDown(point)) return;
    if (CalibrationMouseDown(point) || GreyAreaMouseDown(point)) return;
    // Shift or Ctrl outside the measurement tools arms dragging the image out of the view.
    if (m_tool != ToolMeasure && (flags & (kMouseShift | kMouseControl)) && !wxWindow::GetCapture()) {
        m_dragOut = true;
        m_dragOutStart = point;
        CaptureMouse();
        return;
    }
    switch (m_tool) {
        case ToolPan:
            // Without a scrollbar there is nothing to move, so no pan begins.
            if (IsPointInImage(point) && (HasScrollbar(wxHORIZONTAL) || HasScrollbar(wxVERTICAL))) {
                m_panning = true;
                // Client coordinates, as PanTo expects; scrolled ones would shift with the pan
                // itself.
                m_rubberBand[0] = m_rubberBand[1] = point;
                SetCursor(wxCursor(wxCURSOR_HAND));
                CaptureMouse();
            }
            break;
        case ToolImageSelection:
            SelectionMouseDown(point);
            break;
        case ToolMeasure:
            MeasureMouseDown(flags, point);
            break;
        default:
            break;
    }
}

void CScopeView::SelectionMouseDown(ViewPoint point) {
    const ViewPoint at = ClientToSelectionSpace(point);
    // -1 means that a new band is being drawn; any other value is the handle of the existing
    // selection.
    m_selHandle = -1;
    // The handles are tried first, so a press on the existing selection edits it instead of
    // starting a new band.
    if (HasImageSelection()) {
        const int hit = HitTestAreaHandle(at, GetSelectionClientRect(), OverlayDisplayRect(),
                                          GetViewEnvironment().handleHalfSize, false);
        if (hit >= 0) {
            m_selHandle = hit;
            m_rubberBand[0] = m_rubberBand[1] = at;
            SetCursor(GetTrackerHandleCursor(hit));
            CaptureMouse();
            return;
        }
    }
    if (IsLive() ? InsideRect(m_liveDisplay, at) : IsPointInImage(point)) {
        m_rubberBand[0] = m_rubberBand[1] = at;
        // EndMouseAction turns the band into a selection only if this flag is set.
        m_flags |= kFlagRubberBandShown;
        SetCursor(wxCursor(wxCURSOR_CROSS));
        CaptureMouse();
    }
}

wxCursor CScopeView::SelectionCursorAt(ViewPoint point) const {
    const int hit = HasImageSelection()
                        ? HitTestAreaHandle(ClientToSelectionSpace(point), GetSelectionClientRect(),
                                            OverlayDisplayRect(), GetViewEnvironment().handleHalfSize, false)
                        : -1;
    return hit >= 0 ? GetTrackerHandleCursor(hit) : wxCursor(wxCURSOR_CROSS);
}

void CScopeView::MeasureMouseDown(uint32_t flags, ViewPoint point) {
    // The tool's mapping has to match the current view before it receives a point.
    SyncToolMapping();
    const int type = GetToolState().currentType;
    // A measuring tool needs a layer to work in: the first existing one becomes current, or one is
    // added if there is none. Other types get no press while no layer is current.
    if (!m_layers.CurrentLayer() && type >= kMeasurePoint && type <= kMeasureCompound) {
        if (m_layers.Layers().empty())
            m_layers.AddLayer(nullptr);
        else
            m_layers.SetCurrentLayer(0);
    }
    if (m_layers.CurrentLayer()) GetCurrentTool()->OnLButtonDown(this, flags, {point.x, point.y});
}

void CScopeView::PanTo(ViewPoint point) {
    // Old point minus new: a move from 100 to 110 gives -10, so the picture follows the mouse to
    // the right.
    const ViewSize delta{m_rubberBand[1].x - point.x, m_rubberBand[1].y - point.y};
    m_rubberBand[1] = point;
    if (delta.cx == 0 && delta.cy == 0) return;
    ScrollBy(delta);
    Refresh(false);
}

void CScopeView::DragSelection(ViewPoint client) {
    const ViewPoint point = ClientToSelectionSpace(client);
    if (m_selHandle < 0) {
        m_rubberBand[1] = point;
        // The old selection is hidden only once the band covers part of the picture, so a plain
        // click leaves it shown.
        if (!NormalisedBand(m_rubberBand[0], point).Intersect(OverlayDisplayRect()).IsEmpty())
            m_flags &= ~kFlagSelectionShown;
        Refresh(false);
        return;
    }
    DragAreaHandle(point, m_selHandle, m_selRect);
}

// Moves or resizes an area held in image pixels, for both the image selection and the grey area.
// The handle is passed by reference because a resize may replace it.
void CScopeView::DragAreaHandle(ViewPoint scrolled, int& handle, SelectionRect& area) {
    const ZoomRatio zoom = OverlayZoom();
    // View pixels become image pixels: 6 pixels at zoom 2/1 move the area by 3, at zoom 1/2 by 12.
    // Doubles keep the fractions, which would add up to a visible lag otherwise.
    const double dx = double(scrolled.x - m_rubberBand[1].x) * zoom.den / zoom.num;
    const double dy = double(scrolled.y - m_rubberBand[1].y) * zoom.den / zoom.num;
    // The reference point is not advanced here, so a tiny step is carried over to the next move
    // rather than lost.
    if (std::fabs(dx) < 0.01 && std::fabs(dy) < 0.01) return;
    m_rubberBand[1] = scrolled;
    const ViewSize picture = OverlayPictureSize();
    // Handle 0 moves the whole area; the others resize it.
    if (handle == 0) {
        OffsetAreaRect(dx, dy, area, picture.cx, picture.cy);
    } else {
        const int before = handle;
        // When an edge is pulled past the opposite one the handle changes, and the cursor with it.
        // The caller keeps the new handle for the next step.
        ResizeAreaRectFlip(dx, dy, handle, area, picture.cx, picture.cy);
        if (handle != before) SetCursor(GetTrackerHandleCursor(handle));
    }
    Refresh(false);
}

// Drags in progress are tested before hover effects, and each branch that takes the move returns,
// so a later tool does not change the cursor again.
void CScopeView::OnMouseMove(uint32_t flags, ViewPoint point) {
    if (HasOverlayPicture() && CalibrationMouseMove(point)) return;
    if (m_liveAreaDrag && HasCapture()) {
        m_frame->DragLiveArea(point, false);
        return;
    }
    if (m_grayHandle >= 0 && HasCapture()) return DragGrayCalibrationArea(point);
    // Hover cursors are tried only without capture, so that a drag keeps the cursor it started
    // with.
    if (!HasCapture() && m_tool != ToolPipette && ManualCountCursor(point)) return;
    if (IsLive() && !HasCapture() && m_tool != ToolPipette && m_frame &&
        m_frame->SetLiveAreaHoverCursor(point))
        return;
    if (HasCapture()) {
        if (SplitMouseMove(point)) return;
        if (m_dragOut) {
            // The system's drag distance keeps a slightly shaky click from becoming a drag. Below
            // it the move is still used up, so no tool reacts to it.
            if (std::abs(point.x - m_dragOutStart.x) > wxSystemSettings::GetMetric(wxSYS_DRAG_X) ||
                std::abs(point.y - m_dragOutStart.y) > wxSystemSettings::GetMetric(wxSYS_DRAG_Y))
                StartImageDragOut();
            return;
        }
        if (m_panning) return PanTo(point);
        if (m_tool == ToolImageSelection) return DragSelection(point);
    }
    if (IsLive() && m_tool == ToolPipette) {
        // The readout follows the mouse over the live picture too.
        Refresh(false);
        return;
    }
    if (LiveMeasuring()) {
        SyncToolMapping();
        GetCurrentTool()->OnMouseMove(this, flags, {point.x, point.y});
        return;
    }
    if (IsLive()) {
        if (m_tool == ToolImageSelection && HasOverlayPicture()) SetCursor(SelectionCursorAt(point));
        return;
    }
    if (!HasSource()) return;
    // From here on the view is a still one that has a source.
    if (!HasCapture() && CountPickMouseMove(point)) return;
    if (m_splitMode && !HasCapture() && IsPointInImage(point)) {
        SetCursor(wxCursor(wxCURSOR_PENCIL));
        return;
    }
    if (m_greyCalibration && !HasCapture() && m_tool != ToolPipette) {
        // A handle of the grey area takes precedence over the tool's own cursor, just as
        // GreyAreaMouseDown takes the press before the tool.
        const int hit = HitTestAreaHandle(ClientToScrolled(point), GreyAreaScrolledRect(),
                                          GetImageDisplayRect(), GetViewEnvironment().handleHalfSize, false);
        if (hit >= 0) {
            SetCursor(GetTrackerHandleCursor(hit));
            return;
        }
    }
    switch (m_tool) {
        case ToolPan:
            SetCursor(wxCursor(wxCURSOR_HAND));
            break;
        case ToolImageSelection:
            SetCursor(SelectionCursorAt(point));
            break;
        case ToolMeasure:
            SyncToolMapping();
            GetCurrentTool()->OnMouseMove(this, flags, {point.x, point.y});
            // A negative setting means no guide lines.
            if (GetViewEnvironment().guideLines >= 0) {
                m_guideShown = true;
                m_guidePoint = point;
                Refresh(false);
            }
            break;
        case ToolPipette:
            // The readout follows the mouse.
            if (IsPointInImage(point)) SetCursor(PickCursor());
            Refresh(false);
            break;
        default:
            break;
    }
}

void CScopeView::FinishSelectionBand(ViewPoint client) {
    const ViewPoint point = ClientToSelectionSpace(client);
    m_rubberBand[1] = point;
    // Cleared before the early returns, so the band also disappears when no selection results.
    m_flags &= ~kFlagRubberBandShown;
    // Clipped to the picture first, so that the image coordinates cannot lie outside it.
    const ViewRect band = NormalisedBand(m_rubberBand[0], point).Intersect(OverlayDisplayRect());
    if (band.IsEmpty()) return;
    const ViewPoint from = ScrolledToImage({band.left, band.top});
    const ViewPoint to = ScrolledToImage({band.right, band.bottom});
    // A band smaller than an image pixel can collapse: at zoom 8/1, with the display at 0, edges
    // 16 and 20 both give 2, and no selection is made.
    if (from.x < to.x && from.y < to.y)
        ShowImageSelection({double(from.x), double(from.y), double(to.x), double(to.y)});
}

// Ends whatever action is under way. With apply false the point is meaningless, so it must not be
// used.
void CScopeView::EndMouseAction(uint32_t flags, ViewPoint point, bool apply) {
    // The release point is where the end lands, even when motion events before it were merged away.
    if (apply && m_calibDrag >= 0 && HasOverlayPicture()) CalibrationMouseMove(point);
    if (EndCalibrationDrag()) return;
    // Read before the release, because HasCapture() is false afterwards and the branches below
    // still need to know. ReleaseMouse() may be called only by the window that holds the capture.
    const bool captured = HasCapture();
    if (captured) ReleaseMouse();
    // A stroke whose capture was taken away ends too, unapplied.
    if (m_splitMode && (captured || !m_splitPoints.empty())) {
        EndSplitStroke(point, apply);
        return;
    }
    if (m_grayHandle >= 0) {
        // The release is the drag's last step.
        if (apply) DragGrayCalibrationArea(point);
        // Without apply the last step is left out, but the steps already made by earlier moves
        // stay in the area.
        m_grayHandle = -1;
        return;
    }
    if (m_liveAreaDrag) {
        // Reset before the frame is tested, so the flag does not outlive the drag when there is no
        // frame.
        m_liveAreaDrag = false;
        if (!m_frame) return;
        if (apply)
            m_frame->DragLiveArea(point, true);
        else
            m_frame->CancelLiveAreaDrag();
        return;
    }
    if (m_dragOut) {
        // A release before the drag distance was reached only disarms it.
        m_dragOut = false;
        return;
    }
    if (m_panning) {
        m_panning = false;
        SetCursor(wxCursor(wxCURSOR_HAND));
        return;
    }
    if (m_tool == ToolImageSelection) {
        if (captured && m_selHandle < 0 && (m_flags & kFlagRubberBandShown)) {
            if (apply)
                FinishSelectionBand(point);
            else
                m_flags &= ~kFlagRubberBandShown;
        }
        // Back to -1, so the next move is not taken for a handle drag.
        m_selHandle = -1;
        Refresh(false);
        // Runs after a new band as well as after a handle drag, once m_selRect has its final
        // value.
        ApplySegmentationRoi();
        return;
    }
    // Tools without a current layer received no press, so they get no release either.
    if (m_tool == ToolMeasure && apply && m_layers.CurrentLayer() && !GetViewEnvironment().astronomy) {
        SyncToolMapping();
        GetCurrentTool()->OnLButtonUp(this, flags, {point.x, point.y});
    }
}

void CScopeView::OnLButtonUp(uint32_t flags, ViewPoint point) {
    EndMouseAction(flags, point, true);
}

void CScopeView::CancelMouseAction() {
    // The tools are cancelled first; EndMouseAction with apply false then sends them no release.
    CancelToolsInProgress(&m_layers);
    EndMouseAction(0, {}, false);
}

void CScopeView::OnRButtonDown(uint32_t flags, ViewPoint point) {
    switch (m_tool) {
        case ToolPan:
            // Ignored while the mouse is captured, so a right press does not switch tools in the
            // middle of a pan.
            if (!HasCapture()) SelectMeasurementType(1);
            break;
        case ToolImageSelection:
            // Two steps: the first right press drops the selection, the next one goes back to
            // panning.
            if (HasImageSelection())
                DropImageSelection();
            else
                m_tool = ToolPan;
            break;
        case ToolMeasure:
            if (!m_layers.CurrentLayer()) {
                m_tool = ToolPan;
                break;
            }
            SyncToolMapping();
            GetCurrentTool()->OnRButtonDown(this, flags, {point.x, point.y});
            // The type is read after the press, which may have changed it. The extra move gives
            // the selecting tool the position at once, without waiting for the mouse to stir.
            if (GetToolState().currentType == kMeasureSelect)
                GetCurrentTool()->OnMouseMove(this, flags, {point.x, point.y});
            break;
        default:
            break;
    }
}

void CScopeView::OnRButtonUp(uint32_t flags, ViewPoint point) {
    if (m_tool == ToolMeasure && !GetViewEnvironment().astronomy && m_layers.CurrentLayer())
        GetCurrentTool()->OnRButtonUp(this, flags, {point.x, point.y});
}

void CScopeView::OnMButtonDown(uint32_t flags) {
    if (flags & (kMouseShift | kMouseControl))
        SetZoomPercent(100);
    else
        ZoomToFit(-3);
}

bool CScopeView::OnMouseWheel(uint32_t flags, int delta) {
    // Returning false makes the caller skip the event, so wx can handle the wheel in its own way.
    if (GetViewEnvironment().ctrlZoom && !(flags & kMouseControl)) return false;
    // Only the sign counts: one event is one zoom step however large its rotation, and a rotation
    // of 0 is used up without zooming.
    if (delta > 0)
        ZoomIn();
    else if (delta < 0)
        ZoomOut();
    return true;
}
