// CountExportTable.h - the rows of the count result pane as its CSV and workbook exports write them.
#pragma once

#include <string>
#include <vector>

// One field of an exported row. An absent field is left out of a CSV line altogether (object rows
// without a share) and leaves its workbook cell empty; a number becomes a number cell.
struct CountExportCell {
    std::string text;
    bool number = false;
    bool absent = false;
};

// The pane's rows in display order, without the index column, the total and the average rows; the
// header is the list's column titles.
struct CountExportTable {
    std::vector<std::string> header;
    std::vector<std::vector<CountExportCell>> rows;
    // The rows the list shows, the area fractions' rest row not among them.
    size_t displayRows = 0;
};
