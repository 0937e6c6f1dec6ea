// HdrDlg.h - the dialog that chooses the exposures of an HDR merge among the open images.
#pragma once

#include <wx/dialog.h>

#include <vector>

#include "imaging/multi/stitch/ImagePicker.h"

// OK is enabled with two or more images selected; all of them have the size of the first.
class CHdrDlg : public wxDialog {
  public:
    CHdrDlg(wxWindow* parent, std::vector<ImageListItem> available);
    ImagePicker& picker() { return *picker_; }

  private:
    ImagePicker* picker_ = nullptr;
};
