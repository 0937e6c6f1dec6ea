// ReportReplace.h - replacing a text placeholder everywhere, through the office application.
#pragma once

#include <string>

#include "platform/office/Dispatch.h"

// Every occurrence in the document Word opened last, through its Selection's Find; failures leave
// the placeholder as it was.
void WordReplaceAll(DispatchObject& word, const std::string& find, const std::string& replacement);
// Every occurrence inside the cells of Excel's active worksheet, through Cells.Replace.
void ExcelReplaceAll(DispatchObject& excel, const std::string& find, const std::string& replacement);
