// CountResultPane.h - the docking pane listing count results, and the pointer to the main frame's one.
#pragma once

#include <wx/listctrl.h>
#include <wx/panel.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "count/CountExportTable.h"
#include "count/CountGlobalDlg.h"
#include "count/CountStatistics.h"
#include "platform/pixwork/PixworkSegm.h"

class CountViewHost;

// Where the pane keeps its column widths between runs: binary values by name (profile section
// "Workspace"); either may be empty, and nothing is kept.
struct CountResultWidthStore {
    std::function<std::optional<std::vector<uint8_t>>(const std::string& name)> read;
    std::function<void(const std::string& name, std::vector<uint8_t> value)> write;
};

// The count results docking pane: one row per counted object (with total and average rows), per
// category with its statistics, or per region with its share of the area in the area-fraction scene.
class CCountResultPane : public wxPanel {
  public:
    static constexpr int kPaneId = 489;
    static constexpr int kListId = 1;
    // Item values of the total and average rows.
    static constexpr long kTotalRow = -1;
    static constexpr long kAverageRow = -2;

    // showObjects: CountResult\Object, object rows (true) or class rows (false).
    CCountResultPane(wxWindow* parent, bool showObjects, CountResultWidthStore widths = {});
    ~CCountResultPane() override;

    bool showsObjects() const { return showObjects_; }
    // Keeps the row kind (CountResult\Object) whenever it is switched.
    void SetRowKindStore(std::function<void(bool objects)> store) { rowKindStore_ = std::move(store); }
    // The owner of the stores is going away (the views still to be destroyed detach later): nothing
    // is kept from now on.
    void ForgetStores();
    // Object rows (true) or class rows: the columns and rows follow, the choice is kept.
    void ShowRows(bool objects);
    wxListCtrl* List() const { return list_; }
    // The counting settings the Settings button edits (read for the scene while no view is
    // attached), and where its accepted values are kept.
    void SetCountSettings(CountGlobal* settings, CountGlobalWriter write);
    // The Settings button: the settings dialog, then columns for a new scene and a recount of the
    // attached view's open run.
    void OnCountSettings();

    // The view whose results are shown, or none; the list follows at once.
    void Attach(CountViewHost* view);
    CountViewHost* Attached() const { return view_; }
    // Fetches the attached view's objects, computes the statistics and refills the list.
    void UpdateResults();
    // Refills the list from what was fetched last (after a change of decimals or unit).
    void FillList();
    const std::vector<CountObjectRecord>& Objects() const { return objects_; }
    const std::vector<CountClassStats>& ClassStats() const { return classStats_; }
    double Total() const { return total_; }
    // A click on a column header: that column ascending, a second click on it reverses.
    void Sort(int column, bool ascending);
    int SortColumn() const { return sortColumn_; }
    bool SortAscending() const { return ascending_; }
    // Object rows (true) or class rows; each kind comes back with its own last sort and column widths.
    void ShowObjectRows(bool objects);
    // The row kind in force after a switch or a scene change: widths saved for the old columns, the
    // new columns with their stored widths, and the new kind's last sort.
    void ApplyRowKind();
    // Column widths as shares of the list's width, kept per column count.
    void SaveColumnWidths();
    // Only when forced or the list's width changed since the last time.
    void RestoreColumnWidths(bool force);
    // Whether a view is attached and the rows of the kind in force are not empty: the exports' gate.
    bool HasExportRows() const;
    // The rows the exports write, in display order.
    CountExportTable ExportTable() const;

  private:
    // The column of command buttons at the pane's left edge, and their states.
    wxSizer* BuildToolbar();
    void UpdateToolbar();
    enum class RowKind { AreaFraction, Objects, Classes };
    struct SortState {
        int column = -1;
        bool ascending = true;
    };
    RowKind CurrentRowKind() const;
    void SetupColumns(RowKind kind);
    // Columns for the row kind in force; a change of kind keeps and restores widths on the way.
    void FollowRowKind();
    // The widths of the old columns kept, the columns of the kind in force with their stored widths.
    void SwitchColumns();
    std::string WidthValueName() const;
    void FillAreaFraction(double c, int decimals);
    void FillObjects(double c, int decimals);
    void FillClasses(double c, int decimals);
    long AddRow(long itemData);
    void SetCell(long row, int column, const std::string& text);
    std::string CategoryName(int32_t cls) const;
    void OnItemChanged(wxListEvent& event);
    // The display rows in the order of the sort column (ascending; FillList walks them backwards for
    // descending).
    void SortDisplayRows();

    wxListCtrl* list_;
    bool showObjects_;
    CountViewHost* view_ = nullptr;
    double total_ = 0;
    std::vector<CountObjectRecord> objects_;
    std::vector<CountClassStats> classStats_;
    std::vector<CountObjectRecord> displayObjects_;
    std::vector<CountClassStats> displayClasses_;
    int sortColumn_ = -1;
    bool ascending_ = true;
    SortState objectSort_;
    SortState classSort_;
    bool filling_ = false;
    RowKind columnsKind_;
    CountResultWidthStore widthStore_;
    bool widthsApplied_ = false;
    int lastClientWidth_ = -1;
    std::function<void(bool)> rowKindStore_;
    CountGlobal* settings_ = nullptr;
    CountGlobalWriter settingsWriter_;
};

// The pane of the main frame while it exists; set by its constructor.
extern CCountResultPane* g_countResultPane;
