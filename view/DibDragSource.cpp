// DibDragSource.cpp - the image data object and its copy-only drag.
#include "view/DibDragSource.h"

#include <wx/dataobj.h>

#include <vector>

#include "view/DibClipboard.h"

// Packs the image with DibToBmpBytes and runs the drag to its end before returning, so the local
// data object outlives the drop source that refers to it. A null image or failed packing starts no
// drag.
wxDragResult DragDibOut(wxWindow* source, const uint8_t* dib, int flags) {
    if (!dib) return wxDragNone;
    const std::vector<uint8_t> bytes = DibToBmpBytes(dib);
    if (bytes.empty()) return wxDragNone;
    wxCustomDataObject data{wxDataFormat(kDibTransferFormat)};
    if (!data.SetData(bytes.size(), bytes.data())) return wxDragNone;
    wxDropSource drop(data, source);
    return drop.DoDragDrop(flags);
}
