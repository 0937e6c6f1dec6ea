// The per-user folder of report templates (Word ".docx" and Excel ".xlsx" files) and the default
// templates that come with the program.
#pragma once

#include <optional>
#include <string>
#include <vector>

// The company and application names of the product configuration, which name the folder.
void SetReportTemplateOwner(std::string company, std::string application);

// The folder of the running program, beside which the "mso" folder holds the default templates.
void SetReportProgramFolder(std::string folder);
const std::string& ReportProgramFolder();

// The application name given last; also the current template's name when none is set.
const std::string& ReportTemplateApplication();

// <data folder>/<company>/<application>, created when missing; the data folder is $XDG_DATA_HOME,
// else ~/.local/share. Nullopt when no data folder can be resolved or made.
std::optional<std::string> ReportTemplateFolder();

// Appends the file names of the templates matching mask ("*.docx", "*.xlsx"): regular files that
// are not hidden.
void FindReportTemplates(std::vector<std::string>& names, const std::string& mask);

// Copies the files matching mask of the "mso" folder beside the program's folder into the template
// folder, replacing files of the same name. A name "@<hex>.<ext>" is stored under the UTF-16LE text
// the hexadecimal digits spell; a name that does not decode, or decodes to a path, is not copied.
void InstallDefaultReportTemplates(const std::string& programFolder, const std::string& mask);

// Copies a template file whole to `to` through a temporary file and a rename, so a link there is
// replaced rather than written through and a failed copy leaves what was there. Only a regular file
// within the templates' size limit is copied; on failure `error` receives the errno of the step.
bool CopyReportTemplate(const std::string& from, const std::string& to, int& error);

// Clears what the office applications left for recovery under the application's name: Word's
// (`word`) or Excel's. Our applications work on the files themselves and keep no recovery copies,
// so nothing is left to delete.
void ClearOfficeAutoRecover(bool word);

// The stored name of a default template file; nullopt when it is not to be copied.
std::optional<std::string> DefaultTemplateTargetName(const std::string& fileName);
