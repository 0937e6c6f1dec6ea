// SurfaceMath.cpp - heights, normals, lighting and colour bands of the surface plot.
#include "imaging/surface/SurfaceMath.h"

#include <algorithm>
#include <cmath>

#include "platform/picfile/DibLayout.h"

namespace {

// Turns a 24-bit picture into the numbers a surface plot needs, with luminance as the height of a
// sample. SurfaceImageOf wraps the image block in a top-down view that the other functions read
// through. NeighboursOf feeds the three normal functions, whose unit normals ShadeVertex expects;
// its result is the factor that VertexColor applies in true colour. The functions keep no state
// and depend only on their arguments.
constexpr int kTrueColorBits = 24;
// The luminance maximum looks at every tenth row and column, whatever the plot samples.
constexpr int kLuminanceProbeStep = 10;

// The edge vectors from a sample to its eight neighbours; a neighbour beyond the picture takes its
// height from the sample's own row or column, but keeps its offset.
struct Neighbourhood {
    Vec3 up, down, left, right, upLeft, upRight, downLeft, downRight;
};

Neighbourhood NeighboursOf(const SurfaceImage& image, int c, int g, SampleSteps steps) {
    // In a picture 100 columns wide with a step of 10, column 95 has no right neighbour, so its
    // own height is used at offset 10. The edge is then level but not zero, which keeps border
    // normals usable.
    const int upRow = g - steps.row >= 0 ? g - steps.row : g;
    const int downRow = g + steps.row < image.height ? g + steps.row : g;
    const int leftColumn = c - steps.column >= 0 ? c - steps.column : c;
    const int rightColumn = c + steps.column < image.width ? c + steps.column : c;
    const float centre = float(image.Luminance(c, g));
    const auto edge = [&](int column, int row, int dx, int dz) {
        return Vec3{float(dx), float(image.Luminance(column, row)) - centre, float(dz)};
    };
    const int cs = steps.column;
    const int rs = steps.row;
    // Rows grow downwards while z grows upwards, so the row above gets a positive z offset.
    // Swapping these signs would turn the normals upside down.
    return {edge(c, upRow, 0, rs),
            edge(c, downRow, 0, -rs),
            edge(leftColumn, g, -cs, 0),
            edge(rightColumn, g, cs, 0),
            edge(leftColumn, upRow, -cs, rs),
            edge(rightColumn, upRow, cs, rs),
            edge(leftColumn, downRow, -cs, -rs),
            edge(rightColumn, downRow, cs, -rs)};
}

}  // namespace

int SurfaceImage::Luminance(int column, int row) const {
    const uint8_t* p = Pixel(column, row);
    // Bytes are blue, green, red. The weights add up to 1, so the result stays within 0 to 255;
    // pure red gives 76.245, rounded to 76.
    return int(std::lround(0.587 * p[1] + 0.299 * p[2] + 0.114 * p[0]));
}

// The result points into the block and owns nothing, so the block must outlive it. Other bit
// depths and empty sizes give an image with null pixels.
SurfaceImage SurfaceImageOf(const uint8_t* dib) {
    const BitmapInfoHeader& h = *DibHeader(dib);
    if (h.biBitCount != kTrueColorBits || h.biWidth <= 0) return {};
    const int height = int(DibHeight(h));
    if (height <= 0) return {};
    // The block stores its rows bottom-up: the plot's rows run from the top, as the view shows them.
    const ptrdiff_t stride = ptrdiff_t(DibStride(h));
    // With 4 rows of 12 bytes, row 0 starts at byte 36 and the stride is -12, so row 3 lands on
    // byte 0.
    return {DibPixels(dib) + stride * (height - 1), h.biWidth, height, -stride};
}

