// CountExports.h - the count result pane's rows as a CSV document and as a new workbook with a
// picture of the counted image.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "count/CountExportTable.h"
#include "count/CountManual.h"

// No header line; fields through the sheet export's field rule, "," between them, "\n" between rows
// and none after the last; the UTF-8 byte-order mark first when asked.
std::string BuildCountCsv(const CountExportTable& table, bool byteOrderMark);

// A new workbook at `path`: the header in row 1, the rows below it (texts as string cells, numbers
// as number cells), columns as wide as their texts and, with an image, its picture two-thirds of its
// pixel size in points, one row below the rows. Empty text on success, else the writer's error.
std::string WriteCountXlsx(const CountExportTable& table, const uint8_t* dib, const std::string& path);

// A new workbook at `path` with the counts of a manual count: the header, one row per category (name,
// count and, when there are marks, share, all as texts) and, with marks in two or more categories'
// list, the total row. Empty text on success, else the writer's error.
std::string WriteManualCountXlsx(const std::vector<CountManualCategory>& categories, const std::string& path);
