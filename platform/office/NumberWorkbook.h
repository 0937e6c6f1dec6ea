// NumberWorkbook.h - a new .xlsx file whose one worksheet holds rows of whole numbers from cell A1.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes the rows (row 1 first, column A first) as number cells into a new workbook at `path`, through a
// file beside it that replaces `path` only once complete; false when that fails.
bool SaveNumberWorkbook(const std::string& path, const std::vector<std::vector<int64_t>>& rows);
