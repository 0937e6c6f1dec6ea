#pragma once

#include <wx/window.h>

#include "view/ViewGeometry.h"
#include "view/ZoomSteps.h"

// One ruler along the top (orientation 0) or the left (1) of a child frame. It follows the view's
// zoom, image origin and resolution; the frame lays it out and hands it these values.
class CScopeRuler : public wxWindow {
  public:
    explicit CScopeRuler(int orientation) : orientation_(orientation) {}

    bool Create(wxWindow* parent);

    int Orientation() const { return orientation_; }
    ZoomRatio Zoom() const { return zoom_; }
    ViewPoint Origin() const { return origin_; }
    double Resolution() const { return resolution_; }

    void SetZoom(ZoomRatio zoom) { zoom_ = zoom; }
    void SetOrigin(ViewPoint origin) { origin_ = origin; }
    void SetResolution(double pixelsPerMetre) { resolution_ = pixelsPerMetre; }

  private:
    void OnPaint(wxPaintEvent& event);

    int orientation_;
    ZoomRatio zoom_;
    ViewPoint origin_;
    double resolution_ = 0.0;
};
