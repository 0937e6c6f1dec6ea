// CountResultPane.cpp - the count results pane: fetching a view's counted objects, their statistics
// per category and the rows of objects, categories or area fractions in the current length unit.
#include "count/CountResultPane.h"

#include <wx/settings.h>
#include <wx/sizer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "count/CountViewHost.h"
#include "platform/lingo/Lingo.h"
#include "platform/registry/Utf16Text.h"

namespace {

// Turns the counted objects of the attached view into list rows and reports selected object rows
// back to it. UpdateResults copies the records into objects_ and derives classStats_,
// SortDisplayRows builds ordered copies of both, and FillList writes those copies through one of
// three fill methods, so sorting has to come between fetching and filling. columnsKind_ remembers
// which row kind the columns were built for; when CurrentRowKind differs, the columns are
// switched. Widths are stored under a name made from the column count, so they must be saved
// before the columns change.
constexpr int kAreaFractionScene = 2;
constexpr double kPercent = 100.0;
// Column widths: the list's margin, the narrowest column (pixels at 96 DPI) and the smallest share
// taken from the profile.
constexpr int kWidthMargin = 16;
constexpr int kNarrowestColumn = 8;
constexpr double kSmallestShare = 0.001;

wxString Lingo(const char* key) {
    return wxString::FromUTF8(lingo_string_utf8(key));
}

// Puts the second text in parentheses after the first, for class columns that show a mean,
// deviation or percentage of one quantity.
wxString Joined(const char* first, const char* second) {
    return wxString::Format("%s (%s)", Lingo(first), Lingo(second));
}

}  // namespace

CCountResultPane* g_countResultPane = nullptr;

CCountResultPane::CCountResultPane(wxWindow* parent, bool showObjects, CountResultWidthStore widths)
    : wxPanel(parent, kPaneId), showObjects_(showObjects), widthStore_(std::move(widths)) {
    list_ = new wxListCtrl(this, kListId, wxDefaultPosition, wxDefaultSize, wxLC_REPORT);
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(BuildToolbar(), 0, wxEXPAND);
    sizer->Add(list_, 1, wxEXPAND | wxALL, 1);
    SetSizer(sizer);
    list_->Bind(wxEVT_LIST_ITEM_SELECTED, &CCountResultPane::OnItemChanged, this);
    list_->Bind(wxEVT_LIST_ITEM_DESELECTED, &CCountResultPane::OnItemChanged, this);
    list_->Bind(wxEVT_LIST_COL_CLICK, [this](wxListEvent& e) {
        const int column = e.GetColumn();
        Sort(column, column == sortColumn_ ? !ascending_ : true);
    });
    list_->Bind(wxEVT_LIST_COL_END_DRAG, [this](wxListEvent& e) {
        e.Skip();
        // The header reports the drag before the column takes its new width.
        CallAfter([this] { SaveColumnWidths(); });
    });
    list_->Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        e.Skip();
        // Size events that arrive before the frame is shown are ignored, so they neither apply
        // widths nor set widthsApplied_.
        if (wxGetTopLevelParent(this)->IsShown()) RestoreColumnWidths(false);
    });
    // columnsKind_ has no initial value of its own, so it is set here before anything compares
    // against it. With no view and no settings yet, the scene counts as 0 and showObjects_ alone
    // decides.
    columnsKind_ = CurrentRowKind();
    SetupColumns(columnsKind_);
    g_countResultPane = this;
}

CCountResultPane::~CCountResultPane() {
    // The pointer is cleared only if it still names this pane; a pane constructed later has
    // already replaced it and must stay reachable.
    if (g_countResultPane == this) g_countResultPane = nullptr;
}

void CCountResultPane::Attach(CountViewHost* view) {
    view_ = view;
    if (view_) {
        UpdateResults();
        return;
    }
    // Everything derived from the old view is dropped, the display copies included. FillList does
    // not return early without a view, so it then removes the old rows too.
    objects_.clear();
    classStats_.clear();
    displayObjects_.clear();
    displayClasses_.clear();
    total_ = 0;
    FillList();
}

CCountResultPane::RowKind CCountResultPane::CurrentRowKind() const {
    // The attached view's scene wins over the one in the settings; with neither, scene 0 leaves
    // the choice to showObjects_. The area-fraction scene overrides showObjects_ without changing
    // it, so the earlier choice is back once the scene changes.
    const int scene = view_ ? view_->CountScene() : settings_ ? settings_->scene : 0;
    if (scene == kAreaFractionScene) return RowKind::AreaFraction;
    return showObjects_ ? RowKind::Objects : RowKind::Classes;
}

