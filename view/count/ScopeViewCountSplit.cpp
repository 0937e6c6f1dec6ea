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
    const int32_t fromBottom = int32_t(DibHeight(*DibHeader(m_image.get()))) - 1 - at.y;
    const size_t n = m_splitPoints.size();
    if (n >= 2 && m_splitPoints[n - 2] == at.x && m_splitPoints[n - 1] == fromBottom) return;
    m_splitPoints.insert(m_splitPoints.end(), {at.x, fromBottom});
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
    if (n == before || n < 4) return true;
    // The stroke shows in black until the release redraws the overlay.
    pwx_line(m_image.get(), m_splitPoints[n - 4], m_splitPoints[n - 3], m_splitPoints[n - 2],
             m_splitPoints[n - 1], 0, 0, 0);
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
    const std::vector<int32_t> stroke = std::exchange(m_splitPoints, {});
    if (!apply || stroke.size() < 4) {
        // The stroke drawn so far leaves the image.
        pwx_segm_outimg(m_segRun, m_image.get());
        RefreshSegmentation(false);
        return;
    }
    const int32_t step = NextSegmentationStep();
    pwx_segm_split_add(m_segRun, m_image.get(), stroke.data(), int32_t(stroke.size() / 2), step);
    RefreshSegmentation(true);
    UndoHistories::Instance().PushUndoEntry(this, lingo_string_utf8("ids_objsplit"), nullptr,
                                            kUndoSegmentSplit, step);
}
