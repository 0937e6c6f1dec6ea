// SplineRasterizer.h - turns an ordered list of points into an 8-connected chain of pixels: one pixel, a
// straight segment, or the interpolating uniform cubic B-spline through three or more points.
#pragma once

#include <vector>

struct SplinePoint {
    double x = 0;
    double y = 0;
};

struct SplinePixel {
    int x = 0;
    int y = 0;
    bool operator==(const SplinePixel&) const = default;
};

class SplineRasterizer {
  public:
    enum Result { kDone = 0, kBufferFull = 1, kNotInvertible = 2 };
    static constexpr int kMaxPixels = 16384;

    // Traces the points (consecutive repeats collapsed first); false with no pixels on failure.
    bool Rasterize(std::vector<SplinePoint> points);
    const std::vector<SplinePixel>& Pixels() const { return pixels_; }
    Result LastResult() const { return result_; }

    // The n + 2 control points of the B-spline whose span joints are the n >= 3 points and whose first
    // and last spans are parabolic.
    static std::vector<SplinePoint> SolveControlPoints(const std::vector<SplinePoint>& joints);

  private:
    bool Emit(SplinePixel pixel);
    bool TraceLine(SplinePoint from, SplinePoint to);
    bool TraceBSpline(const std::vector<SplinePoint>& joints);
    bool TraceSpan(const SplinePoint* control);

    std::vector<SplinePixel> pixels_;
    Result result_ = kDone;
};
