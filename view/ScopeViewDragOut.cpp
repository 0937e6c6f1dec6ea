// ScopeViewDragOut.cpp - dragging the whole image out of a still view as "image/bmp", or a live view by
// its id for a capture where it is dropped.
#include <wx/dataobj.h>
#include <wx/dnd.h>

#include "view/DibDragSource.h"
#include "view/LiveViewDrag.h"
#include "view/ScopeView.h"

void CScopeView::StartImageDragOut() {
    m_dragOut = false;
    if (HasCapture()) ReleaseMouse();
    if (IsLive()) {
        const std::vector<uint8_t> payload = MakeLiveViewDragPayload(m_viewId, m_dragOutStill);
        wxCustomDataObject data{wxDataFormat(kLiveViewDragFormat)};
        if (!data.SetData(payload.size(), payload.data())) return;
        wxDropSource source(data, this);
        source.DoDragDrop(wxDrag_AllowMove);
        return;
    }
    // Shift arms this drag, and the toolkit takes Shift held over a target as a move: the drag offers
    // both so that the drop happens; the target still only copies.
    if (m_image) DragDibOut(this, m_image.get(), wxDrag_AllowMove);
}
