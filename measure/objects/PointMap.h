// PointMap.h - an affine map of image points, by which measurement objects follow a picture that was
// mirrored, turned, resized or cropped.
#pragma once

#include "measure/objects/MobjPoint.h"

// Image coordinates run from 0 to the picture's width and height along the pixel edges, so a map
// takes the whole picture onto the whole new picture: x' = xx x + xy y + x0, y' = yx x + yy y + y0.
struct PointMap {
    double xx = 1, xy = 0, x0 = 0;
    double yx = 0, yy = 1, y0 = 0;
    bool operator==(const PointMap&) const = default;

    static PointMap Translation(double dx, double dy);
    static PointMap Scaling(double sx, double sy);
    // Mirrors across the middle of a picture `width` wide (left-right) or `height` high (top-bottom).
    static PointMap MirrorLeftRight(int width);
    static PointMap MirrorTopBottom(int height);
    // Turns a picture of `width` x `height` clockwise by `degrees` (as displayed) about its centre into a
    // picture of `newWidth` x `newHeight` that holds it centred.
    static PointMap Rotation(double degrees, int width, int height, int newWidth, int newHeight);

    DPoint Apply(DPoint p) const;
    // To the nearest pixel.
    IPoint Apply(IPoint p) const;
    // This map after `first`.
    PointMap After(const PointMap& first) const;
    PointMap Inverse() const;
    bool IsIdentity() const;
    // The map turns horizontal lines into vertical ones.
    bool SwapsAxes() const;
    // Upright boxes stay upright boxes: mirrors, quarter turns, resizing and moves, not a free turn.
    bool KeepsUpright() const;
};
