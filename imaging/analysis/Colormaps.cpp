// Colormaps.cpp - the pseudo-colour maps and the ramps built from them.
#include "imaging/analysis/Colormaps.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <opencv2/imgproc.hpp>

namespace {

// Turns a map number into a short list of colour points and stretches that list to a ramp of the
// requested length and top value. PointsOf takes the points from the spot table, from OpenCV's
// colour maps or from a black-to-primary pair, and BuildColorRamp interpolates between them. The
// two-colour gradient needs no points and is computed directly. A number outside these ranges
// gives no points, which BuildColorRamp turns into an empty ramp. Nothing is kept between calls.
constexpr int kSpotMap = 1;
constexpr int kFirstLibraryMap = 2;
constexpr int kLastLibraryMap = 23;
constexpr int kFirstPrimaryMap = 24;
constexpr int kByteTop = 255;
constexpr int kLibraryPoints = 256;

struct Rgb8 {
    uint8_t r, g, b;
};

// The spot map's colours: point 0, the pairs 1 = 2 … 253 = 254, and point 255.
constexpr Rgb8 kSpotColours[] = {
    {63, 67, 77},  {64, 64, 64},  {40, 0, 60},     {50, 0, 70},   {60, 0, 80},   {70, 0, 85},   {80, 0, 90},
    {95, 0, 100},  {105, 0, 110}, {115, 0, 115},   {125, 0, 115}, {140, 0, 115}, {155, 0, 115}, {170, 0, 115},
    {185, 0, 115}, {200, 0, 125}, {210, 0, 135},   {220, 0, 150}, {220, 0, 180}, {205, 0, 200}, {205, 0, 230},
    {190, 0, 255}, {170, 0, 255}, {150, 0, 255},   {130, 0, 255}, {110, 0, 255}, {80, 0, 255},  {0, 0, 225},
    {0, 0, 245},   {0, 0, 235},   {0, 0, 225},     {0, 0, 215},   {0, 0, 205},   {0, 35, 205},  {0, 50, 205},
    {0, 65, 205},  {0, 80, 205},  {0, 95, 205},    {0, 105, 210}, {0, 115, 220}, {0, 125, 225}, {0, 125, 235},
    {0, 135, 240}, {0, 145, 250}, {0, 155, 255},   {0, 170, 255}, {0, 185, 255}, {0, 195, 255}, {0, 210, 255},
    {0, 230, 255}, {0, 245, 255}, {0, 255, 255},   {0, 255, 220}, {0, 255, 180}, {0, 255, 140}, {0, 255, 80},
    {0, 255, 0},   {0, 240, 0},   {0, 235, 0},     {0, 230, 0},   {0, 225, 0},   {0, 220, 0},   {0, 215, 0},
    {0, 210, 0},   {0, 205, 0},   {0, 200, 0},     {0, 195, 0},   {0, 190, 0},   {30, 195, 0},  {30, 200, 0},
    {40, 205, 0},  {50, 210, 0},  {70, 215, 0},    {90, 220, 0},  {118, 225, 0}, {137, 230, 0}, {156, 234, 0},
    {174, 238, 0}, {191, 241, 0}, {207, 245, 0},   {211, 248, 0}, {233, 250, 0}, {242, 250, 0}, {249, 254, 0},
    {254, 255, 0}, {255, 255, 0}, {255, 254, 0},   {255, 252, 0}, {255, 249, 0}, {255, 244, 0}, {255, 238, 0},
    {255, 231, 0}, {255, 223, 0}, {255, 215, 0},   {255, 206, 0}, {255, 196, 0}, {255, 187, 0}, {255, 177, 0},
    {255, 168, 0}, {255, 160, 0}, {255, 152, 0},   {255, 145, 0}, {255, 139, 0}, {255, 134, 0}, {255, 131, 0},
    {255, 129, 0}, {255, 128, 0}, {255, 127, 0},   {255, 125, 0}, {255, 122, 0}, {255, 117, 0}, {255, 111, 0},
    {255, 104, 0}, {255, 96, 0},  {255, 87, 0},    {255, 78, 0},  {255, 69, 0},  {255, 59, 0},  {255, 50, 0},
    {255, 41, 0},  {255, 32, 0},  {255, 24, 0},    {255, 17, 0},  {255, 11, 0},  {255, 6, 0},   {255, 3, 0},
    {255, 1, 0},   {255, 0, 0},   {255, 255, 255},
};

// The position is the map number less one: "Spot" is map 1, "Turbo" map 23 and "Blue" map 26. A
// name moved here must move in kLibraryMaps too, or the list would show one map and build another.
const char* const kNames[kColormapCount] = {
    "Spot",    "Spring",  "Summer",   "Autumn",    "Winter", "Bone",   "Jet",   "Rainbow", "Deepgreen",
    "Ocean",   "Cool",    "Hsv",      "Pink",      "Hot",    "Parula", "Magma", "Inferno", "Plasma",
    "Viridis", "Cividis", "Twilight", "Twshifted", "Turbo",  "Red",    "Green", "Blue"};

// The colour-map module's maps 2 … 23 in table order.
constexpr int kLibraryMaps[] = {cv::COLORMAP_SPRING,  cv::COLORMAP_SUMMER,    cv::COLORMAP_AUTUMN,
                                cv::COLORMAP_WINTER,  cv::COLORMAP_BONE,      cv::COLORMAP_JET,
                                cv::COLORMAP_RAINBOW, cv::COLORMAP_DEEPGREEN, cv::COLORMAP_OCEAN,
                                cv::COLORMAP_COOL,    cv::COLORMAP_HSV,       cv::COLORMAP_PINK,
                                cv::COLORMAP_HOT,     cv::COLORMAP_PARULA,    cv::COLORMAP_MAGMA,
                                cv::COLORMAP_INFERNO, cv::COLORMAP_PLASMA,    cv::COLORMAP_VIRIDIS,
                                cv::COLORMAP_CIVIDIS, cv::COLORMAP_TWILIGHT,  cv::COLORMAP_TWILIGHT_SHIFTED,
                                cv::COLORMAP_TURBO};

// The map's points as fractions 0 … 1.
struct MapPoints {
    // Parallel lists: entry i of all three is one point, and they grow together.
    std::vector<float> r, g, b;
};

// Gives 256 points for the spot and library maps, 2 for the primary maps and none for any other
// number. The caller tells an unknown map by the empty lists.
MapPoints PointsOf(int map) {
    MapPoints p;
    const auto add = [&p](float r, float g, float b) {
        p.r.push_back(r);
        p.g.push_back(g);
        p.b.push_back(b);
    };
    if (map == kSpotMap) {
        const size_t last = std::size(kSpotColours) - 1;
        for (size_t i = 0; i <= last; ++i) {
            const Rgb8 c = kSpotColours[i];
            // Only the first and last colours stand once; the 127 between them are doubled, so 129
            // table entries become 1 + 254 + 1 = 256 points.
            const int copies = i == 0 || i == last ? 1 : 2;
            for (int k = 0; k < copies; ++k)
                add(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f);
        }
    } else if (map >= kFirstLibraryMap && map <= kLastLibraryMap) {
        // The module's own table, read by mapping every level once.
        cv::Mat ramp(1, kLibraryPoints, CV_8UC1), colours;
        for (int i = 0; i < kLibraryPoints; ++i)
            ramp.at<uint8_t>(0, i) = uint8_t(i);
        // Map 2 reads entry 0 and map 23 entry 21, so the range check above is what keeps the
        // index inside the table.
        cv::applyColorMap(ramp, colours, kLibraryMaps[map - kFirstLibraryMap]);
        for (int i = 0; i < kLibraryPoints; ++i) {
            const cv::Vec3b c = colours.at<cv::Vec3b>(0, i);  // blue, green, red
            add(c[2] / 255.0f, c[1] / 255.0f, c[0] / 255.0f);
        }
    } else if (map >= kFirstPrimaryMap && map <= kColormapCount) {
        add(0, 0, 0);
        // The comparisons become 1 or 0, so map 25 ends in (0, 1, 0), pure green. With two points
        // the whole ramp is one straight rise from black.
        add(map == kFirstPrimaryMap, map == kFirstPrimaryMap + 1, map == kFirstPrimaryMap + 2);
    }
    return p;
}

}  // namespace

