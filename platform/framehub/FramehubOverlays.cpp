// FramehubOverlays.cpp - the watermark the engine lays over a live video.
#include "platform/framehub/FramehubOverlays.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/lingo/Utf.h"

namespace {

// Keeps one watermark and one pose per handle and paints them into RGB pictures of the live video.
// framehub_set_water turns a DXF drawing into line segments or copies a bitmap, and
// framehub_blend_water later scales, turns and paints what is stored. Offset and angle live in a
// map of their own, so they survive a new watermark and can change without touching its pixels.
// Both maps are shared under waterLock, which is held for a whole blend, so a change waits until
// the picture is finished. framehub_forget_water must run when a handle is released, because
// nothing else drops its pose.
constexpr int32_t kWaterInvalidArg = static_cast<int32_t>(0x80070057);

// One straight piece of a drawing, in the drawing's own units, which the blend takes as video
// pixels.
struct WaterSegment {
    double x0, y0, x1, y1;
};

// Holds either bitmap pixels or segments, since a source's drawing takes precedence over its
// bitmap. A mark with neither is not stored; setting one erases the entry instead.
struct Watermark {
    int width = 0, height = 0;  // bitmap
    std::vector<uint8_t> bgra;  // bottom-up rows
    std::vector<WaterSegment> segments;
    // The video size that offsets and watermark sizes refer to. A value of 0 or less turns scaling
    // off for that axis.
    int videoWidth = 0, videoHeight = 0;
};

// Where the user put a handle's watermark: kept when the watermark is replaced.
struct WaterPose {
    // Offset in video pixels, not in pixels of the drawn picture, so it holds when the picture is
    // shown at another size.
    int32_t x = 0, y = 0;
    int32_t angle = 0;  // thousandths of a degree, clockwise
};

// Guards both maps below; take it before calling either accessor and keep it while using a
// reference into them. It is not recursive, so code that holds it must not call
// framehub_has_water.
std::mutex waterLock;
std::map<FramehubHandle, Watermark>& Watermarks() {
    static std::map<FramehubHandle, Watermark> marks;
    return marks;
}
std::map<FramehubHandle, WaterPose>& WaterPoses() {
    static std::map<FramehubHandle, WaterPose> poses;
    return poses;
}

// Only the text is lowered, so the suffix must be given in lower case.
bool EndsWithNoCase(const std::string& text, const char* suffix) {
    const size_t n = std::strlen(suffix);
    if (text.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(text[text.size() - n + i])) != suffix[i]) return false;
    return true;
}

// Adds an arc from a to b degrees as short segments.
void AddWaterArc(std::vector<WaterSegment>& out, double cx, double cy, double r, double a, double b) {
    if (r <= 0) return;
    // Brings the end past the start so that the arc runs in rising angle. From 350 to 10 degrees,
    // b becomes 370 and the span 20; equal angles give a full turn.
    while (b <= a)
        b += 360;
    // About one segment per 5 degrees: a full circle gets 72, and a span of 20 degrees or less
    // still gets 4.
    const int steps = std::clamp(static_cast<int>((b - a) / 5), 4, 72);
    double px = cx + r * std::cos(a * M_PI / 180), py = cy + r * std::sin(a * M_PI / 180);
    for (int i = 1; i <= steps; ++i) {
        const double t = (a + (b - a) * i / steps) * M_PI / 180;
        const double x = cx + r * std::cos(t), y = cy + r * std::sin(t);
        out.push_back({px, py, x, y});
        px = x;
        py = y;
    }
}