void CCountResultPane::ShowObjectRows(bool objects) {
    if (objects == showObjects_) return;
    showObjects_ = objects;
    ApplyRowKind();
}

void CCountResultPane::SwitchColumns() {
    // Saving comes first because both the value name and the number of shares are read from the
    // list's present columns. After SetupColumns the old widths would be lost or filed under the
    // new kind.
    SaveColumnWidths();
    columnsKind_ = CurrentRowKind();
    SetupColumns(columnsKind_);
    // Forced, because the client width is usually the same as at the last restore and the call
    // would otherwise return without sizing the new columns.
    RestoreColumnWidths(true);
}

void CCountResultPane::ApplyRowKind() {
    SwitchColumns();
    if (!view_) return;
    // sortColumn_ and ascending_ serve whichever kind is shown, so the kind's own last sort is
    // loaded back through Sort, which also refills the list. A kind that was not sorted yet has
    // column -1, the order of the result.
    const SortState remembered = showObjects_ ? objectSort_ : classSort_;
    Sort(remembered.column, remembered.ascending);
    // Objects highlighted from object rows are let go with them.
    view_->ShowSelectedSegments({});
}

void CCountResultPane::FollowRowKind() {
    // Titles are set again even when the kind is unchanged; this leaves the widths alone, as
    // SetupColumns then adds and removes no columns.
    if (CurrentRowKind() == columnsKind_)
        SetupColumns(columnsKind_);
    else
        SwitchColumns();
}

std::string CCountResultPane::WidthValueName() const {
    // The three kinds have 3, 7 and 10 columns, which gives CountResult3, CountResult7 and
    // CountResult10. Two kinds with the same number of columns would overwrite each other's
    // widths.
    return "CountResult" + std::to_string(list_->GetColumnCount());
}

void CCountResultPane::ForgetStores() {
    // Saving and restoring both test for an empty function before calling it, so the pane keeps
    // working and a later restore uses equal shares.
    widthStore_ = {};
    rowKindStore_ = nullptr;
    settingsWriter_ = nullptr;
}

void CCountResultPane::SaveColumnWidths() {
    // Until a restore has run, the columns have the control's default widths, and saving those
    // would overwrite the user's stored ones.
    if (!widthsApplied_ || !widthStore_.write) return;
    const int width = list_->GetClientSize().x;
    if (width <= FromDIP(kWidthMargin)) return;
    std::vector<uint8_t> value;
    for (int c = 0; c < list_->GetColumnCount(); ++c) {
        // Each share is a fraction of the client width and is stored as the raw bytes of a double,
        // in column order: three columns make 24 bytes. RestoreColumnWidths checks exactly this
        // size before it reads.
        const double share = double(list_->GetColumnWidth(c)) / width;
        uint8_t bytes[sizeof share];
        std::memcpy(bytes, &share, sizeof share);
        value.insert(value.end(), bytes, bytes + sizeof share);
    }
    widthStore_.write(WidthValueName(), std::move(value));
}

void CCountResultPane::RestoreColumnWidths(bool force) {
    const int width = list_->GetClientSize().x;
    if (!force && width == lastClientWidth_) return;
    // Room for a vertical scroll bar is set aside whether or not one is showing. If nothing is
    // left, the method returns without marking the widths as applied, so a later size event tries
    // again.
    const int available = width - FromDIP(kWidthMargin) - wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y, this);
    if (available <= 0) return;
    const int columns = list_->GetColumnCount();
    std::optional<std::vector<uint8_t>> stored;
    if (widthStore_.read) stored = widthStore_.read(WidthValueName());
    // A value of another size counts as none: every column the same share.
    if (stored && stored->size() != size_t(columns) * sizeof(double)) stored.reset();
    for (int c = 0; c < columns; ++c) {
        double share = 1.0 / columns;
        if (stored) {
            double kept = 0;
            std::memcpy(&kept, stored->data() + size_t(c) * sizeof kept, sizeof kept);
            // The bytes come from outside the program's control, so a share that is NaN, infinite
            // or below the minimum is replaced by the equal share. With three columns and 600
            // pixels available, that is 200 pixels.
            if (std::isfinite(kept) && kept >= kSmallestShare) share = kept;
        }
        list_->SetColumnWidth(c, std::max(int(std::lround(share * available)), FromDIP(kNarrowestColumn)));
    }
    lastClientWidth_ = width;
    widthsApplied_ = true;
}

