// ManualMarkerShape.h - the shapes of manual counting markers within their box, shared by the marks on
// the image and the glyphs of the Add dialog's shape list.
#pragma once

class wxDC;

// The marker shapes: square, circle, triangles with the apex up, down, right and left, diamond.
enum ManualMarkerShape {
    kSquareMarker,
    kCircleMarker,
    kApexUpMarker,
    kApexDownMarker,
    kApexRightMarker,
    kApexLeftMarker,
    kDiamondMarker
};

// Draws `shape` in the box with the context's brush and pen; any other value draws the circle.
void DrawManualMarkerShape(wxDC& dc, int shape, int left, int top, int right, int bottom);
