// OfficeApplications.h - "Word.Application" and "Excel.Application": our documents, reached by member name.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/office/Dispatch.h"

// How the applications show documents to the user: the desktop's program that opens a file, and
// the way to start it with its arguments. Whether that program then shows the file is the host's to
// watch and tell; `start` is false only when the host takes no file at all.
struct OfficeHost {
    std::string opener;
    std::function<bool(const std::vector<std::string>& argv)> start;
};

// A new application over our own .docx and .xlsx model. Word: Documents (Open, Count), Selection
// (Find on the document opened last), Visible, Quit; a document's Tables, InlineShapes, Shapes and
// Save.
// Excel: Workbooks (Open, Add, Count), Cells (of the active sheet of the workbook opened or added
// last), CutCopyMode, DisplayAlerts, UserControl, Visible, Quit; a workbook's Worksheets (Item 1,
// the first sheet) and Save; a worksheet's Range (one or two addresses), Rows ("3:5") and Shapes; a
// range's Value, NumberFormat (put), Select, EntireColumn, AutoFit, Height, Insert, Copy, PasteSpecial
// (formats) and Application. Visible true shows every open document with the host's opener, an added workbook
// written first to a new file in the temporary folder; Quit removes such a file when it was never shown.
// CO_E_CLASSSTRING for another program id.
HRESULT CreateOfficeApplication(const std::string& progId, const OfficeHost& host, DispatchPtr& out);