std::vector<std::string> GetColormapNames() {
    return {std::begin(kNames), std::end(kNames)};
}

// The three channels of the result always have equal length, either `length` or zero. Entries are
// stored in 16 bits, so `maximum` must lie between 0 and 65535.
ColorRamp BuildColorRamp(int map, int length, int maximum, uint32_t startColour, uint32_t endColour) {
    ColorRamp ramp;
    // A single entry would make length - 1 zero, and both ways of building the ramp end up
    // dividing by a value derived from it.
    if (length < 2) return ramp;
    const auto component = [](uint32_t colour, int shift) {
        return double((colour >> shift) & 0xFF) / kByteTop;
    };
    if (map == kTwoColourMap) {
        for (int i = 0; i < length; ++i) {
            // The share of the end colour, 0 at the first entry and 1 at the last. With length 5
            // and maximum 255, a channel running from 0 to 255 gets 255 * 0.25 = 63.75 at entry 1,
            // rounded to 64.
            const double o = double(i) / (length - 1);
            const auto mix = [&](int shift) {
                return uint16_t(std::lround(
                    maximum * (component(startColour, shift) * (1 - o) + component(endColour, shift) * o)));
            };
            // The shifts follow the colour reference's layout: red in the low byte, then green,
            // then blue.
            ramp.r.push_back(mix(0));
            ramp.g.push_back(mix(8));
            ramp.b.push_back(mix(16));
        }
        return ramp;
    }
    const MapPoints points = PointsOf(map);
    const int n = int(points.r.size());
    // Besides turning away unknown maps, this keeps n - 1 below from being zero.
    if (n < 2) return ramp;
    // The number of ramp entries per interval between two points; it drops below 1 when the ramp
    // is shorter than the point list. With 256 points and length 1021 it is 1020 / 255 = 4.
    const float step = float(length - 1) / float(n - 1);
    for (int j = 0; j < length; ++j) {
        // The interval that entry j falls in. Without the cap the last entry would land on point n
        // - 1 and read the point after it, which does not exist.
        const int k = std::min(n - 2, int(float(j) / step));
        // How far j lies into interval k: with a step of 4, entry 6 is in interval 1 at (6 - 4) /
        // 4 = 0.5.
        const float t = (float(j) - float(k) * step) / step;
        const auto at = [&](const std::vector<float>& v) {
            // Unlike the gradient, this cuts the fraction off instead of rounding. The clamp
            // catches a value that float error pushes past either end. For map 24 with length 5
            // and maximum 1000, red runs 0, 250, 500, 750, 1000.
            return uint16_t(std::clamp(
                int(float(maximum) * (v[size_t(k)] + (v[size_t(k) + 1] - v[size_t(k)]) * t)), 0, maximum));
        };
        ramp.r.push_back(at(points.r));
        ramp.g.push_back(at(points.g));
        ramp.b.push_back(at(points.b));
    }
    return ramp;
}
