// AdjustDialogs.h - the four adjustment dialogs that preview their operation on the view's own
// image while a slider moves: brightness/contrast, colour, gamma, highlight/midtone/shadow.
#pragma once

#include <wx/dialog.h>

#include <vector>

#include "imaging/ops/ImageDialogHost.h"

class wxButton;
class wxRadioButton;
class wxSlider;
class wxStaticText;

// One slider of an adjustment dialog with its value text.
struct AdjustSlider {
    int id;
    int valueTextId;
    wxSlider* slider = nullptr;
    wxStaticText* valueText = nullptr;
    int value = 0;
};

// The preview protocol shared by the four dialogs: a slider released (not dragged) restores the
// untouched image, applies the operation with all current values and refreshes; OK applies once
// more, Cancel restores.
class AdjustPreviewDlg : public wxDialog {
  public:
    AdjustPreviewDlg(wxWindow* parent, int templateId, const wxString& caption, ImageDialogHost host);

    // What a slider change does once the thumb is let go; public so that the keyboard, page clicks
    // and tests reach the same road.
    void OnSliderChanged(int sliderId);
    void OnOK(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    bool IsOkEnabled() const;
    wxSlider* Slider(int id) const;

  protected:
    // Applies the operation with the current values; false when nothing was applied (no refresh).
    virtual bool ApplyAdjustment(uint8_t* image) = 0;
    virtual wxString ValueText(const AdjustSlider& slider) const;
    AdjustSlider* Find(int id);
    void AddSlider(wxSizer* sizer, const wxString& label, int id, int valueTextId, int low, int high,
                   int tick, int value, wxStaticText** labelOut = nullptr);
    void FinishLayout(wxSizer* content, const char* lingoKey);
    void RestoreImage();
    bool ApplyToView();

    ImageDialogHost m_host;
    std::vector<AdjustSlider> m_sliders;
    wxButton* m_ok = nullptr;

  private:
    void OnScroll(wxScrollEvent& event);
};

class CAdjustBCDlg : public AdjustPreviewDlg {
  public:
    CAdjustBCDlg(wxWindow* parent, ImageDialogHost host);
    int Brightness() const { return m_sliders[0].value; }
    int Contrast() const { return m_sliders[1].value; }

  protected:
    bool ApplyAdjustment(uint8_t* image) override;
};

class CAdjustGammaDlg : public AdjustPreviewDlg {
  public:
    CAdjustGammaDlg(wxWindow* parent, ImageDialogHost host);
    // Gamma x 10 (10 = 1.0).
    int GammaValue() const { return m_sliders[0].value; }

  protected:
    bool ApplyAdjustment(uint8_t* image) override;
    wxString ValueText(const AdjustSlider& slider) const override;
};

class CAdjustHmsDlg : public AdjustPreviewDlg {
  public:
    CAdjustHmsDlg(wxWindow* parent, ImageDialogHost host);

  protected:
    bool ApplyAdjustment(uint8_t* image) override;
};

class CAdjustColorDlg : public AdjustPreviewDlg {
  public:
    CAdjustColorDlg(wxWindow* parent, ImageDialogHost host);
    int Model() const { return m_model; }
    // A click on one of the model radio buttons (1146 RGB, 1026 CMYK, 1159 HSI, 1165 HLS).
    void SelectModel(int radioId);

  protected:
    bool ApplyAdjustment(uint8_t* image) override;

  private:
    int m_model = 0;
    wxStaticText* m_letters[3] = {};
};
