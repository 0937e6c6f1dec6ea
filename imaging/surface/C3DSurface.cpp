// C3DSurface.cpp - the surface plot's OpenGL context, its paint and its three meshes.
#include "imaging/surface/C3DSurface.h"

#include "imaging/surface/AxisGlyphs.h"

#include <wx/dcclient.h>

#include <GL/gl.h>

#include <utility>
#include <vector>

// Draws the picture as a mesh with fixed-function OpenGL. The constructor takes the channel range,
// the luminance maximum and the default light position from the borrowed picture, then tries to
// make a context. A change of settings followed by Changed queues a paint; OnPaint calls Render,
// which makes the context current, runs StartFirstPaint if it is pending, sets the transforms and
// draws the axes and the mesh. The drawing helpers depend on that current context, so they belong
// inside Render.
C3DSurface::C3DSurface(wxWindow* parent, const wxGLAttributes& attributes, const uint8_t* image,
                       const wxSize& size)
    : wxGLCanvas(parent, attributes, kControlId, wxDefaultPosition, size),
      m_image(SurfaceImageOf(image)),
      m_channels(ChannelRangeOf(m_image)),
      m_luminanceMaximum(LuminanceMaximumOf(m_image)) {
    m_settings.light = m_settings.eye = DefaultLightPosition(m_image);
    auto context = std::make_unique<wxGLContext>(this);
    // A context that fails IsOK is dropped, so a non-null m_context means one that can be drawn
    // with.
    if (context->IsOK()) m_context = std::move(context);
    Bind(wxEVT_PAINT, &C3DSurface::OnPaint, this);
    // The whole window is painted by OpenGL.
    Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) {});
}

// Touches no OpenGL state: it sets flags and leaves the texture work to the next paint, when the
// context is current.
void C3DSurface::ResetView() {
    m_settings = SurfaceSettings{};
    m_settings.light = m_settings.eye = DefaultLightPosition(m_image);
    m_firstPaintPending = true;
    m_glyphsBuilt = false;
    Changed();
}

void C3DSurface::StartFirstPaint() {
    const wxSize client = GetClientSize();
    // Keeps the picture's proportions: 400 x 200 gives 200 * 8192 / 400 = 4096. Render has already
    // turned away a width of 0.
    m_viewportHeight = float(m_image.height) * kViewportWidth / float(m_image.width);
    // Negative offsets centre the oversized viewport on the window: a client width of 400 gives
    // -(8192 - 400) / 2 = -3896.
    glViewport(int(-((kViewportWidth - float(client.x)) * 0.5f)),
               int(-((m_viewportHeight - float(client.y)) * 0.5f)), int(kViewportWidth),
               int(m_viewportHeight));
    // These are additions, so the pending flag must be cleared right after, or each paint would
    // turn the plot further.
    m_settings.turn += m_settings.initialTurn;
    m_settings.tilt += m_settings.initialTilt;
    m_firstPaintPending = false;
    if (!m_glyphsBuilt) {
        // A reset builds the textures again; the set of the last paint before it goes first.
        for (const auto& [character, texture] : m_glyphTextures)
            glDeleteTextures(1, &texture);
        for (const char* c = kAxisGlyphCharacters; *c; ++c)
            m_glyphTextures[*c] = BuildGlyphTexture(*c);
        m_glyphsBuilt = true;
    }
}

void C3DSurface::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    if (Render()) SwapBuffers();
}

