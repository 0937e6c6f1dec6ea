// C3DDlg.h - the modal "3D Surface" dialog around the surface plot, with its two tab pages.
#pragma once

#include <wx/dialog.h>
#include <wx/glcanvas.h>
#include <wx/panel.h>

#include <cstdint>

class C3DDlg;

// A control of a page or of the dialog, which holds it.
template <class Control>
Control* PageControl(wxWindow* page, int id) {
    return static_cast<Control*>(page->FindWindow(id));
}
class C3DSurface;
class wxButton;
class wxCheckBox;
class wxNotebook;
class wxRadioButton;
class wxSlider;
class wxStaticText;

// The rendering page: mode, true colour, filled polygons and the sample steps.
class CRenderModeDlg : public wxPanel {
  public:
    enum Id {
        kLine = 1649,
        kQuads = 1650,
        kTriangle = 1651,
        kPolygon = 1652,
        kVertical = 1653,
        kHorizontal = 1654,
        kHorizontalValue = 1657,
        kVerticalValue = 1658,
        kTrueColor = 1659
    };

    CRenderModeDlg(wxWindow* parent, C3DDlg& owner, C3DSurface& surface);
    // The controls from the plot's settings.
    void InitControls();
    void SetTrueColor(bool on);

  private:
    void OnTrueColor();
    void OnLine();
    void OnQuadsOrTriangle(int mode);
    void OnHScroll(wxSlider* slider);

    C3DDlg& m_owner;
    C3DSurface& m_surface;
};

// The lighting page: light on or off, its strength and where it stands.
class CLightingDlg : public wxPanel {
  public:
    enum Id {
        kEnableLight = 1660,
        kAmbient = 1662,
        kSpecular = 1664,
        kShininess = 1666,
        kShininessValue = 1667,
        kSpecularValue = 1668,
        kAmbientValue = 1669,
        kLightX = 1671,
        kLightXValue = 1672,
        kLightY = 1674,
        kLightYValue = 1675,
        kLightZ = 1677,
        kLightZValue = 1678
    };

    CLightingDlg(wxWindow* parent, C3DDlg& owner, C3DSurface& surface);
    void InitControls();
    void OnEnableLight();
    // The stored "EnableLight" ticked or not, and the plot lit accordingly.
    void ApplyStoredLight();
    // Light off and the box greyed, as when true colour goes off; lit again only by the user.
    void AllowLight(bool allowed);

  private:
    void EnableTrackbars(bool on);
    void OnHScroll(wxSlider* slider);

    C3DDlg& m_owner;
    C3DSurface& m_surface;
};

// Shows a 24-bit picture as a surface plot that the mouse turns, tilts, pans and zooms; the picture is
// borrowed for the dialog's life and never changed. Only "Axis" and "EnableLight" outlive a run.
class C3DDlg : public wxDialog {
  public:
    enum Id {
        kExpand = 1680,
        kReset = 1681,
        kShown = 1682,
        kZValue = 1683,
        kZSlider = 1684,
        kXValue = 1685,
        kXSlider = 1686,
        kTabs = 1687
    };

    // The pixel format the plot asks for.
    static wxGLAttributes PlotAttributes();

    C3DDlg(wxWindow* parent, const uint8_t* image, const wxGLAttributes& attributes = PlotAttributes());
    // Runs the dialog; without an OpenGL context it tells the user once and shows nothing.
    int ShowModal() override;

    C3DSurface* Surface() const { return m_surface; }
    CRenderModeDlg* RenderPage() const { return m_renderPage; }
    CLightingDlg* LightingPage() const { return m_lightingPage; }
    bool IsPointInPlot(const wxPoint& point) const;

  private:
    void BuildControls();
    void InitAxisControls();
    void OnExpand();
    void OnReset();
    void OnAxisShown();
    void OnHScroll(wxSlider* slider);
    void OnButton(wxMouseEvent& event, bool down, bool left);
    void OnMouseMove(const wxPoint& point);
    void OnMouseWheel(int delta);
    void ShowAngles();
    wxPoint DialogPoint(wxWindow* from, const wxPoint& point) const;
    void BindMouse(wxWindow* window);

    C3DSurface* m_surface = nullptr;
    wxSlider* m_xSlider = nullptr;
    wxSlider* m_zSlider = nullptr;
    wxStaticText* m_xValue = nullptr;
    wxStaticText* m_zValue = nullptr;
    wxCheckBox* m_shown = nullptr;
    wxButton* m_expandButton = nullptr;
    wxNotebook* m_tabs = nullptr;
    CRenderModeDlg* m_renderPage = nullptr;
    CLightingDlg* m_lightingPage = nullptr;
    wxPoint m_lastMousePoint{-1, -1};
    bool m_expanded = false;
    wxSize m_fullSize;
    int m_collapsedWidth = 0;
};
