// RotateScaleDlgs.h - the free-angle rotation dialog and the image size dialog, with the stored
// rotation quality and scale method.
#pragma once

#include <wx/dialog.h>

class wxButton;
class wxCheckBox;
class wxChoice;
class wxRadioButton;
class wxTextCtrl;

// Rotate\Quality (0 bilinear, 1 bicubic) and ImageScale\Method (0 automatic ... 4 Lanczos) of the
// image-operation settings key; missing, malformed or negative values give 0.
int ReadRotateQuality();
int ReadScaleMethod();

class CRotateDlg : public wxDialog {
  public:
    explicit CRotateDlg(wxWindow* parent, int quality);
    void OnOK(wxCommandEvent& event);
    bool IsOkEnabled() const;

    int m_direction = 1;  // 1 clockwise, -1 counter-clockwise
    int m_quality = 0;
    float m_angle = 0;

  private:
    wxButton* m_ok = nullptr;
    wxTextCtrl* m_angleEdit = nullptr;
};

class CScaleDlg : public wxDialog {
  public:
    CScaleDlg(wxWindow* parent, int width, int height, int method);
    void OnOK(wxCommandEvent& event);
    bool IsOkEnabled() const;
    wxTextCtrl* WidthEdit() const { return m_widthEdit; }
    wxTextCtrl* HeightEdit() const { return m_heightEdit; }
    wxCheckBox* Constrain() const { return m_constrainBox; }

    int m_width, m_height, m_initialWidth, m_initialHeight;
    int m_method;
    int m_constrain = 1;
    double m_ratio;

  private:
    void OnWidthChanged();
    void OnHeightChanged();
    void OnConstrainClicked();
    void OnReset();
    void UpdateOk();
    void WriteEdit(wxTextCtrl* edit, int value);

    bool m_initialised = false;
    bool m_updating = false;
    wxButton* m_ok = nullptr;
    wxTextCtrl* m_widthEdit = nullptr;
    wxTextCtrl* m_heightEdit = nullptr;
    wxCheckBox* m_constrainBox = nullptr;
    wxChoice* m_methodChoice = nullptr;
};
