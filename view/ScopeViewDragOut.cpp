// ScopeViewDragOut.cpp - dragging the whole image out of a still view as "image/bmp".
#include <wx/dataobj.h>
#include <wx/dnd.h>

#include "view/DibClipboard.h"
#include "view/ScopeView.h"

void CScopeView::StartImageDragOut() {
    m_dragOut = false;
    if (HasCapture()) ReleaseMouse();
    if (IsLive() || !m_image) return;
    const std::vector<uint8_t> bytes = DibToBmpBytes(m_image.get());
    if (bytes.empty()) return;
    wxCustomDataObject data{wxDataFormat(kDibTransferFormat)};
    if (!data.SetData(bytes.size(), bytes.data())) return;
    wxDropSource source(data, this);
    source.DoDragDrop(wxDrag_AllowMove);
}
