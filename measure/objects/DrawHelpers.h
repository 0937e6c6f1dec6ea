// Drawing routines several measurement objects share, in screen coordinates already scaled by the
// zoom. Each comes as a device-context form and as an anti-aliased graphics-context form; the
// graphics forms stroke in one solid colour (`brush`).
#pragma once

#include <array>
#include <optional>
#include <span>

#include <wx/dc.h>
#include <wx/graphics.h>

#include "measure/objects/MobjPoint.h"

enum ArrowStyle : int {
    kArrowNone = 0,
    kArrowOpen = 1,
    kArrowFilled = 2,
    kArrowBar = 3,
    kArrowOpenBar = 4,
    kArrowFilledBar = 5,
};

wxColour ColourFromRef(ColorRef colour);

// One arrowhead: tip, base, the two corners of the head and the two ends of the bar.
struct ArrowHead {
    IPoint tip, base, corner1, corner2, bar1, bar2;
};
// The head vector shared by both ends of P1P2: ((P1 − P2)·16 / L) by integer division, L the
// truncated length; nullopt when L is 0.
std::optional<IPoint> ArrowVector(IPoint p1, IPoint p2);
// The head at `tip` of a segment whose other end is `other`.
ArrowHead MakeArrowHead(IPoint tip, IPoint other, IPoint u);

void DrawArrowHeadGdi(int style, IPoint tip, IPoint base, int ux, int uy, wxDC& dc, const wxBrush& brush,
                      const wxPen& pen);
void DrawArrowLineGdi(wxDC& dc, IPoint p1, IPoint p2, const wxPen& headPen, ColorRef headColour,
                      int startStyle, int endStyle);

struct StrokeStyle {
    wxPenStyle style = wxPENSTYLE_SOLID;
    double width = 1.0;
};
void DrawArrowHeadD2D(int style, IPoint tip, IPoint base, wxGraphicsContext& gc, int ux, int uy,
                      const wxColour& brush, const StrokeStyle& stroke, ColorRef headColour);
void DrawArrowLineD2D(wxGraphicsContext& gc, IPoint p1, IPoint p2, const StrokeStyle& stroke,
                      const wxColour& brush, ColorRef headColour, int startStyle, int endStyle);
void DrawArrowHeadD2DF(int style, DPoint tip, DPoint base, wxGraphicsContext& gc, double ux, double uy,
                       const wxColour& brush, const StrokeStyle& stroke, ColorRef headColour);
// A segment with a head at its second end only.
void DrawArrowLineD2DF(wxGraphicsContext& gc, DPoint p1, DPoint p2, const StrokeStyle& stroke,
                       const wxColour& brush, ColorRef headColour, int endStyle);

// An X of the handle half-size at every point, one pixel wide in the pen's colour.
void DrawPointMarkersGdi(wxDC& dc, std::span<const IPoint> points, ColorRef penColour);
void DrawPointMarkersD2D(wxGraphicsContext& gc, const wxColour& brush, std::span<const DPoint> points);

void DrawCentreCrossGdi(wxDC& dc, const IRect& box);

// The perpendicular to ab through point `index` (0 = a, 1 = b), clipped to `r`: start, the point,
// end. Nothing for a vertical or horizontal ab.
std::optional<std::array<IPoint, 3>> LineAcrossRect(const IRect& r, IPoint a, IPoint b, int index);
std::optional<std::array<DPoint, 3>> LineAcrossRectF(const IRect& r, DPoint a, DPoint b, int index);
void DrawLineAcrossRectGdi(wxDC& dc, const IRect& r, IPoint a, IPoint b, int index);
void DrawLineAcrossRectD2D(wxGraphicsContext& gc, const wxColour& brush, const IRect& r, DPoint a, DPoint b,
                           int index);

// A closed outline, filled first in `fillColour` when asked, then stroked in the brush colour.
void D2DDrawPolygonPath(wxGraphicsContext& gc, const StrokeStyle& stroke, const wxColour& brush,
                        std::span<const DPoint> points, bool fill, ColorRef fillColour);
