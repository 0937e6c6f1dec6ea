// CountExportTable.cpp - the count result pane's rows gathered for its exports: area fractions with
// the rest row, objects, or categories, in the order the list shows them.
#include "count/CountExportTable.h"

#include <algorithm>

#include "count/CountResultPane.h"
#include "count/CountViewHost.h"
#include "platform/lingo/Lingo.h"

namespace {

// Turns what the result pane currently lists into rows of text cells, in one of three layouts
// chosen by CurrentRowKind. HasExportRows comes first, and a pane with nothing to export yields a
// table without even a header. Lengths are multiplied by the units per pixel and areas by its
// square as the cells are made, whereas percentages compare pixel areas or counts directly and
// need no scale.
constexpr double kSharePercent = 100.0;

CountExportCell ExportText(std::string text) {
    return {std::move(text), false, false};
}

}  // namespace

bool CCountResultPane::HasExportRows() const {
    if (!view_) return false;
    // The area-fraction scene builds no class rows.
    if (!showObjects_) return CurrentRowKind() == RowKind::Classes && !displayClasses_.empty();
    return !displayObjects_.empty();
}

CountExportTable CCountResultPane::ExportTable() const {
    CountExportTable table;
    if (!HasExportRows()) return table;
    const RowKind kind = CurrentRowKind();
    // The object rows' index column is the list's own.
    const int first = kind == RowKind::Objects ? 1 : 0;
    for (int column = first; column < list_->GetColumnCount(); ++column) {
        wxListItem item;
        item.SetMask(wxLIST_MASK_TEXT);
        list_->GetColumn(column, item);
        table.header.push_back(item.GetText().utf8_string());
    }
    table.displayRows = kind == RowKind::Classes ? displayClasses_.size() : displayObjects_.size();
    const double c = view_->CountUnitsPerPixel();
    const int decimals = view_->CountDecimals();
    const auto value = [decimals](double v) { return ExportText(FormatCountValue(v, decimals)); };
    if (kind == RowKind::AreaFraction) {
        // One remainder object serves all rows: each share is taken from it in display order, and
        // what it has left becomes the share of the closing row, so that row must come last.
        DecimalRemainder rest(kSharePercent, decimals);
        double sum = 0;
        for (size_t i = 0; i < displayObjects_.size(); ++i) {
            // The list is walked backwards when the order is descending: with 3 entries, row 0
            // shows entry 2.
            const CountObjectRecord& o = displayObjects_[ascending_ ? i : displayObjects_.size() - 1 - i];
            table.rows.push_back(
                {ExportText(CategoryName(o.cls)), value(o.area * c * c),
                 ExportText(total_ > 0 ? rest.Take(o.area * kSharePercent / total_) : std::string())});
            sum += o.area;
        }
        // Keeps the rest between zero and the total. With a total of 1000, a sum of 300 leaves
        // 700, and a sum of 1040, above the total, leaves 0 rather than -40.
        const double covered = sum < 0 ? 0 : std::min(total_, sum);
        table.rows.push_back({ExportText(lingo_string_utf8("ids_oth")), value((total_ - covered) * c * c),
                              ExportText(total_ > 0 ? rest.Remainder() : std::string())});
        return table;
    }
    if (kind == RowKind::Objects) {
        for (size_t i = 0; i < displayObjects_.size(); ++i) {
            const CountObjectRecord& o = displayObjects_[ascending_ ? i : displayObjects_.size() - 1 - i];
            CountExportCell share = value(o.area * kSharePercent / total_);
            // Without an area to share, the field is left out.
            if (total_ <= 0) share = {{}, false, true};
            table.rows.push_back(
                {ExportText(CategoryName(o.cls)), ExportText(FormatCountPair(o.x * c, o.y * c, decimals)),
                 value(o.perimeter * c), value(o.area * c * c), share, value(o.meanIntensity)});
        }
        return table;
    }
    // Counts over classStats_, not over the displayed classes, so the percentages refer to all
    // classes held there.
    int64_t counted = 0;
    for (const CountClassStats& s : classStats_)
        counted += s.count;
    for (size_t i = 0; i < displayClasses_.size(); ++i) {
        const CountClassStats& s = displayClasses_[ascending_ ? i : displayClasses_.size() - 1 - i];
        // The count is the only cell marked as a number; the others are formatted text.
        std::vector<CountExportCell> row{ExportText(CategoryName(s.cls)),
                                         {std::to_string(s.count), true, false}};
        // 30 of 120 objects give 25; with nothing counted the cell is blank, which avoids a
        // division by zero.
        row.push_back(counted > 0 ? value(s.count * kSharePercent / double(counted))
                                  : ExportText(std::string()));
        const bool some = s.count > 0;
        // A class without objects has no mean or deviation, so those cells stay blank instead of
        // showing zero. They are still present, which keeps the columns aligned with the header.
        const auto when = [&](bool holds, double v) { return holds ? value(v) : ExportText(std::string()); };
        row.push_back(when(some, s.intensityMean));
        row.push_back(when(some, s.intensityDev));
        row.push_back(when(some, s.areaMean * c * c));
        row.push_back(when(some, s.areaDev * c * c));
        // Count times mean restores the class's summed area: 4 objects of mean 50 on a total of
        // 1000 give 20 percent.
        row.push_back(when(some && total_ > 0, s.count * s.areaMean * kSharePercent / total_));
        row.push_back(when(some, s.perimeterMean * c));
        row.push_back(when(some, s.perimeterDev * c));
        table.rows.push_back(std::move(row));
    }
    return table;
}
