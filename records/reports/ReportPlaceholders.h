// ReportPlaceholders.h - the text placeholders of report templates and what each becomes.
#pragma once

#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "records/reports/ReportRequest.h"

using ReportReplacements = std::vector<std::pair<std::string, std::string>>;

// "{{YYYY}}" ... "{{SS}}" from the local time of `now` (none when it has no local time), then the
// unit placeholders, in the order they are to be replaced. "{{SD}}" is the locale's date ("%x"),
// "{{LD}}" the weekday, day, month name and year ("%A, %e %B %Y" without the padding blank).
ReportReplacements DateUnitReplacements(const ReportRequest& request);

// {{MT.t.r.c}} and {{MT.t.-k.c}} of every cell of every table.
ReportReplacements TableCellReplacements(const std::vector<ReportTable>& tables);

// The table number t of a whole-cell "{{MT.t}}"; 0 when the text is not one.
int WholeTablePlaceholder(const std::string& text);
// The table and row numbers of a whole-cell "{{MT.t.r}}"; false when the text is not one.
bool WholeRowPlaceholder(const std::string& text, int& table, int& row);
