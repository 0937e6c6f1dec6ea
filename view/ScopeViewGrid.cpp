// The view's side of the manual grid: line positions for the rulers, a line dragged out of a ruler,
// the list kept in the profile and the lines drawn over the picture.
#include <wx/dc.h>

#include <cstring>

#include "measure/objects/Geometry.h"
#include "view/ScopeView.h"
#include "view/ViewEnvironment.h"
#include "view/geometry/GridGeometry.h"

namespace {

// Keeps the manual grid as records in m_gridLines, with positions in image pixels, and converts
// them to screen, scrolled or image coordinates as needed. A drag runs through BeginGridLineDrag,
// MoveGridLineDrag and EndGridLineDrag: the first two only move a preview point in scrolled
// coordinates, the last changes the list and writes it to the profile. DrawManualGridGdi paints
// the stored lines in manual mode and the preview during a drag.
constexpr uint8_t kGridRecordVertical = 0x1;

// A record with the divide flag matches neither direction, so it is missing from the rulers' lists
// and from their numbering.
bool IsGridRecordOf(const GridLineRecord& r, bool vertical) {
    return !(r.flags & kGridRecordDivide) && bool(r.flags & kGridRecordVertical) == vertical;
}

ViewSize GridPictureSize(const uint8_t* image) {
    if (!image) return {};
    return {DibHeader(image)->biWidth, int(DibHeight(*DibHeader(image)))};
}

}  // namespace

std::vector<int> CScopeView::GetVertGridLinesScreenX() const {
    std::vector<int> xs;
    const ViewSize picture = GridPictureSize(m_image.get());
    const ViewRect display = GetImageDisplayRect();
    const ZoomRatio zoom = m_model.Zoom();
    const ViewPoint scroll = ScrollPosition();
    // Only the lines inside the picture are counted, so no position is left unfilled.
    for (const GridLineRecord& r : m_gridLines) {
        // A position equal to the width is already outside. GridLineIndexToRecord must skip the
        // same records, or an index into this list would lead to another line.
        if (!IsGridRecordOf(r, true) || r.position >= picture.cx) continue;
        // Position 100 at zoom 1/2, with the display at 10 and scrolled by 30, gives 50 + 10 - 30
        // = 30 in the client area.
        const int x = MulDiv(r.position, zoom.num, zoom.den) + display.left - scroll.x;
        xs.push_back(ClientToScreen(wxPoint(x, 0)).x);
    }
    return xs;
}

std::vector<int> CScopeView::GetHorzGridLinesScreenY() const {
    std::vector<int> ys;
    const ViewSize picture = GridPictureSize(m_image.get());
    const ViewRect display = GetImageDisplayRect();
    const ZoomRatio zoom = m_model.Zoom();
    const ViewPoint scroll = ScrollPosition();
    for (const GridLineRecord& r : m_gridLines) {
        if (!IsGridRecordOf(r, false) || r.position >= picture.cy) continue;
        const int y = MulDiv(r.position, zoom.num, zoom.den) + display.top - scroll.y;
        ys.push_back(ClientToScreen(wxPoint(0, y)).y);
    }
    return ys;
}

// Turns an index among the lines of one direction into an index in m_gridLines. With a vertical
// line at 50, a horizontal one at 20 and a vertical one at 200 in a picture 300 wide, vertical
// index 1 gives record 2. A negative index comes back unchanged.
int CScopeView::GridLineIndexToRecord(int index, bool vertical) const {
    if (index < 0) return index;
    const ViewSize picture = GridPictureSize(m_image.get());
    const int extent = vertical ? picture.cx : picture.cy;
    for (size_t i = 0; i < m_gridLines.size(); ++i) {
        const GridLineRecord& r = m_gridLines[i];
        if (!IsGridRecordOf(r, vertical) || r.position >= extent) continue;
        if (index-- == 0) return int(i);
    }
    return -1;
}

void CScopeView::BeginGridLineDrag(int screenPos, bool vertical) {
    // The ruler gives one coordinate; the other is a filler that the drawing of the preview does
    // not read.
    const wxPoint client = ScreenToClient(vertical ? wxPoint(screenPos, 0) : wxPoint(0, screenPos));
    const ViewPoint scroll = ScrollPosition();
    m_gridDrag = true;
    m_gridDragPoint = {client.x + scroll.x, client.y + scroll.y};
    m_gridDragVertical = vertical;
    Refresh(false);
}

