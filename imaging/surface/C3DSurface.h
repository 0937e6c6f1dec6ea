// C3DSurface.h - the OpenGL window that draws a 24-bit picture as a relief of its luminance.
#pragma once

#include <wx/glcanvas.h>

#include <map>
#include <memory>

#include "imaging/surface/SurfaceMath.h"
#include "imaging/surface/SurfaceSettings.h"

// The surface plot: every sampled pixel of the picture a vertex whose height is its luminance, drawn as
// line strips, quadrilaterals or triangles in the picture's colours (lit or not) or in five bands,
// turned, tilted, panned and zoomed as its settings say, with optional axes. It borrows the picture,
// which must outlive it, and never changes it.
class C3DSurface : public wxGLCanvas {
  public:
    static constexpr int kControlId = 1679;

    C3DSurface(wxWindow* parent, const wxGLAttributes& attributes, const uint8_t* image, const wxSize& size);

    // Whether the plot got an OpenGL context to draw with.
    bool HasContext() const { return m_context != nullptr; }
    // The defaults again, the initial angles added once more at the next paint.
    void ResetView();

    SurfaceSettings& Settings() { return m_settings; }
    const SurfaceSettings& Settings() const { return m_settings; }
    const SurfaceImage& Image() const { return m_image; }
    int LuminanceMaximum() const { return m_luminanceMaximum; }
    float ViewportWidth() const { return kViewportWidth; }
    // Redraws without erasing, after a change of the settings.
    void Changed() { Refresh(false); }

    // The drags the dialog runs over the plot.
    bool rotating = false;
    bool panning = false;
    wxPoint lastRotatePoint;
    wxPoint lastPanPoint;

  private:
    // The plot is drawn on a viewport this wide, centred on the window; no projection is set.
    static constexpr float kViewportWidth = 8192.0f;

    void OnPaint(wxPaintEvent& event);
    // Draws the plot into the back buffer; false when there is nothing to draw with.
    bool Render();
    void StartFirstPaint();
    void DrawMesh();
    void DrawLines(const LightSettings& light);
    void DrawCells(const LightSettings& light, bool triangles);
    void EmitVertex(int c, int g, const Vec3* normal, const LightSettings& light);
    unsigned BuildGlyphTexture(char character);
    void DrawLabel(const char* text, float x, float y, float z, float scaleX, float scaleY, Vec3 colour);
    void DrawAxes();
    void DrawAxisBand(int length, const char* letter, int step, float scaleX, float scaleY);

    SurfaceImage m_image;
    ChannelRange m_channels;
    int m_luminanceMaximum = 0;
    SurfaceSettings m_settings;
    std::unique_ptr<wxGLContext> m_context;
    bool m_firstPaintPending = true;
    bool m_glyphsBuilt = false;
    float m_viewportHeight = 0;
    std::map<char, unsigned> m_glyphTextures;
};
