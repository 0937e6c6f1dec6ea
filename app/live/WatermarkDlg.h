// WatermarkDlg.h - the Video Watermark dialog: an image or drawing laid over the live video.
#pragma once

#include <wx/dialog.h>

#include <cstdint>
#include <string>

#include "platform/framehub/Framehub.h"

// Takes a BMP (24 or 32 bits) or a DXF/DWG drawing and a transparency and hands the watermark to the
// capture engine; an empty file name removes it. A refused file keeps the dialog open and the old
// watermark in place.
class CWatermarkDlg : public wxDialog {
  public:
    enum : int { kFileId = 1039, kBrowseId = 1040, kTransparencyId = 1041, kUpDownId = 1149 };
    CWatermarkDlg(wxWindow* parent, FramehubHandle handle, int transparency);
    int transparency;

  private:
    void OnOk(wxCommandEvent& event);
    void OnBrowse(wxCommandEvent& event);
    void TellFileError(const std::string& file);

    FramehubHandle handle_;
};

// The starting transparency from Water\Transparnet: its low byte, 99 when that is 100 or more.
int WatermarkTransparencyFromProfile(int stored);
