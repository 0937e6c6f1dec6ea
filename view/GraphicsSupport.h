// GraphicsSupport.h - process-wide support of the graphics-context drawing path: availability, the
// text formats and measuring, and filled and outlined rectangles.
#pragma once

#include <wx/dc.h>
#include <wx/graphics.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "view/GraphicsTextFormat.h"
#include "view/geometry/ViewGeometry.h"

// The five stroke styles shared by all drawing of the path.
enum class GraphicsStroke { Solid, Dash, Dot, DashDot, DashDotDot };

// True when a cairo context can be made; the desktop DPI for text formats is then read and the
// shared stroke styles are made.
bool InitDirect2D();
void ReleaseDirect2D();
bool IsDirect2DReady();

// A context drawing on a window or memory DC; null when the path is not ready or the DC is neither.
std::unique_ptr<wxGraphicsContext> CreateGraphicsContextFor(wxDC& dc);
// Strokes a line or a rectangle outline in one shared stroke style: flat caps (round on the dots),
// miter joins with limit 1, dashes counted in stroke widths from offset 0. Nothing when the path is
// not ready.
void StrokeLineStyled(wxGraphicsContext& gc, GraphicsStroke stroke, const wxColour& colour, double width,
                      double x1, double y1, double x2, double y2);
void StrokeRectStyled(wxGraphicsContext& gc, GraphicsStroke stroke, const wxColour& colour, double width,
                      double x, double y, double w, double h);
// The stroke style a grid's "GridStyle" names: 1 dash, 2 dot, 3 dash-dot, anything else solid.
GraphicsStroke GridStroke(int gridStyle);
// A bitmap of the graphics renderer; invalid when the path is not ready.
wxGraphicsBitmap CreateGraphicsBitmap(const wxImage& image);
// A negative size is taken as DIPs, a positive one as points at the desktop DPI (or `dpi`). Empty
// when the path is not ready.
std::optional<GraphicsTextFormat> CreateTextFormat(const std::string& family, double size, int weight);
std::optional<GraphicsTextFormat> CreateTextFormat(const std::string& family, double size, int weight,
                                                   double dpi);
// The text's width and height in whole DIPs, rounded up; (0, 0) when the path is not ready.
ViewSize MeasureTextDWrite(const std::string& text, const GraphicsTextFormat& format);

// Colours are 0x00BBGGRR values. The rectangles run from left/top to right/bottom, exclusive.
void D2DFillRectF(wxGraphicsContext& gc, double left, double top, double right, double bottom,
                  uint32_t colour);
void D2DFillRect(wxGraphicsContext& gc, const ViewRect& rect, uint32_t colour);
// The one-pixel outline of a raised rectangle: top and left in `topLeft`, right and bottom in
// `bottomRight`.
void D2DFrameRect(wxGraphicsContext& gc, const ViewRect& rect, uint32_t topLeft, uint32_t bottomRight);
