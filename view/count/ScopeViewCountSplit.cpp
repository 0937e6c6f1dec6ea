// ScopeViewCountSplit.cpp - object split on the view: while split mode is on, a stroke dragged over the
// image is drawn into it and, on release, cuts the counted objects along it as an undo step.
#include <utility>

#include "platform/lingo/Lingo.h"
#include "view/ScopeView.h"

void CScopeView::ToggleObjectSplit() {
    m_splitMode = CanSplitObjects() && !m_splitMode;
    m_splitPoints.clear();
}

void CScopeView::EndObjectSplit() {
    m_splitMode = false;
    m_splitPoints.clear();
}

void CScopeView::AppendSplitPoint(ViewPoint client) {
    const ViewPoint at = ScrolledToImage(ClientToScrolled(client));
    const ViewPoint point{at.x, int(DibHeight(*DibHeader(m_image.get()))) - 1 - at.y};
    if (m_splitPoints.empty() || m_splitPoints.back() != point) m_splitPoints.push_back(point);
}

bool CScopeView::SplitMouseDown(ViewPoint point) {
    if (!m_splitMode || !m_segRun || !m_image) return false;
    m_splitPoints.clear();
    if (IsPointInImage(point)) AppendSplitPoint(point);
    CaptureMouse();
    return true;
}

bool CScopeView::SplitMouseMove(ViewPoint point) {
    if (!m_splitMode || !m_segRun || !m_image || !HasCapture()) return false;
    const size_t before = m_splitPoints.size();
    AppendSplitPoint(point);
    const size_t n = m_splitPoints.size();
    if (n == before || n < 2) return true;
    // The stroke shows in black until the release redraws the overlay.
    const ViewPoint from = m_splitPoints[n - 2];
    const ViewPoint to = m_splitPoints[n - 1];
    pwx_line(m_image.get(), from.x, from.y, to.x, to.y, 0, 0, 0);
    InvalidateDisplayCache();
    Refresh(false);
    return true;
}

void CScopeView::EndSplitStroke(ViewPoint point, bool apply) {
    if (!m_segRun || !m_image) {
        m_splitPoints.clear();
        return;
    }
    // The release point ends the stroke even when the moves before it were merged away.
    if (apply) AppendSplitPoint(point);
    const std::vector<ViewPoint> stroke = std::exchange(m_splitPoints, {});
    if (!apply || stroke.size() < 2) {
        // The stroke drawn so far leaves the image.
        pwx_segm_outimg(m_segRun, m_image.get());
        RefreshSegmentation(false);
        return;
    }
    std::vector<int32_t> points;
    for (const ViewPoint& p : stroke)
        points.insert(points.end(), {p.x, p.y});
    const int32_t step = NextSegmentationStep();
    pwx_segm_split_add(m_segRun, m_image.get(), points.data(), int32_t(stroke.size()), step);
    RefreshSegmentation(true);
    UndoHistories::Instance().PushUndoEntry(this, lingo_string_utf8("ids_objsplit"), nullptr,
                                            kUndoSegmentSplit, step);
}