// The LINE, CIRCLE and ARC entities of a DXF text (pairs of a group code line and a value line).
std::vector<WaterSegment> ReadDxfSegments(std::istream& in) {
    std::vector<WaterSegment> out;
    std::string entity, codeLine, value;
    // Numeric values of the current entity by group code. A code the entity did not give reads as
    // 0.
    std::map<int, double> v;
    auto flush = [&] {
        if (entity == "LINE")
            out.push_back({v[10], v[20], v[11], v[21]});
        else if (entity == "CIRCLE")
            AddWaterArc(out, v[10], v[20], v[40], 0, 360);
        else if (entity == "ARC")
            AddWaterArc(out, v[10], v[20], v[40], v[50], v[51]);
        // Cleared so that no coordinate leaks from one entity into the next.
        v.clear();
    };
    while (std::getline(in, codeLine) && std::getline(in, value)) {
        // Files with CRLF line ends leave a carriage return, which would make the comparison with
        // the entity names fail.
        if (!value.empty() && value.back() == '\r') value.pop_back();
        char* stop = nullptr;
        const long code = std::strtol(codeLine.c_str(), &stop, 10);
        // Group code 0 starts the next entity, so the one collected so far is complete and can be
        // turned into segments.
        if (code == 0) {
            flush();
            entity = value;
        } else if ((code >= 10 && code <= 51)) {
            v[static_cast<int>(code)] = std::strtod(value.c_str(), nullptr);
        }
    }
    // The last entity has no further code 0 behind it if the text stops early.
    flush();
    return out;
}

// Lays one BGRA pixel over an RGB one. With alpha 128, a stored red of 100 over a red of 200 gives
// 100 + 200 * 127 / 255 = 199. The sum stays within 255 as long as no stored colour exceeds its
// alpha.
void BlendWaterPixel(unsigned char* rgb, const uint8_t* bgra) {
    const int a = bgra[3];
    // The colours are premultiplied by their alpha.
    for (int c = 0; c < 3; ++c)
        rgb[c] = static_cast<unsigned char>(bgra[2 - c] + rgb[c] * (255 - a) / 255);
}

void DrawWaterSegment(unsigned char* rgb, int width, int height, double x0, double y0, double x1, double y1) {
    // One step per pixel of the longer axis leaves no gaps: (0,0) to (10,4) takes 10 steps and
    // sets 11 pixels. The minimum of 1 keeps a single point from dividing by zero.
    const int steps = std::max(1, static_cast<int>(std::max(std::abs(x1 - x0), std::abs(y1 - y0))));
    for (int i = 0; i <= steps; ++i) {
        const int x = static_cast<int>(x0 + (x1 - x0) * i / steps),
                  y = static_cast<int>(y0 + (y1 - y0) * i / steps);
        // Clipping is done pixel by pixel, so a segment may start or end outside the picture.
        if (x < 0 || y < 0 || x >= width || y >= height) continue;
        unsigned char* p = rgb + (static_cast<size_t>(y) * width + x) * 3;
        p[0] = 255;
        p[1] = 0;
        p[2] = 0;
    }
}

}  // namespace

int32_t framehub_set_water(FramehubHandle handle, const WatermarkSource* source, int videoWidth,
                           int videoHeight, double) {
    if (!handle) return kWaterInvalidArg;
    // Built completely before the lock is taken, so reading a file does not hold up a blend, and
    // an early error return leaves the previous watermark in place.
    Watermark mark;
    mark.videoWidth = videoWidth;
    mark.videoHeight = videoHeight;
    if (source && source->drawing) {
        const std::string path = Utf16ToUtf8(source->drawing);
        if (!EndsWithNoCase(path, ".dxf")) return kWaterInvalidArg;
        std::ifstream in(path);
        mark.segments = ReadDxfSegments(in);
        // A file that cannot be opened also ends here, as it yields no segments.
        if (mark.segments.empty()) return kWaterInvalidArg;
    } else if (source && source->bitmap) {
        const auto* header = static_cast<const uint8_t*>(source->bitmap);
        int32_t w = 0, h = 0;
        uint16_t bits = 0;
        // Width, height and bit count are copied out of the header bytes, which need not be
        // aligned for these types.
        std::memcpy(&w, header + 4, 4);
        std::memcpy(&h, header + 8, 4);
        std::memcpy(&bits, header + 14, 2);
        // A negative height marks a top-down bitmap; it is refused because the blend reads the
        // rows bottom-up.
        if (w <= 0 || h <= 0 || bits != 32) return kWaterInvalidArg;
        mark.width = w;
        mark.height = h;
        // The pixels must follow the 40-byte header directly, width * height * 4 bytes of them.
        // They are copied, so the caller's memory is not needed afterwards.
        mark.bgra.assign(header + 40, header + 40 + static_cast<size_t>(w) * h * 4);
    }
    std::lock_guard lock(waterLock);
    // An empty mark means removal. The pose stays, so a watermark set later appears where the last
    // one was.
    if (mark.bgra.empty() && mark.segments.empty())
        Watermarks().erase(handle);
    else
        Watermarks()[handle] = std::move(mark);
    return 0;
}

