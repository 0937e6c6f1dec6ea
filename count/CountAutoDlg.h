// CountAutoDlg.h - the automatic counting dialog: the list of categories of one image view, adding,
// editing and deleting them, and the recount of the whole image after every change.
#pragma once

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/menu.h>

#include <array>
#include <memory>

#include "count/CountCategory.h"
#include "count/CountPresetBlob.h"

class CountViewHost;
class CCountAutoListCtrl;
class CCountOtsuDlg;
class CCountColorCubeDlg;
class CCountHistogramDlg;

class CCountAutoDlg : public wxDialog {
  public:
    static constexpr int kListId = 1136;
    static constexpr int kAddId = 1092;
    static constexpr int kDeleteId = 1101;
    static constexpr int kEditId = 1131;
    static constexpr int kOptionsId = 1063;
    static constexpr int kPresetId = 1542;

    // Modeless, over the view; it edits the view's categories in place.
    CCountAutoDlg(wxWindow* parent, CountViewHost* view);
    ~CCountAutoDlg() override;

    // The Add button's menu: one command per method.
    static std::unique_ptr<wxMenu> BuildAddMenu();

    CountViewHost* View() const { return view_; }
    // The view ends its counting run and is closing the dialog: nothing reaches it any more.
    void ForgetView();
    CCountAutoListCtrl* List() const { return list_; }
    CCountOtsuDlg* OtsuDialog() const { return otsuDlg_; }
    CCountColorCubeDlg* ColorCubeDialog() const { return colorCubeDlg_; }
    CCountHistogramDlg* HistogramDialog() const { return histogramDlg_; }
    bool HasMethodDialog() const { return otsuDlg_ || colorCubeDlg_ || histogramDlg_; }

    // Asks for a recount once the current event is done; every request gives one recount.
    void PostRecount();
    // Segments the whole image with every category, then labels and results follow.
    void Recount();
    // The add commands (one per method).
    void Add(int command);
    void EditSelected();
    void DeleteSelected();
    // The counting options of the selected category, changed in a modal dialog, then a recount.
    void EditSelectedOptions();
    // Called by the Otsu and watershed page after its window is gone.
    void ApplyOtsuResult(bool accepted);
    void ApplyColorCubeResult(bool accepted);
    void ApplyHistogramResult(bool accepted);
    // The values under the cursor (first negative: none) for the open colour-cube or histogram page.
    void ShowPixelColor(int32_t red, int32_t green, int32_t blue);
    // The row selected, -1 none.
    int SelectedRow() const;
    void SelectionChanged();
    // The Preset button's menu: Save, Management and the stored presets made on images of this depth.
    std::unique_ptr<wxMenu> BuildPresetMenu();

  private:
    void OnAddButton(wxCommandEvent&);
    void OpenOtsuDlg(int method, int index, const std::u16string& name, uint32_t colour,
                     const CountOptions& options);
    void ShowMethodDialog(wxDialog* dialog);
    void OpenHistogramDlg(bool rgb, int index, const std::array<uint16_t, 3>& low,
                          const std::array<uint16_t, 3>& high, const std::u16string& name, uint32_t colour,
                          const CountOptions& options);
    // Adds or replaces the category of a method page's result, then recounts.
    void StoreCategory(int index, CountAutoCategory category);
    // Both method pages are let go without their results.
    void ForgetMethodPages();
    // The overlay of the categories as last counted, after a method page was left without OK.
    void RestoreLastResult();
    void OnPresetButton();
    void SavePreset();
    void ManagePresets();
    // The stored presets, read afresh.
    std::vector<CountAutoSave> StoredPresets() const;
    void StorePresets(const std::vector<CountAutoSave>& presets);

    CountViewHost* view_;
    CCountAutoListCtrl* list_;
    wxButton* delete_;
    wxButton* edit_;
    wxButton* options_;
    CCountOtsuDlg* otsuDlg_ = nullptr;
    CCountColorCubeDlg* colorCubeDlg_ = nullptr;
    CCountHistogramDlg* histogramDlg_ = nullptr;
    bool viewGone_ = false;
};
