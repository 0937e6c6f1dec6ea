// C3DSurfaceAxes.cpp - the surface plot's axis bands and the textures of their label characters.
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "imaging/surface/AxisGlyphs.h"
#include "imaging/surface/AxisLayout.h"
#include "imaging/surface/C3DSurface.h"

namespace {

// The label font's character height in pixels.
constexpr int kLabelFontPixels = 48;
// Band depth and tick lengths of the column and row bands, in pixels of the picture.
constexpr float kBandDepth = 14.0f;
constexpr float kHalfTickDepth = 7.0f;
constexpr float kMinorTickDepth = 3.0f;
// Where the numbers and the letter of a column or row band sit below it.
constexpr float kNumberBaseline = -30.0f;
// Counted in drawn widths of the 'X' glyph.
constexpr float kLetterOffsetWidths = 3.0f;
// The drawn height of an 'X' in the band's units; DrawAxes divides it by the glyph's 32 pixels,
// giving 0.30625 a pixel.
constexpr float kLabelHeightScale = 9.8f;
constexpr float kTickLineWidth = 3.0f;
// How far the pen moves on after a character, of its advance.
constexpr float kPenAdvance = 0.8f;
// The bands lean back less the further the plot is tilted.
constexpr float kBandLean = 26.25f;
constexpr float kBandLeanPerTilt = 0.375f;
constexpr float kLuminanceBandLean = 20.0f;
constexpr Vec3 kBandGrey{0.46875f, 0.46875f, 0.46875f};
constexpr Vec3 kTickGrey{0.90625f, 0.90625f, 0.90625f};

void Colour(Vec3 c) {
    glColor3f(c.x, c.y, c.z);
}

// Starts at the origin and runs along x. A negative depth hangs the band below the axis, a
// positive one puts it above.
void Band(float length, float depth) {
    glBegin(GL_QUADS);
    Colour(kBandGrey);
    glVertex3f(0, 0, 0);
    glVertex3f(length, 0, 0);
    glVertex3f(length, depth, 0);
    glVertex3f(0, depth, 0);
    glEnd();
}

// Emits bare vertex pairs, so the caller must have opened glBegin(GL_LINES) and set the colour;
// several lists can then share one batch.
void Ticks(const std::vector<int>& at, float depth) {
    for (int x : at) {
        glVertex3f(float(x), 0, 0);
        glVertex3f(float(x), depth, 0);
    }
}

}  // namespace