bool framehub_has_water(FramehubHandle handle) {
    std::lock_guard lock(waterLock);
    return Watermarks().count(handle) != 0;
}

void framehub_blend_water(FramehubHandle handle, unsigned char* rgb, int width, int height) {
    std::lock_guard lock(waterLock);
    const auto it = Watermarks().find(handle);
    if (it == Watermarks().end()) return;
    const Watermark& mark = it->second;
    const WaterPose pose = WaterPoses()[handle];
    // Picture pixels per video pixel. A 1920 wide video drawn 960 wide gives 0.5, so an offset of
    // 100 lands 50 pixels in.
    const double sx = mark.videoWidth > 0 ? double(width) / mark.videoWidth : 1.0;
    const double sy = mark.videoHeight > 0 ? double(height) / mark.videoHeight : 1.0;
    const double turn = pose.angle / 1000.0 * M_PI / 180, c = std::cos(turn), s = std::sin(turn);
    if (!mark.segments.empty()) {
        // A drawing turns about the centre of its extent, then moves by the offset (video pixels).
        double left = mark.segments[0].x0, right = left, top = mark.segments[0].y0, bottom = top;
        for (const WaterSegment& w : mark.segments) {
            left = std::min({left, w.x0, w.x1});
            right = std::max({right, w.x0, w.x1});
            top = std::min({top, w.y0, w.y1});
            bottom = std::max({bottom, w.y0, w.y1});
        }
        // The turn happens in video pixels before scaling, so unequal scales do not shift the
        // centre. With y running down, a quarter turn takes a point 10 to the right of the centre
        // to 10 below it, which is clockwise.
        const double cx = (left + right) / 2, cy = (top + bottom) / 2;
        auto place = [&](double x, double y, double* px, double* py) {
            *px = (cx + (x - cx) * c - (y - cy) * s + pose.x) * sx;
            *py = (cy + (x - cx) * s + (y - cy) * c + pose.y) * sy;
        };
        for (const WaterSegment& w : mark.segments) {
            double x0, y0, x1, y1;
            place(w.x0, w.y0, &x0, &y0);
            place(w.x1, w.y1, &x1, &y1);
            DrawWaterSegment(rgb, width, height, x0, y0, x1, y1);
        }
    }
    if (mark.bgra.empty()) return;
    if (pose.angle == 0) {
        // Unturned: each shown pixel maps straight onto the moved bitmap.
        const int left = std::max(0, static_cast<int>(std::ceil(pose.x * sx))),
                  right = std::min(width, static_cast<int>(std::ceil((pose.x + mark.width) * sx)));
        const int top = std::max(0, static_cast<int>(std::ceil(pose.y * sy))),
                  bottom = std::min(height, static_cast<int>(std::ceil((pose.y + mark.height) * sy)));
        for (int y = top; y < bottom; ++y) {
            // The clamp catches rounding at the edges. With an offset of 3 and a scale of 0.5, the
            // first column is ceil(1.5) = 2, which reads bitmap column 2 / 0.5 - 3 = 1.
            const int v = std::clamp(static_cast<int>(y / sy - pose.y), 0, mark.height - 1);
            // Rows are stored bottom-up, so the top row v = 0 is the last one in memory.
            const uint8_t* row = mark.bgra.data() + static_cast<size_t>(mark.height - 1 - v) * mark.width * 4;
            for (int x = left; x < right; ++x) {
                const int u = std::clamp(static_cast<int>(x / sx - pose.x), 0, mark.width - 1);
                BlendWaterPixel(rgb + (static_cast<size_t>(y) * width + x) * 3,
                                row + static_cast<size_t>(u) * 4);
            }
        }
        return;
    }
    // Each shown pixel is turned back into the bitmap: centre (cx, cy) in video pixels.
    const double cx = pose.x + mark.width / 2.0, cy = pose.y + mark.height / 2.0;
    // Half the diagonal plus one covers the bitmap at any angle: 30 x 40 gives 50 / 2 + 1 = 26.
    // Only this square is scanned.
    const double reach = std::hypot(mark.width, mark.height) / 2 + 1;
    const int x0 = std::max(0, static_cast<int>((cx - reach) * sx)),
              x1 = std::min(width, static_cast<int>((cx + reach) * sx) + 1);
    const int y0 = std::max(0, static_cast<int>((cy - reach) * sy)),
              y1 = std::min(height, static_cast<int>((cy + reach) * sy) + 1);
    for (int y = y0; y < y1; ++y) {
        const double dy = y / sy - cy;
        for (int x = x0; x < x1; ++x) {
            const double dx = x / sx - cx;
            // The inverse of the clockwise turn: at a quarter turn, a pixel 10 below the centre
            // reads the bitmap 10 to the right of its centre.
            const double u = dx * c + dy * s + mark.width / 2.0, v = -dx * s + dy * c + mark.height / 2.0;
            // Corners of the scanned square that miss the bitmap keep the picture. Negative values
            // are rejected before the cast, which would round -0.5 to 0.
            if (u < 0 || v < 0 || u >= mark.width || v >= mark.height) continue;
            const int sourceRow = mark.height - 1 - static_cast<int>(v);
            BlendWaterPixel(
                rgb + (static_cast<size_t>(y) * width + x) * 3,
                mark.bgra.data() + (static_cast<size_t>(sourceRow) * mark.width + static_cast<int>(u)) * 4);
        }
    }
}