void CScopeView::MoveGridLineDrag(int newScreenPos, int, bool vertical) {
    // A move without a drag begun before it is ignored.
    if (!m_gridDrag) return;
    const wxPoint client = ScreenToClient(vertical ? wxPoint(newScreenPos, 0) : wxPoint(0, newScreenPos));
    const ViewPoint scroll = ScrollPosition();
    m_gridDragPoint = {client.x + scroll.x, client.y + scroll.y};
    m_gridDragVertical = vertical;
    Refresh(false);
}

// A negative record stands for a new line; otherwise it is an index in m_gridLines, and releasing
// outside the picture removes that line.
void CScopeView::EndGridLineDrag(int screenPos, int record, bool vertical) {
    m_gridDrag = false;
    const wxPoint client = ScreenToClient(vertical ? wxPoint(screenPos, 0) : wxPoint(0, screenPos));
    const ViewPoint scroll = ScrollPosition();
    const ViewRect display = GetImageDisplayRect();
    const ZoomRatio zoom = m_model.Zoom();
    const int p = vertical ? client.x + scroll.x : client.y + scroll.y;
    const int start = vertical ? display.left : display.top;
    const int end = vertical ? display.right : display.bottom;
    // Both edges are excluded, so a line released exactly on the border counts as outside.
    const bool inside = !display.IsEmpty() && p > start && p < end;
    // The inverse of the drawing scale: 160 with the display at 10 and zoom 1/2 gives 150 * 2 / 1
    // = image position 300. The value is used only when the release was inside.
    const int v = MulDiv(p - start, zoom.den, zoom.num);
    if (record < 0) {
        // A new line dropped outside the picture is discarded, and the profile is not written.
        if (!inside) {
            Refresh(false);
            return;
        }
        m_gridLines.push_back({uint8_t(vertical ? kGridRecordVertical : 0), {0, 0, 0}, v, 0.0});
    } else if (size_t(record) < m_gridLines.size()) {
        if (inside)
            m_gridLines[record].position = v;
        else
            m_gridLines.erase(m_gridLines.begin() + record);
    }
    SaveManualGridLines();
    Refresh(false);
}

void CScopeView::SaveManualGridLines() {
    ViewProfile* profile = GetViewEnvironment().profile;
    if (!profile) return;
    // The blob is the records' plain memory, so a change to the layout of GridLineRecord also
    // changes the stored format. An empty list is written too, which makes the removal of the last
    // line stick.
    std::vector<uint8_t> blob(m_gridLines.size() * sizeof(GridLineRecord));
    if (!blob.empty()) std::memcpy(blob.data(), m_gridLines.data(), blob.size());
    profile->WriteBinary("Ruler", "GridLineV2", std::move(blob));
}

void CScopeView::DrawManualGridGdi(wxDC& dc) {
    // A drag in another grid mode draws just the dragged line, without the stored ones.
    if (m_gridMode != GridManual && !m_gridDrag) return;
    const ViewRect display = GetImageDisplayRect();
    if (display.IsEmpty()) return;
    const ZoomRatio zoom = m_model.Zoom();
    dc.SetPen(GridProfilePen());
    if (m_gridMode == GridManual) {
        for (const GridLineRecord& r : m_gridLines) {
            if (r.flags & kGridRecordDivide) continue;
            // The scroll position is not subtracted here, unlike in the ruler lists: drawing works
            // in scrolled coordinates.
            const int at = MulDiv(r.position, zoom.num, zoom.den);
            if (r.flags & kGridRecordVertical)
                dc.DrawLine(display.left + at, display.top, display.left + at, display.bottom);
            else
                dc.DrawLine(display.left, display.top + at, display.right, display.top + at);
        }
    }
    if (!m_gridDrag) return;
    // The same open range as in EndGridLineDrag, so the preview shows where a release would place
    // the line.
    if (m_gridDragVertical && m_gridDragPoint.x > display.left && m_gridDragPoint.x < display.right)
        dc.DrawLine(m_gridDragPoint.x, display.top, m_gridDragPoint.x, display.bottom);
    else if (!m_gridDragVertical && m_gridDragPoint.y > display.top && m_gridDragPoint.y < display.bottom)
        dc.DrawLine(display.left, m_gridDragPoint.y, display.right, m_gridDragPoint.y);
}