// Draws the character white on black into a bitmap, crops it to its ink and uploads the red
// channel as luminance. It needs a current context. The caller owns the returned texture;
// StartFirstPaint keeps it in m_glyphTextures and deletes it before building the next set.
unsigned C3DSurface::BuildGlyphTexture(char character) {
    const wxFont font(
        wxFontInfo(wxSize(0, kLabelFontPixels)).Family(wxFONTFAMILY_SWISS).Weight(wxFONTWEIGHT_MEDIUM));
    const wxString text(character);
    wxMemoryDC dc;
    dc.SetFont(font);
    const wxSize extent = dc.GetTextExtent(text);
    wxBitmap bitmap(std::max(1, extent.x), std::max(1, extent.y), 24);
    dc.SelectObject(bitmap);
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
    dc.SetTextForeground(*wxWHITE);
    dc.DrawText(text, 0, 0);
    // The bitmap has to leave the device context before its pixels are read.
    dc.SelectObject(wxNullBitmap);
    const wxImage image = bitmap.ConvertToImage();
    // The glyph's ink box, which the table's size stretches it to.
    int left = image.GetWidth(), top = image.GetHeight(), right = -1, bottom = -1;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (image.GetRed(x, y) != 0) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    // A character without ink becomes a single pixel instead of a texture with a negative size.
    if (right < 0) left = top = right = bottom = 0;
    const int width = right - left + 1;
    const int height = bottom - top + 1;
    std::vector<uint8_t> luminance(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            luminance[size_t(y * width + x)] = image.GetRed(left + x, top + y);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The rows are packed without padding; under the default alignment of 4, a width that is not a
    // multiple of 4 would be read skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE, width, height, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE,
                 luminance.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

// Lays one textured quad per character, with x as the moving pen and y as the baseline. Each
// character needs an entry in both the metrics table and m_glyphTextures.
void C3DSurface::DrawLabel(const char* text, float x, float y, float z, float scaleX, float scaleY,
                           Vec3 colour) {
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    // The source colour serves as its own opacity: black texels leave what is behind them
    // unchanged, and brighter ones cover more of it.
    glBlendFunc(GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR);
    for (const char* c = text; *c; ++c) {
        const AxisGlyph& e = AxisGlyphTable()[*c];
        const float left = x + float(e.bearingX) * scaleX;
        // The part of a glyph below the baseline: '3' is 33 high with its top at 32, so it reaches
        // 1 pixel under.
        const float bottom = y - float(e.height - e.bearingY) * scaleY;
        const float w = float(e.width) * scaleX;
        const float h = float(e.height) * scaleY;
        glBindTexture(GL_TEXTURE_2D, m_glyphTextures[*c]);
        glBegin(GL_QUADS);
        Colour(colour);
        // Row 0 of the uploaded data is the top of the glyph, so texture coordinate 0 belongs to
        // the upper edge.
        glTexCoord2f(0, 0);
        glVertex3f(left, bottom + h, z);
        glTexCoord2f(0, 1);
        glVertex3f(left, bottom, z);
        glTexCoord2f(1, 1);
        glVertex3f(left + w, bottom, z);
        glTexCoord2f(1, 0);
        glVertex3f(left + w, bottom + h, z);
        glEnd();
        // For '0' that is 1152 >> 6 = 18, times 0.8 = 14.4 glyph pixels before scaling.
        x += float(e.advance >> 6) * scaleX * kPenAdvance;
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
}

// One band along the columns (or, turned, the rows): ticks, its letter and every second major number.
void C3DSurface::DrawAxisBand(int length, const char* letter, int step, float scaleX, float scaleY) {
    const AxisGlyph& x = AxisGlyphTable()['X'];
    // At a tilt of 30 degrees the lean is 26.25 - 11.25 = 15 degrees.
    const float lean = kBandLean - kBandLeanPerTilt * m_settings.tilt;
    glPushMatrix();
    glRotatef(lean, 1, 0, 0);
    Band(float(length), -kBandDepth);
    glLineWidth(kTickLineWidth);
    const AxisTicks ticks = AxisTicksAlong(length, step);
    glBegin(GL_LINES);
    Colour(kTickGrey);
    Ticks(ticks.major, -kBandDepth);
    Ticks(ticks.half, -kHalfTickDepth);
    Ticks(ticks.minor, -kMinorTickDepth);
    glEnd();
    const float glyphWidth = float(x.width) * scaleX;
    DrawLabel(letter, kLetterOffsetWidths * glyphWidth, kNumberBaseline, 0, scaleX, scaleY, kBandGrey);
    for (int v : ticks.numbers) {
        char number[16];
        // snprintf returns the digit count, and digits / 2 is an integer division: "200" starts 3
        // / 2 = 1 glyph width left of its tick, which roughly centres it.
        const int digits = std::snprintf(number, sizeof number, "%d", v);
        DrawLabel(number, float(v - int((digits / 2) * glyphWidth)), kNumberBaseline, 0, scaleX, scaleY,
                  kBandGrey);
    }
    glPopMatrix();
}

// Works inside the transforms Render has set, so lengths are picture pixels and heights are
// luminance levels. The column band lies at z = -height, and the other two start from that corner
// or the one across; the nested matrix pushes bring each back to it.
void C3DSurface::DrawAxes() {
    const int width = m_image.width;
    const int height = m_image.height;
    const int step = AxisMajorStep(width, height);
    const AxisGlyph& x = AxisGlyphTable()['X'];
    // Makes an 'X' a tenth of a major step wide: step 100 gives 10 units, or 10 / 17 for each
    // glyph pixel. AxisMajorStep returns at least 1, so the scale is never 0.
    const float scaleX = float(double(step) * 0.1 / x.width);
    const float scaleY = float(kLabelHeightScale / x.height);
    glEnable(GL_LINE_SMOOTH);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glEnable(GL_POLYGON_SMOOTH);
    glHint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glPushMatrix();
    glTranslatef(0, 0, -float(height));
    DrawAxisBand(width, "X", step, scaleX, scaleY);
    glPushMatrix();
    // At the far end of the columns, the turn by -90 degrees points the band's x along positive z,
    // so its 0 is at z = -height and it runs back toward row 0.
    glTranslatef(float(width), 0, 0);
    glRotatef(-90, 0, 1, 0);
    DrawAxisBand(height, "Z", step, scaleX, scaleY);
    glPopMatrix();
    // The luminance band stands upright at the far corner, 0 to 255.
    glPushMatrix();
    // The quarter turn sends the band's x upward, so positions along it read directly as
    // luminance.
    glRotatef(90, 0, 0, 1);
    glRotatef(kLuminanceBandLean, 1, 0, 0);
    // Integer divisions set the tick lengths: step 100 gives a depth of 25, half ticks of 12 and
    // minor ticks of 6.
    const float depth = float(step / 4);
    Band(float(kLuminanceAxisLength), depth);
    glLineWidth(kTickLineWidth);
    const AxisTicks ticks = LuminanceAxisTicks();
    glBegin(GL_LINES);
    Colour(kTickGrey);
    Ticks(ticks.major, depth);
    Ticks(ticks.half, float(step / 4 / 2));
    Ticks(ticks.minor, float(step / 4 / 2 / 2));
    glEnd();
    const float labelY = 2 * depth + 2;
    // The two scales change places because text now runs along the luminance direction, which
    // takes the height scale.
    DrawLabel("Y", 0, labelY, 0, scaleY, scaleX, kBandGrey);
    for (int v : ticks.numbers) {
        char number[16];
        std::snprintf(number, sizeof number, "%d", v);
        DrawLabel(number, float(v), labelY, 0, scaleY, scaleX, kBandGrey);
    }
    glPopMatrix();
    glPopMatrix();
    // Smoothing and blending are switched off again because Render draws the mesh next in the same
    // context.
    glDisable(GL_LINE_SMOOTH);
    glDisable(GL_POLYGON_SMOOTH);
    glDisable(GL_BLEND);
}
