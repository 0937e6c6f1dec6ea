// WordTables.cpp - the table, row, column, cell and range objects over the tables of our document model.
#include "platform/office/WordTables.h"

#include "platform/office/DispatchMembers.h"
#include "platform/office/WordDocument.h"

namespace {

// Word's widest column, 22 inches, in points.
constexpr float kWidestColumnPoints = 1584;

// Word ends the text of a table cell's range with a paragraph mark and the end-of-cell mark.
constexpr const char* kCellEnd = "\r\a";

// What every object of one table holds: the document stays open, the table model is shared.
struct TableHold {
    // A `WordTable` works on pugixml nodes, which are handles into a tree they do not own. Each
    // handler below captures a copy of this hold, so an object the caller still keeps goes on
    // holding the document as well.
    DispatchPtr document;
    // One model serves all objects handed out for the table, so a row or column added through one
    // of them shows in the counts and bounds checks of the others.
    std::shared_ptr<WordTable> table;
    float textWidth = 0;  // the page's, between its margins, in points
};

// AutoFitBehavior's fit of the columns to their contents.
constexpr int32_t kAutoFitContent = 1;

// A getter answering a value.
DispatchHandler Value(std::function<Variant()> value) {
    // `value` runs at each call, not when the member is registered, so a count read after an
    // insertion is the new one.
    return [value = std::move(value)](const DispatchCall& call) {
        call.Return(value());
        return HRESULT(0);
    };
}

// Keeps the cell's position, not its node: each access looks the cell up again by row and column,
// both from 1.
class CellRangeObject : public MemberDispatch {
  public:
    CellRangeObject(TableHold hold, int row, int column) {
        Member("Text", DISPATCH_PROPERTYGET | DISPATCH_PROPERTYPUT,
               [hold, row, column](const DispatchCall& call) {
                   // `kind` is a set of flags, so it is tested by bit. A put leaves inside this
                   // branch; what follows is the getter.
                   if (call.kind & DISPATCH_PROPERTYPUT) {
                       // Only a string is taken: a number is refused rather than turned into text.
                       if (!std::holds_alternative<std::string>(*call.PutValue())) return DISP_E_TYPEMISMATCH;
                       return hold.table->SetCellText(row, column, VariantText(*call.PutValue()))
                                  ? HRESULT(0)
                                  : DISP_E_BADINDEX;
                   }
                   const std::optional<std::string> text = hold.table->CellText(row, column);
                   if (!text) return DISP_E_BADINDEX;
                   // A cell holding "Total" answers seven characters, "Total" and the two end
                   // marks. An empty cell answers just the marks, which sets it apart from a
                   // missing one, an error above.
                   call.Return(*text + kCellEnd);
                   return HRESULT(0);
               });
        Member("Duplicate", DISPATCH_PROPERTYGET, [hold, row, column](const DispatchCall& call) {
            call.Return(DispatchPtr(std::make_shared<CellRangeObject>(hold, row, column)));
            return HRESULT(0);
        });
    }
};

class ColumnObject : public MemberDispatch {
  public:
    ColumnObject(TableHold hold, int column) {
        Member("Width", DISPATCH_PROPERTYPUT, [hold, column](const DispatchCall& call) {
            const float width = VariantFloat(*call.PutValue());
            // Written as a negated range so that NaN, which fails both comparisons, is refused
            // too. 0 and 1584 themselves pass.
            if (!(width >= 0 && width <= kWidestColumnPoints)) return DISP_E_TYPEMISMATCH;
            hold.table->SetColumnWidth(column, width);
            return HRESULT(0);
        });
    }
};

class CellObject : public MemberDispatch {
  public:
    CellObject(TableHold hold, int row, int column) {
        Member("Range", DISPATCH_PROPERTYGET, [hold, row, column](const DispatchCall& call) {
            call.Return(DispatchPtr(std::make_shared<CellRangeObject>(hold, row, column)));
            return HRESULT(0);
        });
        // The object answered stands for the whole grid column: a width set through it reaches
        // every cell of the column, not just this one.
        Member("Column", DISPATCH_PROPERTYGET, [hold, column](const DispatchCall& call) {
            call.Return(DispatchPtr(std::make_shared<ColumnObject>(hold, column)));
            return HRESULT(0);
        });
        Member("Width", DISPATCH_PROPERTYGET,
               Value([hold, row, column] { return Variant(hold.table->CellWidth(row, column)); }));
    }
};

// A row of a table; it stays the same row when rows are inserted before it.
class RowObject : public MemberDispatch {
  public:
    // Registers no members: the object only carries its number from `Item` to the `Add` of the
    // rows, which takes it as the place to insert at.
    explicit RowObject(int row) : row(row) {}
    int row;
};

class RowsObject : public MemberDispatch {
  public:
    explicit RowsObject(TableHold hold) {
        Member("Count", DISPATCH_PROPERTYGET,
               Value([hold] { return Variant(int32_t(hold.table->RowCount())); }));
        Member("Item", DISPATCH_METHOD | DISPATCH_PROPERTYGET, [hold](const DispatchCall& call) {
            const Variant* index = call.Arg(0);
            if (!index) return DISP_E_BADPARAMCOUNT;
            const int32_t row = VariantInt(*index);
            // Checked against the current count, so rows added earlier can be reached at once.
            if (row < 1 || row > hold.table->RowCount()) return DISP_E_BADINDEX;
            call.Return(DispatchPtr(std::make_shared<RowObject>(row)));
            return HRESULT(0);
        });
        Member("Add", DISPATCH_METHOD, [hold](const DispatchCall& call) {
            const Variant* before = call.Arg(0);
            // A new last row is never asked for: every caller inserts before a row.
            if (!before) return DISP_E_BADPARAMCOUNT;
            auto* row = dynamic_cast<RowObject*>(VariantObject(*before).get());
            if (!row) return DISP_E_TYPEMISMATCH;
            if (!hold.table->AddRowsBefore(row->row, 1)) return DISP_E_BADINDEX;
            // With row 3 given, the new row becomes 3 and the given one moves to 4. The object
            // follows it, so a second `Add` with the same object inserts at 4, and the new rows
            // stand in the order they were added. A failed insertion returns before this and
            // leaves the number alone.
            ++row->row;
            return HRESULT(0);
        });
    }
};

class ColumnsObject : public MemberDispatch {
  public:
    explicit ColumnsObject(TableHold hold) {
        Member("Count", DISPATCH_PROPERTYGET,
               Value([hold] { return Variant(int32_t(hold.table->ColumnCount())); }));
        Member("Add", DISPATCH_METHOD, [hold](const DispatchCall& call) {
            hold.table->AddColumn();
            // The count is read after the column was added, so it is the new last column's number.
            call.Return(DispatchPtr(std::make_shared<ColumnObject>(hold, hold.table->ColumnCount())));
            return HRESULT(0);
        });
    }
};

class TableObject : public MemberDispatch {
  public:
    explicit TableObject(TableHold hold) {
        Member("Rows", DISPATCH_PROPERTYGET, [hold](const DispatchCall& call) {
            call.Return(DispatchPtr(std::make_shared<RowsObject>(hold)));
            return HRESULT(0);
        });
        Member("Columns", DISPATCH_PROPERTYGET, [hold](const DispatchCall& call) {
            call.Return(DispatchPtr(std::make_shared<ColumnsObject>(hold)));
            return HRESULT(0);
        });
        Member("AutoFitBehavior", DISPATCH_METHOD, [hold](const DispatchCall& call) {
            const Variant* behaviour = call.Arg(0);
            if (!behaviour) return DISP_E_BADPARAMCOUNT;
            // Any other behaviour is refused, not ignored, and the table stays as it was.
            if (VariantInt(*behaviour) != kAutoFitContent) return DISP_E_BADINDEX;
            hold.table->FitColumns(hold.textWidth);
            return HRESULT(0);
        });
        Member("Cell", DISPATCH_METHOD, [hold](const DispatchCall& call) {
            const Variant* row = call.Arg(0);
            const Variant* column = call.Arg(1);
            if (!row || !column) return DISP_E_BADPARAMCOUNT;
            const int32_t r = VariantInt(*row), c = VariantInt(*column);
            // These are the bounds of the grid. A row may have fewer cells than that, so the
            // cell's text handlers still check that the cell exists.
            if (r < 1 || r > hold.table->RowCount() || c < 1 || c > hold.table->ColumnCount())
                return DISP_E_BADINDEX;
            call.Return(DispatchPtr(std::make_shared<CellObject>(hold, r, c)));
            return HRESULT(0);
        });
    }
};

class TablesObject : public MemberDispatch {
  public:
    TablesObject(DispatchPtr owner, std::vector<std::shared_ptr<WordTable>> tables, float textWidth) {
        Member("Count", DISPATCH_PROPERTYGET,
               Value([count = int32_t(tables.size())] { return Variant(count); }));
        Member("Item", DISPATCH_METHOD | DISPATCH_PROPERTYGET,
               [owner, tables, textWidth](const DispatchCall& call) {
                   const Variant* index = call.Arg(0);
                   if (!index) return DISP_E_BADPARAMCOUNT;
                   const int32_t i = VariantInt(*index);
                   // The lower bound matters for 0, which would pass the size test and then wrap
                   // at `- 1`. With two tables, 1 and 2 are accepted.
                   if (i < 1 || size_t(i) > tables.size()) return DISP_E_BADINDEX;
                   call.Return(DispatchPtr(
                       std::make_shared<TableObject>(TableHold{owner, tables[size_t(i) - 1], textWidth})));
                   return HRESULT(0);
               });
    }
};

}  // namespace

// The list is copied as it stands, so the collection's count is fixed from here on, while the
// tables in it stay shared with the caller.
DispatchPtr MakeWordTables(DispatchPtr owner, const std::vector<std::shared_ptr<WordTable>>& tables,
                           float textWidth) {
    return std::make_shared<TablesObject>(std::move(owner), tables, textWidth);
}
