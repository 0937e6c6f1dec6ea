// CompareDlg.h - the choice of the images to compare with a view's image.
#pragma once

#include <wx/checklst.h>
#include <wx/dialog.h>

#include <string>
#include <vector>

// Lists the candidate images by file name; OK is enabled with one or three checked, so that the
// comparison always has two or four images. A single candidate starts checked.
class CCompareDlg : public wxDialog {
  public:
    CCompareDlg(wxWindow* parent, const std::string& ownPath, const std::vector<std::string>& candidatePaths);

    wxCheckListBox* List() const { return list_; }
    wxButton* OkButton() const { return ok_; }
    // The checked candidates (indices into the list given), in list order.
    std::vector<int> Chosen() const;

  private:
    void UpdateOk();

    wxCheckListBox* list_;
    wxButton* ok_;
    std::vector<int> rows_;
};

// The last element of a path.
std::string CompareFileName(const std::string& path);
