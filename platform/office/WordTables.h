// WordTables.h - Word's Tables of a document: tables, their rows, columns and cells, reached by member name.
#pragma once

#include <memory>
#include <vector>

#include "platform/office/Dispatch.h"

class WordTable;

// Tables: Count and Item from 1. A table: Columns (Count, Add), Rows (Count, Item, and Add with a row,
// which inserts an empty row formatted as that one before it), Cell(row, column) and
// AutoFitBehavior(1), which fits the columns to their texts within the page's `textWidth` points. A cell:
// Range, Column (Width put) and Width. A range: Text, ending in Word's end-of-cell mark, put to replace the
// cell's text, and Duplicate. `owner` is the document, held while any of these is.
DispatchPtr MakeWordTables(DispatchPtr owner, const std::vector<std::shared_ptr<WordTable>>& tables,
                           float textWidth);