void CCountResultPane::SetupColumns(RowKind kind) {
    std::vector<wxString> titles;
    switch (kind) {
        case RowKind::AreaFraction:
            titles = {Lingo("ids_cate"), Lingo("ids_sheet4"), Lingo("ids_perct")};
            break;
        case RowKind::Objects:
            titles = {Lingo("ids_index"),        Lingo("ids_cate"),   Lingo("ids_sheet2"),
                      Lingo("ids_perimeter"),    Lingo("ids_sheet4"), Lingo("ids_perct"),
                      Lingo("ids_meanintensity")};
            break;
        case RowKind::Classes:
            titles = {Lingo("ids_cate"),
                      Lingo("ids_count"),
                      Joined("ids_count", "ids_perct"),
                      Joined("ids_intensity", "ids_mean"),
                      Joined("ids_intensity", "ids_sstd"),
                      Joined("ids_sheet4", "ids_mean"),
                      Joined("ids_sheet4", "ids_sstd"),
                      Joined("ids_sheet4", "ids_perct"),
                      Joined("ids_perimeter", "ids_mean"),
                      Joined("ids_perimeter", "ids_sstd")};
            break;
    }
    // Columns are added or removed at the end instead of rebuilding them all, so a refill with the
    // same kind does not touch their widths.
    while (list_->GetColumnCount() < int(titles.size()))
        list_->AppendColumn(wxString());
    while (list_->GetColumnCount() > int(titles.size()))
        list_->DeleteColumn(list_->GetColumnCount() - 1);
    for (size_t i = 0; i < titles.size(); ++i) {
        wxListItem column;
        // The mask limits the change to the title; width and alignment of the column stay as they
        // are.
        column.SetMask(wxLIST_MASK_TEXT);
        column.SetText(titles[i]);
        list_->SetColumn(int(i), column);
    }
}

void CCountResultPane::UpdateResults() {
    if (!view_) return;
    objects_.clear();
    total_ = 0;
    // The library hands over a buffer that this method must free. The records are copied into
    // objects_ first, and freeing a null pointer is harmless, so the one call covers a failed or
    // empty result as well.
    CountObjectRecord* records = nullptr;
    const int32_t n = pwx_segm_result(view_->CountRun(), &total_, &records);
    if (n > 0 && records) objects_.assign(records, records + n);
    std::free(records);
    classStats_ = ComputeClassStats(objects_, view_->CountCategories().size());
    SortDisplayRows();
    FillList();
}

void CCountResultPane::Sort(int column, bool ascending) {
    sortColumn_ = column;
    ascending_ = ascending;
    (showObjects_ ? objectSort_ : classSort_) = {column, ascending};
    list_->ShowSortIndicator(column < 0 ? -1 : column, ascending);
    SortDisplayRows();
    FillList();
}

void CCountResultPane::SortDisplayRows() {
    // Sorting works on fresh copies, so the order of the result is still available in objects_ for
    // columns that do not sort. Equal keys may come out in any order, as std::sort is not stable.
    displayObjects_ = objects_;
    displayClasses_ = classStats_;
    const RowKind kind = CurrentRowKind();
    const auto byObject = [this](auto key) {
        std::sort(displayObjects_.begin(), displayObjects_.end(),
                  [&](const CountObjectRecord& a, const CountObjectRecord& b) { return key(a) < key(b); });
    };
    if (kind == RowKind::AreaFraction) {
        // Area and percentage, columns 1 and 2, share one key because every percentage is the area
        // divided by the same total. Column 0 keeps the order of the result.
        if (sortColumn_ > 0) byObject([](const CountObjectRecord& o) { return o.area; });
    } else if (kind == RowKind::Objects) {
        switch (sortColumn_) {
            case 2:
                // Centres are compared by x first, and y decides only between equal x.
                byObject([](const CountObjectRecord& o) { return std::pair(o.x, o.y); });
                break;
            case 3:
                byObject([](const CountObjectRecord& o) { return o.perimeter; });
                break;
            // Area and its percentage of the total rank the objects alike, so both columns sort by
            // area.
            case 4:
            case 5:
                byObject([](const CountObjectRecord& o) { return o.area; });
                break;
            case 6:
                byObject([](const CountObjectRecord& o) { return o.meanIntensity; });
                break;
            default:
                // Columns 0 and 1 keep the order of the result.
                break;
        }
    } else if (sortColumn_ > 0) {
        const auto key = [this](const CountClassStats& s) -> double {
            switch (sortColumn_) {
                case 1:
                case 2:
                    return s.count;
                case 3:
                    return s.intensityMean;
                case 4:
                    return s.intensityDev;
                case 5:
                    return s.areaMean;
                case 6:
                    return s.areaDev;
                case 7:
                    // Column 7 shows the category's share of the total area. Count times mean area
                    // gives back the summed area, which ranks the same: 4 objects of mean 25 make
                    // 100.
                    return s.count * s.areaMean;
                case 8:
                    return s.perimeterMean;
                default:
                    return s.perimeterDev;
            }
        };
        std::sort(displayClasses_.begin(), displayClasses_.end(),
                  [&](const CountClassStats& a, const CountClassStats& b) { return key(a) < key(b); });
    }
}

