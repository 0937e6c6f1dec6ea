// CountExports.h - the count result pane's rows as a CSV document and as a new workbook with a
// picture of the counted image, and a manual count's workbook, both made through "Excel.Application".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "count/CountExportTable.h"
#include "count/CountManual.h"
#include "platform/office/OfficeApplications.h"

// No header line; fields through the sheet export's field rule, "," between them, "\n" between rows
// and none after the last; the UTF-8 byte-order mark first when asked.
std::string BuildCountCsv(const CountExportTable& table, bool byteOrderMark);

// A new workbook of "Excel.Application" shown to the user: the header in row 1, the rows below it
// (texts as string cells, numbers as number cells), columns A to J fitted to their texts and, with an
// image, its picture two-thirds of its pixel size in points, one row below the rows. The failing
// result otherwise, after the application was told to quit.
HRESULT ExportCountWorkbook(const CountExportTable& table, const uint8_t* dib, const OfficeHost& host);

// A new workbook of "Excel.Application" shown to the user with the counts of a manual count: the
// header, one row per category (name, count and, when there are marks, share, the count and share as
// numbers, the share in a percent format) and, with marks in two or more categories' list, the total
// row. The failing result otherwise.
HRESULT ExportManualCountWorkbook(const std::vector<CountManualCategory>& categories, const OfficeHost& host);
