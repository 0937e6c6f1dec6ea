// ReportGenerate.cpp - choosing the template, the private copy and the fill by the template's kind.
#include "records/reports/ReportGenerate.h"

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "platform/picfile/InputFile.h"
#include "records/ReportTemplates.h"
#include "records/reports/ReportExcelFill.h"
#include "records/reports/ReportWordFill.h"

namespace {

// Turns a chosen template into a finished report by filling a copy of it. GenerateReport settles
// the file name, has the default templates installed where the file is missing, opens the template
// and lets MakePrivateCopy write its bytes to a fresh temporary file. The name's extension then
// decides between the Excel and the Word fill, which work on that copy. Each way out returns a
// ReportOutcome, whose kind tells the caller which of its other fields matter.
constexpr const char* kDocxMask = "*.docx";
constexpr const char* kXlsxMask = "*.xlsx";
constexpr mode_t kPrivateFileMode = 0600;

void InstallDefaults(const ReportSource& source) {
    InstallDefaultReportTemplates(source.programFolder, kDocxMask);
    InstallDefaultReportTemplates(source.programFolder, kXlsxMask);
}

std::string FirstTemplate() {
    std::vector<std::string> names;
    FindReportTemplates(names, kDocxMask);
    FindReportTemplates(names, kXlsxMask);
    // An empty result tells GenerateReport that there is still no template, and it then ends with
    // kNothing.
    return names.empty() ? std::string() : names.front();
}

std::string SystemText(int error) {
    return std::strerror(error);
}

// Copies the open template onto a new private file; the system's error number on failure.
int MakePrivateCopy(int in, const std::string& extension, std::string& copy) {
    // A TMPDIR that is set but empty counts as unset; otherwise the pattern would start at the
    // root folder.
    const char* folder = std::getenv("TMPDIR");
    std::string pattern = std::string(folder && *folder ? folder : "/tmp") + "/TMPXXXXXX" + extension;
    // mkstemps writes the chosen name into `pattern` and needs the suffix length to find the six X
    // before it: 5 for ".docx". The extension has to survive because the copy is opened by an
    // office program.
    const int out = mkstemps(pattern.data(), int(extension.size()));
    if (out < 0) return errno;
    fchmod(out, kPrivateFileMode);
    copy = pattern;
    char buffer[1 << 16];
    int error = 0;
    for (;;) {
        const ssize_t got = read(in, buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0 || write(out, buffer, size_t(got)) != got) {
            error = errno ? errno : EIO;
            break;
        }
    }
    // A close can report a write error that came late, so it counts as a failure too, but an error
    // from the loop is kept as the earlier cause.
    if (close(out) != 0 && error == 0) error = errno;
    if (error != 0) unlink(copy.c_str());
    return error;
}

}  // namespace

bool HasReportExtension(const std::string& name, const std::string& extension) {
    // The length test keeps the offset from going below zero. For "a.DOCX" and ".docx" it is 6 - 5
    // = 1, so ".DOCX" is compared.
    return name.size() >= extension.size() &&
           strcasecmp(name.c_str() + name.size() - extension.size(), extension.c_str()) == 0;
}

ReportOutcome GenerateReport(const ReportRequest& request, const std::optional<std::string>& name,
                             const ReportSource& source) {
    ReportOutcome outcome;
    const std::optional<std::string> folder = ReportTemplateFolder();
    if (!folder) return outcome;
    // A given but empty name is treated like an empty current template, so below this block `file`
    // has at least one character and back() is valid.
    std::string file = name ? *name : source.currentTemplate;
    if (file.empty()) {
        ClearOfficeAutoRecover(true);
        ClearOfficeAutoRecover(false);
        InstallDefaults(source);
        file = FirstTemplate();
        if (file.empty()) return outcome;
    }
    // "visit" becomes "visit.docx" and "visit." becomes "visit.docx" as well, while "visit.xls"
    // becomes "visit.xls.docx".
    if (!HasReportExtension(file, ".docx") && !HasReportExtension(file, ".xlsx"))
        file += file.back() == '.' ? "docx" : ".docx";
    const std::string path = *folder + "/" + file;
    const bool excel = HasReportExtension(path, ".xlsx");
    // Just a missing file leads to an installation. If the first access fails for another reason,
    // such as a folder that may not be searched, the second one fails too and the outcome is
    // kDenied.
    if (access(path.c_str(), F_OK) != 0 && errno == ENOENT) {
        InstallDefaults(source);
    } else if (access(path.c_str(), R_OK) != 0) {
        outcome.kind = ReportOutcome::kDenied;
        outcome.path = path;
        return outcome;
    }
    // A FIFO, device or folder in the template's place is no Word or Excel file, and is never waited on.
    struct stat status;
    const int in = OpenInputFile(path, status);
    if (in < 0) {
        const int error = errno;
        if (error == EINVAL || error == EISDIR) {
            outcome.kind = ReportOutcome::kDamaged;
            outcome.path = path;
        } else {
            outcome.kind = ReportOutcome::kSystemError;
            outcome.message = SystemText(error);
        }
        return outcome;
    }
    std::string copy;
    const int error = MakePrivateCopy(in, excel ? ".xlsx" : ".docx", copy);
    close(in);
    if (error != 0) {
        outcome.kind = ReportOutcome::kSystemError;
        outcome.message = SystemText(error);
        return outcome;
    }
    const HRESULT hr =
        excel ? FillExcelReport(copy, request, source.office) : FillWordReport(copy, request, source.office);
    outcome.excel = excel;
    if (hr < 0) {
        // An unfilled copy is of no use; the template itself was never touched.
        unlink(copy.c_str());
        outcome.path = path;
        outcome.code = hr;
        outcome.kind = hr == STG_E_DOCFILECORRUPT                            ? ReportOutcome::kDamaged
                       : hr == CO_E_CLASSSTRING || hr == REGDB_E_CLASSNOTREG ? ReportOutcome::kNoApplication
                                                                             : ReportOutcome::kOfficeError;
        return outcome;
    }
    outcome.kind = ReportOutcome::kFilled;
    outcome.path = copy;
    return outcome;
}
