// PipetteCursor.cpp - the pipette cursor rendered from SVG resource 491 with its hot spot at the tip.
#include "controls/PipetteCursor.h"

#include <wx/image.h>

#include "controls/SvgBitmap.h"

namespace {

constexpr int kPipetteDrawing = 491;

}  // namespace

wxCursor LoadPipetteCursor() {
    const wxBitmap drawing = LoadSvgResourceBitmap(kPipetteDrawing, kPipetteCursorSize, kPipetteCursorSize);
    if (!drawing.IsOk()) return wxCursor(wxCURSOR_CROSS);
    wxImage image = drawing.ConvertToImage();
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, kPipetteCursorTipX);
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, kPipetteCursorTipY);
    return wxCursor(image);
}
