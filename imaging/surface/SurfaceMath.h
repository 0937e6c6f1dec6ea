// SurfaceMath.h - the surface plot's arithmetic without a window: heights, normals, light and colour bands.
#pragma once

#include <cstddef>
#include <cstdint>

// The 24-bit picture a surface plot shows: row 0 is the picture's top row, B, G, R bytes per pixel;
// `pixels` is row 0 and `stride` the step to the next row down (negative over bottom-up rows).
struct SurfaceImage {
    const uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    ptrdiff_t stride = 0;

    const uint8_t* Pixel(int column, int row) const {
        return pixels + stride * ptrdiff_t(row) + ptrdiff_t(column) * 3;
    }
    // The luminance of a pixel, rounded half away from zero.
    int Luminance(int column, int row) const;
};

// The picture of a packed 24-bit image block; empty when the block holds another kind.
SurfaceImage SurfaceImageOf(const uint8_t* dib);

struct Vec3 {
    float x = 0, y = 0, z = 0;
};

Vec3 operator+(Vec3 a, Vec3 b);
Vec3 operator-(Vec3 a, Vec3 b);
Vec3 operator*(Vec3 a, float k);
float Dot(Vec3 a, Vec3 b);
Vec3 Cross(Vec3 a, Vec3 b);
// The vector scaled to unit length; a zero vector stays zero.
Vec3 NormalizeVector3(Vec3 v);

// The smallest and largest byte over the three channels of every pixel.
struct ChannelRange {
    int minimum = 0;
    int maximum = 0;
};
ChannelRange ChannelRangeOf(const SurfaceImage& image);

// The largest luminance over every tenth row and column, whatever the plot's steps.
int LuminanceMaximumOf(const SurfaceImage& image);

// The spacing of the sampled rows and columns.
struct SampleSteps {
    int column = 10;
    int row = 10;
};

// The unit normals of the sample in column c of row g, one per way of meshing; each points up on a
// level patch.
Vec3 QuadVertexNormal(const SurfaceImage& image, int c, int g, SampleSteps steps);
Vec3 TriangleVertexNormal(const SurfaceImage& image, int c, int g, SampleSteps steps);
Vec3 LineVertexNormal(const SurfaceImage& image, int c, int g, SampleSteps steps);

struct LightSettings {
    float ambient = 1.0f;
    float specular = 1.0f;
    float shininess = 1.0f;
    float diffuse = 0.8f;
    Vec3 light;
    Vec3 eye;
};

// What the light makes of a vertex of unit normal `normal` at `position` with the pixel's B, G, R:
// the factor its colour is multiplied by, channel by channel.
Vec3 ShadeVertex(const LightSettings& light, Vec3 normal, Vec3 position, const uint8_t* bgr);

// The colour of a vertex (red, green, blue in 0..1): the pixel's own times the light factor, or one of
// the five pseudo-colour bands chosen by its brightest channel.
Vec3 VertexColor(const uint8_t* bgr, bool trueColor, Vec3 factor);

// The vertical scale of the plot: `scale` spread over the channel range times the divisor; a picture
// of one level gets the scale of a range of one.
float HeightScale(float scale, ChannelRange range, float divisor);
