// CountManualDlg.h - the manual counting dialog: categories with their counts and shares, marks
// placed and erased by clicks on the image view, the marks drawn over the image, the counts exported.
#pragma once

#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/tglbtn.h>

#include <memory>
#include <vector>

#include "count/CountManual.h"
#include "count/CountManualListCtrl.h"
#include "count/ManualCountHost.h"
#include "count/ManualPresetContainer.h"

class wxDC;

class CCountManualDlg : public wxDialog {
  public:
    static constexpr int kListId = 1136;
    static constexpr int kAddId = 1092;
    static constexpr int kDeleteId = 1101;
    static constexpr int kResetId = 1120;
    static constexpr int kPresetId = 1131;
    static constexpr int kEraseId = 1063;
    static constexpr int kExportId = 1097;
    static constexpr int kShowSequenceId = 1059;

    // Takes the view's categories over; the view keeps an empty list until the dialog lets it go.
    explicit CCountManualDlg(ManualCountHost* host);
    ~CCountManualDlg() override;

    // Moves to another view: the first gets its categories and marks back, the dialog takes the
    // new view's (or, when it has none, the last definitions).
    void AttachView(ManualCountHost* host);
    ManualCountHost* Host() const { return host_; }
    // The dialog made last while it exists: there is one at a time, on a still view or the live one.
    static CCountManualDlg* Open();

    const std::vector<CountManualCategory>& Categories() const { return categories_; }
    int Current() const { return current_; }
    bool EraseMode() const { return erase_; }
    bool ShowSequence() const { return showSequence_; }
    CCountManualListCtrl* List() const { return list_; }
    const std::vector<CountManualPreset>& Presets() const { return presets_; }

    // The category `index` becomes the current one (ending erasing), or none with -1.
    void SetCurrent(int index);
    // A new name or colour of a category; false when it is empty or unchanged.
    bool RenameCategory(size_t index, const std::u16string& name);
    bool RecolourCategory(size_t index, uint32_t colour);

    // A click of the view: a mark of the current category at an image point inside the image.
    void AddMark(ManualMark at);
    // An erase click at a view point; `display` gives a mark's view point.
    void EraseAt(int32_t x, int32_t y, int dpi,
                 const std::function<void(const ManualMark&, int32_t*, int32_t*)>& display);
    // The marks at zoom num/den with (originX, originY) as the image's top-left corner; sizes grow by
    // `percent` and by `dpi` over 96, numbers in `weight`.
    void DrawMarkers(wxDC& dc, int originX, int originY, int num, int den, int weight, int percent,
                     int dpi) const;

    static std::unique_ptr<wxMenu> BuildExportMenu();
    // Save (greyed without categories), Management and every stored preset.
    std::unique_ptr<wxMenu> BuildPresetMenu() const;

  private:
    // Takes the host's categories, or the last definitions when it has none.
    void TakeCategories();
    // Gives the categories and marks back to the host and keeps their definitions.
    void LetViewGo();
    void FillCategoryList();
    void UpdateButtons();
    void SetErase(bool on);
    void OnAdd();
    void OnDelete();
    void OnReset();
    void OnExportButton();
    void OnPresetButton();
    void SavePreset();
    void LoadPreset(size_t index);
    void ManagePresets();
    // The stored presets in place of the list's, when there are any stored.
    void LoadStoredPresets();
    void StorePresets(const std::vector<CountManualPreset>& presets);

    ManualCountHost* host_;
    std::vector<CountManualCategory> categories_;
    std::vector<CountManualPreset> presets_;
    int current_ = -1;
    bool erase_ = false;
    bool showSequence_ = false;
    CCountManualListCtrl* list_;
    wxToggleButton* eraseButton_;
};
