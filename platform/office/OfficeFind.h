// OfficeFind.h - Word's Selection with its Find and Replacement, and Excel's Cells with Replace.
#pragma once

#include <functional>

#include "platform/office/Dispatch.h"

class ExcelSheet;
class WordDocument;

// Word's Selection of the document `active` gives at the time of a call: its Find takes Text and the
// search options, its Replacement takes Text, and Execute with Replace (parameter 10) at 2 replaces
// every occurrence. Our search always matches case; the other options are taken as given.
DispatchPtr MakeWordSelection(std::function<WordDocument*()> active);

// Excel's Cells of the sheet `active` gives: Replace with What and Replacement (parameters 0 and 1)
// replaces inside every string cell; the other parameters are taken as given.
DispatchPtr MakeExcelCells(std::function<ExcelSheet*()> active);
