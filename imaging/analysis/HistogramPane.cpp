// HistogramPane.cpp - attaching the histogram pane to a camera and drawing its bins as bars.
#include "imaging/analysis/HistogramPane.h"

#include <wx/dcbuffer.h>

#include <algorithm>

CHistogramPane::CHistogramPane(wxWindow* parent) : wxPanel(parent, kPaneId) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CHistogramPane::OnPaint, this);
}

void CHistogramPane::AttachCamera(void* camera, int cameraKind) {
    camera_ = camera;
    cameraKind_ = camera ? cameraKind : 0;
    bins_.fill(0);
    Refresh();
}

void CHistogramPane::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    const wxSize size = GetClientSize();
    const uint32_t peak = std::max<uint32_t>(1, *std::max_element(bins_.begin(), bins_.end()));
    dc.SetPen(*wxBLACK_PEN);
    dc.DrawLine(0, size.y - 1, size.x, size.y - 1);
    for (int i = 0; i < 256; ++i) {
        const int x = i * size.x / 256;
        const int h = static_cast<int>(static_cast<uint64_t>(bins_[i]) * (size.y - 2) / peak);
        if (h > 0) dc.DrawLine(x, size.y - 1, x, size.y - 1 - h);
    }
}
