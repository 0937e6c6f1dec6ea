// KernelPage.h - the kernel page of the filter sheet and the kernel editor it opens.
#pragma once

#include <wx/dialog.h>

#include <string>
#include <vector>

#include "imaging/ops/filters/FilterSettings.h"
#include "imaging/ops/filters/FilterSheet.h"
#include "imaging/ops/filters/KernelLibraryEdit.h"

class wxListBox;
class wxRadioButton;
class wxTextCtrl;

// Kernel names as the controls show them and back (UTF-16 code units).
wxString KernelNameText(const std::u16string& name);
std::u16string KernelNameOf(const wxString& text);

// The folder of the kernel library files; set by the program before a sheet opens.
void SetKernelLibraryFolder(std::string folder);
const std::string& KernelLibraryFolder();

// Applies an entry of the user's kernel library: a convolution kernel or a structuring element
// with erosion, dilation, opening or closing. Owns both lists while the sheet is open.
class CKerPage : public CFilterPage {
  public:
    static constexpr int kConvolutionId = 1224, kMorphologicalId = 1133, kListId = 1136;
    static constexpr int kEditId = 1412, kNewId = 1413, kDeleteId = 1148;
    static constexpr int kOperationIds[] = {1197, 1207, 1206, 1029};
    static constexpr int kPassesId = 1287, kStrengthId = 1528;

    explicit CKerPage(wxWindow* parent);
    void StoreFromControls() override;
    bool ApplyFilter(uint8_t* image) override;
    const char* UndoTitleKey() const override { return "ids_pdkernel"; }
    void Activated() override;

    bool ShowsElements() const { return fields_.library == 1; }
    KernelList& ShownList() { return ShowsElements() ? elements_ : kernels_; }
    int& ShownSelection() { return ShowsElements() ? fields_.element : fields_.convolution; }
    // Puts a new entry in its sorted place of the shown list, replacing the entry at `replaced`
    // (-1: none), selects it and writes both files.
    void StoreEntry(KernelEntry entry, int replaced);
    // Writes both files; a file that cannot be written is reported.
    void SaveLibraries();
    const KernelList& Elements() const { return elements_; }
    const KernelList& Kernels() const { return kernels_; }

  private:
    void FillList();
    void ShowLibraryControls();
    void OnLibrary(int library);
    void OnEdit();
    void OnDelete();

    KernelPageSettings fields_;
    KernelList elements_;
    KernelList kernels_;
    wxRadioButton *convolution_, *morphological_;
    wxListBox* list_;
    std::vector<wxRadioButton*> operations_;
    wxSpinCtrl *passes_, *strength_;
};

// The kernel editor: a grid of numbers with a name, a size and an anchor, stored in the page's
// shown library on OK.
class CKerStructDlg : public wxDialog {
  public:
    static constexpr int kNameId = 1039, kWidthId = 1317, kHeightId = 1323, kFillId = 1236;
    static constexpr int kAnchorXId = 1243, kAnchorYId = 1246;
    static constexpr int kFirstCellId = 20000;  // the cells have no template ids of their own

    CKerStructDlg(CKerPage* page, const KernelEntry* entry);
    wxTextCtrl* Cell(int column, int row) const;
    KernelCells Cells() const;

  private:
    void BuildGrid(int width, int height, int value);
    void OnSize(bool fromSpin);
    void OnFill();
    void OnOk(wxCommandEvent&);

    CKerPage* page_;
    bool modified_ = false;
    bool building_ = false;
    wxTextCtrl* name_;
    wxSpinCtrl *width_, *height_, *anchorX_, *anchorY_;
    wxSizer* grid_ = nullptr;
    std::vector<wxTextCtrl*> cells_;
    int bias_ = 0;
};