std::string CCountResultPane::CategoryName(int32_t cls) const {
    if (!view_) return {};
    const auto& categories = view_->CountCategories();
    // A category outside the view's list gives an empty name, so the object's row is still shown.
    if (cls < 0 || size_t(cls) >= categories.size()) return {};
    return registry::Utf16ToUtf8(categories[size_t(cls)].name);
}

long CCountResultPane::AddRow(long itemData) {
    // The new row goes to the end and its index is returned, since the fill methods need it to set
    // the other cells.
    const long row = list_->InsertItem(list_->GetItemCount(), wxString());
    list_->SetItemData(row, itemData);
    return row;
}

void CCountResultPane::SetCell(long row, int column, const std::string& text) {
    list_->SetItem(row, column, wxString::FromUTF8(text));
}

void CCountResultPane::FillList() {
    // With a view but no objects and no rows there is nothing to redraw. Without a view the method
    // goes on, so that the columns can still follow the scene in the settings.
    if (view_ && objects_.empty() && list_->GetItemCount() == 0) return;
    // Deleting rows can send deselection events; the flag keeps OnItemChanged from reporting those
    // half-built selections to the view.
    filling_ = true;
    list_->Freeze();
    list_->DeleteAllItems();
    FollowRowKind();
    const RowKind kind = columnsKind_;
    if (view_ && !objects_.empty()) {
        const double c = view_->CountUnitsPerPixel();
        const int decimals = view_->CountDecimals();
        if (kind == RowKind::AreaFraction)
            FillAreaFraction(c, decimals);
        else if (kind == RowKind::Objects)
            FillObjects(c, decimals);
        else
            FillClasses(c, decimals);
    }
    list_->Thaw();
    list_->Refresh();
    filling_ = false;
    // The rebuilt object rows have no selection, so the view is told to drop its highlight once,
    // after the list is complete.
    if (view_ && kind == RowKind::Objects) view_->ShowSelectedSegments({});
}

void CCountResultPane::FillAreaFraction(double c, int decimals) {
    // Shares are taken from a rounded 100, so the printed percentages and the last row add up
    // exactly. With one decimal, a share of 33.333 prints 33.3 and leaves 66.7.
    DecimalRemainder rest(kPercent, decimals);
    double sum = 0;
    for (size_t i = 0; i < displayObjects_.size(); ++i) {
        // The display copy is ascending; descending order reads it from the back. For columns that
        // do not sort, this reverses the order of the result.
        const CountObjectRecord& o = displayObjects_[ascending_ ? i : displayObjects_.size() - 1 - i];
        const long row = AddRow(o.index);
        SetCell(row, 0, CategoryName(o.cls));
        SetCell(row, 1, FormatCountValue(o.area * c * c, decimals));
        // Without a counting region there is no share to give.
        if (total_ > 0) SetCell(row, 2, rest.Take(o.area * kPercent / total_));
        sum += o.area;
    }
    const long row = AddRow(long(objects_.size()) + 1);
    SetCell(row, 0, lingo_string_utf8("ids_oth"));
    // The covered area is held between 0 and total_, so the area in the last row cannot become
    // negative when the objects add up to more than the region.
    const double covered = sum < 0 ? 0 : std::min(total_, sum);
    SetCell(row, 1, FormatCountValue((total_ - covered) * c * c, decimals));
    if (total_ > 0) SetCell(row, 2, rest.Remainder());
}