Vec3 operator+(Vec3 a, Vec3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Vec3 operator-(Vec3 a, Vec3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec3 operator*(Vec3 a, float k) {
    return {a.x * k, a.y * k, a.z * k};
}
float Dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Vec3 NormalizeVector3(Vec3 v) {
    const float length = std::sqrt(Dot(v, v));
    return length > 0 ? v * (1.0f / length) : v;
}

ChannelRange ChannelRangeOf(const SurfaceImage& image) {
    if (!image.pixels || image.width <= 0 || image.height <= 0) return {};
    ChannelRange range{image.pixels[0], image.pixels[0]};
    for (int g = 0; g < image.height; ++g) {
        const uint8_t* row = image.Pixel(0, g);
        // Counts only the three bytes of each pixel, so padding at the end of a row cannot affect
        // the range.
        for (size_t i = 0; i < size_t(image.width) * 3; ++i) {
            range.minimum = std::min<int>(range.minimum, row[i]);
            range.maximum = std::max<int>(range.maximum, row[i]);
        }
    }
    return range;
}

// In a picture 25 columns wide only columns 0, 10 and 20 are read, so a brighter pixel between
// them is missed. An empty image gives 0.
int LuminanceMaximumOf(const SurfaceImage& image) {
    int maximum = 0;
    for (int g = 0; g < image.height; g += kLuminanceProbeStep)
        for (int c = 0; c < image.width; c += kLuminanceProbeStep)
            maximum = std::max(maximum, image.Luminance(c, g));
    return maximum;
}

// Sums the cross products of the four quads' edges, so larger faces weigh more. On a level patch
// with steps of 10, up (0,0,10) and right (10,0,0) give (0,100,0); the four add up to (0,400,0),
// which becomes (0,1,0). Reversing the order of a pair would flip its share downwards.
Vec3 QuadVertexNormal(const SurfaceImage& image, int c, int g, SampleSteps steps) {
    const Neighbourhood n = NeighboursOf(image, c, g, steps);
    return NormalizeVector3(Cross(n.up, n.right) + Cross(n.right, n.down) + Cross(n.down, n.left) +
                            Cross(n.left, n.up));
}

// Each sample touches six triangles, split along the diagonal from upper right to lower left, so
// upLeft and downRight take no part.
Vec3 TriangleVertexNormal(const SurfaceImage& image, int c, int g, SampleSteps steps) {
    const Neighbourhood n = NeighboursOf(image, c, g, steps);
    return NormalizeVector3(Cross(n.up, n.upRight) + Cross(n.upRight, n.right) + Cross(n.right, n.down) +
                            Cross(n.down, n.downLeft) + Cross(n.downLeft, n.left) + Cross(n.left, n.up));
}

// The diagonals are walked the same way round as the other two cycles (up, right, down, left), so that
// line plots are lit from above like the meshes.
Vec3 LineVertexNormal(const SurfaceImage& image, int c, int g, SampleSteps steps) {
    const Neighbourhood n = NeighboursOf(image, c, g, steps);
    return NormalizeVector3(Cross(n.upLeft, n.upRight) + Cross(n.upRight, n.downRight) +
                            Cross(n.downRight, n.downLeft) + Cross(n.downLeft, n.upLeft));
}

Vec3 ShadeVertex(const LightSettings& light, Vec3 normal, Vec3 position, const uint8_t* bgr) {
    const Vec3 colour{bgr[2] / 255.0f, bgr[1] / 255.0f, bgr[0] / 255.0f};
    const Vec3 toLight = NormalizeVector3(light.light - position);
    const Vec3 toEye = NormalizeVector3(light.eye - position);
    // A surface turned away from the light gets no diffuse share instead of a negative one.
    const float diffuse = std::max(0.0f, Dot(normal, toLight));
    const Vec3 away = toLight * -1.0f;
    // Mirrors the incoming ray about the normal, which must have unit length. With the light
    // straight above a level patch, away is (0,-1,0) and reflected is (0,1,0).
    const Vec3 reflected = away - normal * (2 * Dot(normal, away));
    const float grey = 0.299f * colour.x + 0.587f * colour.y + 0.114f * colour.z;
    // Scaling by the pixel's grey keeps highlights weak on dark pixels.
    const float spec =
        std::pow(std::max(0.0f, Dot(reflected, toEye)), light.shininess) * grey * light.specular;
    const Vec3 lit = colour * (diffuse * light.diffuse) + colour * light.ambient;
    // The sum is not clamped: a white pixel with light and eye straight above and the default
    // strengths gets 0.8 + 1 + 1 = 2.8.
    return {lit.x + spec, lit.y + spec, lit.z + spec};
}

Vec3 VertexColor(const uint8_t* bgr, bool trueColor, Vec3 factor) {
    if (trueColor)
        return {bgr[2] / 255.0f * factor.x, bgr[1] / 255.0f * factor.y, bgr[0] / 255.0f * factor.z};
    // Five bands of the brightest channel, from dark grey to yellow.
    struct Band {
        double below;
        Vec3 colour;
    };
    // The limits are 25, 33, 50 and 75 percent of 255 and must stay ascending, because the first
    // match wins: 100 falls in the third band, 200 in none and becomes yellow.
    static constexpr Band kBands[] = {{63.75, {0.2f, 0.2f, 0.2f}},
                                      {84.15, {0.0f, 0.2f, 0.7f}},
                                      {127.5, {0.0f, 0.6f, 0.5f}},
                                      {191.25, {1.0f, 0.0f, 0.0f}}};
    const int brightest = std::max({bgr[0], bgr[1], bgr[2]});
    for (const Band& band : kBands)
        if (brightest < band.below) return band.colour;
    return {1.0f, 1.0f, 0.0f};
}

// A scale of 0.1 over the range 20 to 220 with divisor 2 gives 0.1 / 400 = 0.00025. The divisor
// must not be zero.
float HeightScale(float scale, ChannelRange range, float divisor) {
    const int span = std::max(1, range.maximum - range.minimum);
    return scale / (float(span) * divisor);
}