bool framehub_water_can(FramehubHandle handle) {
    return handle && framehub_has_water(handle);
}

int64_t framehub_water_move(FramehubHandle handle, int32_t dx, int32_t dy) {
    if (!handle) return 0;
    std::lock_guard lock(waterLock);
    // Creates a zero pose on first use, so a handle can be moved before it has a watermark.
    WaterPose& pose = WaterPoses()[handle];
    pose.x += dx;
    pose.y += dy;
    // The casts through uint32_t keep a negative x from spilling its sign into the upper half: x =
    // -1, y = 2 packs as 0x00000002FFFFFFFF.
    return static_cast<int64_t>(static_cast<uint64_t>(static_cast<uint32_t>(pose.y)) << 32 |
                                static_cast<uint32_t>(pose.x));
}

int32_t framehub_water_rotate(FramehubHandle handle, int32_t delta) {
    if (!handle) return 0;
    std::lock_guard lock(waterLock);
    WaterPose& pose = WaterPoses()[handle];
    // The sum is 64-bit so that it cannot overflow, and the remainder keeps its sign: 350000 +
    // 20000 becomes 10000, -350000 - 20000 becomes -10000.
    pose.angle = static_cast<int32_t>((int64_t{pose.angle} + delta) % 360000);
    return pose.angle;
}

void framehub_forget_water(FramehubHandle handle) {
    std::lock_guard lock(waterLock);
    Watermarks().erase(handle);
    WaterPoses().erase(handle);
}
