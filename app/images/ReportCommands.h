// ReportCommands.h - the image's report commands: Current Report and the templates of the Report submenu.
#pragma once

#include <optional>
#include <string>

#include "records/reports/ReportRequest.h"

class CScopeView;
class SettingsStore;
class wxWindow;

// Captions and unit texts of the current measurement settings.
void DescribeReportColumns(ReportRequest& request);

// Fills the template `name` (none: the current template) with the request and opens the copy
// with the desktop's program; failures are shown to the user.
void RunReport(const ReportRequest& request, const std::optional<std::string>& name, wxWindow* parent,
               SettingsStore& settings, const std::string& programFolder);

// The report of one view, made and shown; nothing when the user cancels the export options.
void ReportOfView(CScopeView& view, const std::optional<std::string>& name, wxWindow* parent,
                  const std::string& programFolder);

// One report of the views' images and tables, in their order, with the template `name` (none: the
// current template); the label font asked once when a view holds a measurement.
void ReportOfViews(const std::vector<CScopeView*>& views, const std::optional<std::string>& name,
                   wxWindow* parent, const std::string& programFolder);

// The template names in report command order: every .docx template, then every .xlsx one.
std::vector<std::string> ReportTemplateList();
