// ReportGenerate.h - making a report: the template chosen, copied privately, and the copy filled.
#pragma once

#include <optional>
#include <string>

#include "platform/office/OfficeApplications.h"
#include "records/reports/ReportRequest.h"

struct ReportOutcome {
    enum Kind {
        kNothing,  // no template folder: nothing happens
        kFilled,   // `path` is the filled copy, shown to the user
        kDenied,   // the template cannot be read: "ids_reportdenied", a line break and `path`
        kDamaged,  // the template is no Word or Excel file: "ids_reportdamaged", a line break and `path`
        kNoApplication,  // no program shows the report: "ids_noexcel" when `excel`, else "ids_noword"
        kOfficeError,    // the fill failed otherwise: `code`
        kSystemError     // no private copy could be made: `message` is the system's text
    };
    Kind kind = kNothing;
    std::string path;
    std::string message;
    bool excel = false;
    HRESULT code = 0;
};

// Where the template is looked for and what is current.
struct ReportSource {
    std::string programFolder;    // the folder of the program, beside which "mso" holds the defaults
    std::string currentTemplate;  // "Settings"/"Report"
    OfficeHost office;            // how the filled copy is shown
};

// The template `name` of the template folder, or with none the current template: without an
// extension ".docx" is added; an empty current template is the first template after the defaults
// are installed; a missing template installs the defaults. The template is copied to a new file
// "TMPXXXXXX.docx" (or ".xlsx") of mode 0600 in $TMPDIR (else /tmp), which is filled, kept and
// shown through "Word.Application" or "Excel.Application".
ReportOutcome GenerateReport(const ReportRequest& request, const std::optional<std::string>& name,
                             const ReportSource& source);

// True when the name ends with the extension, ignoring case.
bool HasReportExtension(const std::string& name, const std::string& extension);
