// OpenPreview.h - the Open dialog's preview panel: the picture of the selected file with its size.
#pragma once

#include <wx/panel.h>

#include <string>

#include "platform/picfile/DibLayout.h"

class SettingsStore;
class wxCheckBox;
class wxFileDialog;
class wxStaticText;

// The preview area: the picture scaled to fit, or a blue cross when there is none.
class CBitmapPreview : public wxWindow {
  public:
    CBitmapPreview(wxWindow* parent, bool astronomy);

    // True when the file gave a picture, which is then shown.
    bool LoadPreview(const std::string& path);
    void FreeImage();
    bool HasImage() const { return bool(image_); }
    int ImageWidth() const { return width_; }
    int ImageHeight() const { return height_; }

  private:
    void OnPaint(wxPaintEvent& event);

    bool astronomy_;
    DibBuffer image_;
    int width_ = 0;
    int height_ = 0;
};

// The panel below the file list: "Preview" switch (kept in Settings\Preview), the preview, and the
// current file with its width and height. It follows the dialog's selection.
class COpenPreviewPanel : public wxPanel {
  public:
    COpenPreviewPanel(wxWindow* parent, wxFileDialog* dialog, SettingsStore& settings, bool astronomy);

    void OnFileNameChange(const std::string& path);
    void OnFolderChange();
    void OnPreviewToggle();

    CBitmapPreview* Preview() const { return preview_; }
    wxCheckBox* PreviewSwitch() const { return switch_; }
    std::string CurrentFileText() const;
    std::string WidthText() const;
    std::string HeightText() const;

  private:
    void ClearTexts();

    wxFileDialog* dialog_;
    SettingsStore& settings_;
    wxCheckBox* switch_;
    CBitmapPreview* preview_;
    wxStaticText* file_;
    wxStaticText* width_;
    wxStaticText* height_;
    std::string selected_;
};

// Gives a file dialog the preview panel; the store and mode are used by the one dialog shown next.
void AttachOpenPreview(wxFileDialog& dialog, SettingsStore& settings, bool astronomy);
