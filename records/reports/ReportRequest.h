// ReportRequest.h - what one report is filled with: images, their measurement tables, units and time.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "platform/picfile/DibLayout.h"

// The measurement rows of one image: the texts of the included sheet columns of each row.
struct ReportTable {
    std::vector<std::vector<std::string>> rows;
    bool calibrated = false;
};

// A length unit's texts as the report shows them.
struct ReportUnitTexts {
    std::string name;
    std::string abbreviation;
};

struct ReportRequest {
    // 24-bit images; image i is picture number i + 1, table i table number i + 1.
    std::vector<DibBuffer> images;
    std::vector<ReportTable> tables;
    // The captions of the included sheet columns, in column order.
    std::vector<std::string> captions;
    // The current length unit, used when the first table is calibrated, and the pixel unit.
    ReportUnitTexts currentUnit;
    ReportUnitTexts pixelUnit;
    // 0 radians, 1 degrees, 2 multiples of pi; any other value names no unit.
    int angleUnit = 1;
    std::time_t now = std::time(nullptr);

    size_t RowCount() const;
};
