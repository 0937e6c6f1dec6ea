// SheetStatistics.h - a column's statistics over the object and group rows of a layer.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "measure/layers/sheet/SheetColumns.h"
#include "measure/layers/sheet/SheetRows.h"

class CLayer;

// The number a sheet row contributes to a column's statistics, if any. `hasImage` tells whether
// the layer set shows an image (mean intensities exist only then).
std::optional<double> ItemColumnValue(const SheetRowItem& item, const ColumnKey& key, bool useCache,
                                      bool hasImage);

// Collectors over the object and group rows of a layer; outputs stay as they were without a value.
void CountColumnValues(const CLayer& layer, const ColumnKey& key, bool useCache, int& count);
void SumColumnValues(const CLayer& layer, const ColumnKey& key, bool useCache, int& count, double& sum);
void CollectColumnValues(const CLayer& layer, const ColumnKey& key, bool useCache,
                         std::vector<double>& values);
void MaxColumnValue(const CLayer& layer, const ColumnKey& key, bool useCache, bool& found, double& max);
void MinColumnValue(const CLayer& layer, const ColumnKey& key, bool useCache, bool& found, double& min);

// Formatted statistics in the single-value format of the "Decimal" setting; `cell` is left alone
// when the statistic does not exist.
void FormatColumnMean(const CLayer& layer, std::string& cell, const ColumnKey& key, bool useCache);
void FormatColumnStdDev(const CLayer& layer, std::string& cell, const ColumnKey& key, bool useCache,
                        bool population);
void FormatColumnMax(const CLayer& layer, std::string& cell, const ColumnKey& key, bool useCache);
void FormatColumnMin(const CLayer& layer, std::string& cell, const ColumnKey& key, bool useCache);

// The cell of the statistic row with this guid; empty for any other row.
std::string StatisticCellText(const CLayer& layer, const std::string& rowGuid, const ColumnKey& key,
                              bool useCache);
