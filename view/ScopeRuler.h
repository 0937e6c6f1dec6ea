// ScopeRuler.h - the rulers along a child frame's top and left that follow the view's zoom and origin.
#pragma once

#include <wx/window.h>

#include "view/geometry/RulerScale.h"
#include "view/geometry/ViewGeometry.h"
#include "view/geometry/ZoomSteps.h"

class CScopeView;

// One ruler along the top (orientation 0) or the left (1) of a child frame. It follows the view's
// zoom, image origin and resolution, marks the mouse position and, in the manual grid mode, the
// grid lines, which the user drags out of it onto the image.
class CScopeRuler : public wxWindow {
  public:
    // The unset origin: nothing is drawn until the view reports where the image is.
    static constexpr int kNoOrigin = int(0x80000000u);

    CScopeRuler(int orientation, CScopeView* view) : orientation_(orientation), view_(view) {}

    // thickness: T, the ruler's height (horizontal) or width (vertical) in pixels.
    bool Create(wxWindow* parent, int thickness);

    int Orientation() const { return orientation_; }
    ZoomRatio Zoom() const { return zoom_; }
    ViewPoint Origin() const { return origin_; }
    double Resolution() const { return resolution_; }
    bool CursorMarkerShown() const { return cursorShown_; }
    ViewPoint CursorPoint() const { return cursor_; }
    bool DragActive() const { return dragActive_; }

    void SetZoom(ZoomRatio zoom) { zoom_ = zoom; }
    // Repaints when the coordinate along the ruler changed.
    void SetOrigin(ViewPoint origin);
    void SetResolution(double pixelsPerMetre) { resolution_ = pixelsPerMetre; }
    // The mouse at a screen point; shown false hides the marker.
    void SetCursorMarker(ViewPoint screen, bool shown);

    // The length unit's units per metre the scale uses now; 0 for pixels.
    double CurrentUnitsPerMetre() const;

  private:
    int Dips(int dips) const;
    // The screen's dots per inch, the usual 96 where the display tells none.
    int ScreenDpi() const;
    bool Vertical() const { return orientation_ == 1; }
    void OnPaint(wxPaintEvent& event);
    void DrawTick(wxDC& dc, int at, int value, bool major, int exponent, const wxRect& clip);
    void DrawMarkers(wxDC& dc, const wxRect& clip);
    void DrawMarkerIcon(wxDC& dc, int at, bool origin);
    // The strip around a position along the ruler, the thickness across it.
    wxRect StripAt(int at, int halfWidth) const;
    // The ruler's menu (units and grids) at the click, shown by the program.
    void OnRightDown(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void EndDrag();
    // The marker under a client point: -2 none, -1 the origin marker, else the line's index.
    int HitMarker(wxPoint point) const;
    bool ManualGridMode() const;

    int orientation_;
    CScopeView* view_;
    int thickness_ = 20;
    // The screen's dots per inch, asked once a paint: each question is a round trip to the display.
    int dpi_ = kRulerDefaultDpi;
    ZoomRatio zoom_;
    double resolution_ = 0.0;
    ViewPoint origin_{kNoOrigin, kNoOrigin};
    ViewPoint cursor_;
    bool cursorShown_ = false;
    bool dragActive_ = false;
    int dragPosition_ = 0;
    int dragRecord_ = -1;
    wxFont font_;
    wxFont exponentFont_;
};