bool C3DSurface::Render() {
    if (!m_context || m_image.width <= 0 || m_image.height <= 0) return false;
    SetCurrent(*m_context);
    if (m_firstPaintPending) StartFirstPaint();
    const SurfaceSettings& s = m_settings;
    const float grey = s.backgroundGrey;
    glClearColor(grey, grey, grey, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    glPushMatrix();
    glEnable(GL_DEPTH_TEST);
    const float sx = s.scale / float(m_image.width);
    const float sz = s.scale / float(m_image.height);
    const float sy = HeightScale(s.scale, m_channels, s.heightDivisor);
    // OpenGL applies these calls to a vertex in reverse: scale, centring, tilt, turn, pan.
    // Centring before the rotations makes the plot turn about its own middle, and its z part is
    // positive because rows run along negative z.
    glTranslatef(float(s.panX) * 0.5f * sx, -float(s.panY) * 0.5f * sz, 0);
    glRotatef(s.turn, 0, 1, 0);
    glRotatef(s.tilt, 1, 0, 0);
    glTranslatef(-(float(m_image.width) * 0.5f) * sx,
                 -(float(m_channels.minimum + m_channels.maximum) * 0.5f) * sy,
                 float(m_image.height) * 0.5f * sz);
    glScalef(sx, sy, sz);
    glLineWidth(1.0f);
    glPolygonMode(GL_FRONT_AND_BACK, s.filledPolygons ? GL_FILL : GL_LINE);
    if (s.axesShown && m_glyphsBuilt) DrawAxes();
    DrawMesh();
    glPopMatrix();
    glFlush();
    return true;
}

void C3DSurface::DrawMesh() {
    const SurfaceSettings& s = m_settings;
    const LightSettings light{s.ambient, s.specular, s.shininess, s.diffuse, s.light, s.eye};
    switch (s.mode) {
        case RenderMode::Line:
            DrawLines(light);
            break;
        case RenderMode::Quads:
            DrawCells(light, false);
            break;
        case RenderMode::Triangle:
            DrawCells(light, true);
            break;
    }
}

// Must run between glBegin and glEnd. A null normal means unlit and leaves the factor at 1. The
// colour goes before the vertex, since glVertex takes whatever colour is current.
void C3DSurface::EmitVertex(int c, int g, const Vec3* normal, const LightSettings& light) {
    const uint8_t* bgr = m_image.Pixel(c, g);
    const Vec3 position{float(c), float(m_image.Luminance(c, g)), -float(g)};
    const Vec3 factor = normal ? ShadeVertex(light, *normal, position, bgr) : Vec3{1, 1, 1};
    const Vec3 colour = VertexColor(bgr, m_settings.trueColor, factor);
    glColor3f(colour.x, colour.y, colour.z);
    glVertex3f(position.x, position.y, position.z);
}

// Each sampled row is a strip of its own, so nothing joins one row to the next. Both steps must be
// at least 1 for the loops to end.
void C3DSurface::DrawLines(const LightSettings& light) {
    const SampleSteps steps = m_settings.steps;
    for (int g = 0; g < m_image.height; g += steps.row) {
        glBegin(GL_LINE_STRIP);
        for (int c = 0; c < m_image.width; c += steps.column) {
            if (m_settings.lighting) {
                const Vec3 normal = LineVertexNormal(m_image, c, g, steps);
                EmitVertex(c, g, &normal, light);
            } else {
                EmitVertex(c, g, nullptr, light);
            }
        }
        glEnd();
    }
}

void C3DSurface::DrawCells(const LightSettings& light, bool triangles) {
    const SampleSteps steps = m_settings.steps;
    // Rounds up to the samples in a row: width 10 and step 3 give 12 / 3 = 4, for columns 0, 3, 6
    // and 9. The index in the vertex lambda relies on this matching the loop that fills normals.
    const int columns = (m_image.width + steps.column - 1) / steps.column;
    // Stays empty when lighting is off, which the vertex lambda reads as no normal. When lit, each
    // normal is computed once and shared by the neighbouring cells.
    std::vector<Vec3> normals;
    if (m_settings.lighting)
        for (int g = 0; g < m_image.height; g += steps.row)
            for (int c = 0; c < m_image.width; c += steps.column)
                normals.push_back(triangles ? TriangleVertexNormal(m_image, c, g, steps)
                                            : QuadVertexNormal(m_image, c, g, steps));
    const auto vertex = [&](int c, int g) {
        const Vec3* normal =
            normals.empty() ? nullptr : &normals[size_t(c / steps.column + columns * (g / steps.row))];
        EmitVertex(c, g, normal, light);
    };
    // A cell is drawn only if its far corner is a pixel of the picture: with width 10 and step 3
    // the last one spans 6 to 9.
    glBegin(triangles ? GL_TRIANGLES : GL_QUADS);
    for (int g = 0; g + steps.row < m_image.height; g += steps.row)
        for (int c = 0; c + steps.column < m_image.width; c += steps.column) {
            const int c2 = c + steps.column;
            const int g2 = g + steps.row;
            if (triangles) {
                // Two triangles that share the diagonal from (c2, g) to (c, g2).
                for (const auto& [x, y] : {std::pair{c, g}, {c2, g}, {c, g2}, {c2, g}, {c, g2}, {c2, g2}})
                    vertex(x, y);
            } else {
                // The corners go round the cell, as GL_QUADS expects; row by row they would give a
                // crossed shape.
                for (const auto& [x, y] : {std::pair{c, g}, {c2, g}, {c2, g2}, {c, g2}})
                    vertex(x, y);
            }
        }
    glEnd();
}
