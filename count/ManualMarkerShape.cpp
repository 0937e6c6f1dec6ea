// ManualMarkerShape.cpp - the shapes of manual counting markers within their box.
#include "count/ManualMarkerShape.h"

#include <wx/dc.h>

#include <initializer_list>
#include <vector>

void DrawManualMarkerShape(wxDC& dc, int shape, int left, int top, int right, int bottom) {
    const int midX = (left + right) / 2;
    const int midY = (top + bottom) / 2;
    const auto polygon = [&dc](std::initializer_list<wxPoint> points) {
        const std::vector<wxPoint> corners(points);
        dc.DrawPolygon(int(corners.size()), corners.data());
    };
    switch (shape) {
        case kSquareMarker:
            dc.DrawRectangle(left, top, right - left, bottom - top);
            break;
        case kApexUpMarker:
            polygon({{midX, top}, {left, bottom}, {right, bottom}});
            break;
        case kApexDownMarker:
            polygon({{midX, bottom}, {left, top}, {right, top}});
            break;
        case kApexRightMarker:
            polygon({{left, top}, {left, bottom}, {right, midY}});
            break;
        case kApexLeftMarker:
            polygon({{right, bottom}, {right, top}, {left, midY}});
            break;
        case kDiamondMarker:
            polygon({{left, midY}, {midX, top}, {right, midY}, {midX, bottom}});
            break;
        default:
            dc.DrawEllipse(left, top, right - left, bottom - top);
            break;
    }
}