void CCountResultPane::FillObjects(double c, int decimals) {
    double perimeterSum = 0, areaSum = 0, intensitySum = 0, pixelAreaSum = 0;
    constexpr int kShareColumn = 5;
    constexpr int kIntensityColumn = 6;
    for (size_t i = 0; i < displayObjects_.size(); ++i) {
        const CountObjectRecord& o = displayObjects_[ascending_ ? i : displayObjects_.size() - 1 - i];
        const long row = AddRow(o.index);
        SetCell(row, 0, std::to_string(o.index));
        SetCell(row, 1, CategoryName(o.cls));
        // Lengths and positions are scaled by c, areas by c * c; the mean intensity has no length
        // unit and is left unscaled.
        SetCell(row, 2, FormatCountPair(o.x * c, o.y * c, decimals));
        SetCell(row, 3, FormatCountValue(o.perimeter * c, decimals));
        SetCell(row, 4, FormatCountValue(o.area * c * c, decimals));
        // A region without area has no shares: their cells stay empty.
        if (total_ > 0) SetCell(row, kShareColumn, FormatCountValue(o.area * kPercent / total_, decimals));
        SetCell(row, kIntensityColumn, FormatCountValue(o.meanIntensity, decimals));
        perimeterSum += o.perimeter * c;
        areaSum += o.area * c * c;
        intensitySum += o.meanIntensity;
        // The percentages need the area in pixels, because total_ is not scaled by c; areaSum is
        // already in the current unit.
        pixelAreaSum += o.area;
    }
    const size_t n = objects_.size();
    // With a single object the total and average rows would just repeat it.
    if (n < 2) return;
    const long total = AddRow(kTotalRow);
    SetCell(total, 0, lingo_string_utf8("ids_total"));
    SetCell(total, 3, FormatCountValue(perimeterSum, decimals));
    SetCell(total, 4, FormatCountValue(areaSum, decimals));
    if (total_ > 0)
        SetCell(total, kShareColumn, FormatCountValue(pixelAreaSum * kPercent / total_, decimals));
    SetCell(total, kIntensityColumn, FormatCountValue(intensitySum, decimals));
    const long average = AddRow(kAverageRow);
    SetCell(average, 0, lingo_string_utf8("ids_avg"));
    SetCell(average, 3, FormatCountValue(perimeterSum / double(n), decimals));
    SetCell(average, 4, FormatCountValue(areaSum / double(n), decimals));
    // The average share is the summed share divided by the number of objects. Areas of 30 and 10
    // in a total of 200 give 20 percent in the total row and 10 percent here.
    if (total_ > 0)
        SetCell(average, kShareColumn,
                FormatCountValue(pixelAreaSum * kPercent / (double(n) * total_), decimals));
    SetCell(average, kIntensityColumn, FormatCountValue(intensitySum / double(n), decimals));
}

void CCountResultPane::FillClasses(double c, int decimals) {
    // The base of the count percentages is the sum over the categories, so objects with a category
    // outside the list are left out of it. 3 objects out of 12 counted give 25 percent.
    int64_t counted = 0;
    for (const CountClassStats& s : classStats_)
        counted += s.count;
    for (size_t i = 0; i < displayClasses_.size(); ++i) {
        const CountClassStats& s = displayClasses_[ascending_ ? i : displayClasses_.size() - 1 - i];
        const long row = AddRow(0);
        SetCell(row, 0, CategoryName(s.cls));
        SetCell(row, 1, std::to_string(s.count));
        if (counted > 0) SetCell(row, 2, FormatCountValue(s.count * kPercent / double(counted), decimals));
        // A category without objects shows its name, a count of 0 and possibly its percentage; the
        // means and deviations stay blank instead of reading as measured zeros.
        if (s.count <= 0) continue;
        SetCell(row, 3, FormatCountValue(s.intensityMean, decimals));
        SetCell(row, 4, FormatCountValue(s.intensityDev, decimals));
        SetCell(row, 5, FormatCountValue(s.areaMean * c * c, decimals));
        SetCell(row, 6, FormatCountValue(s.areaDev * c * c, decimals));
        if (total_ > 0) SetCell(row, 7, FormatCountValue(s.count * s.areaMean * kPercent / total_, decimals));
        SetCell(row, 8, FormatCountValue(s.perimeterMean * c, decimals));
        SetCell(row, 9, FormatCountValue(s.perimeterDev * c, decimals));
    }
}

void CCountResultPane::OnItemChanged(wxListEvent& event) {
    event.Skip();
    if (filling_ || !view_ || CurrentRowKind() != RowKind::Objects) return;
    std::vector<int32_t> ids;
    for (long row = list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row >= 0;
         row = list_->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) {
        const long data = long(list_->GetItemData(row));
        // Object rows carry the object's index as item data, while the total and average rows
        // carry negative values and are skipped here. Selecting only those two sends an empty
        // list, which clears the highlight.
        if (data >= 0) ids.push_back(int32_t(data));
    }
    view_->ShowSelectedSegments(ids);
}
