// ReportTemplates.cpp - the template folder, listing templates and copying defaults with hex-coded names.
#include "records/ReportTemplates.h"

#include <fnmatch.h>

#include <cstdlib>
#include <filesystem>

#include "platform/registry/ReadKeptFile.h"
#include "platform/registry/ReplaceFile.h"

namespace fs = std::filesystem;

namespace {

// Templates with their pictures stay far below this; a longer file is not a template.
constexpr size_t kTemplateMaxBytes = 256 * 1024 * 1024;

// These three strings are process-wide state without a lock, so they have to be set before another
// thread reads them. Until SetReportTemplateOwner has run, the empty names fail IsPlainName and
// ReportTemplateFolder returns nullopt, so listing finds nothing and installing copies nothing.
std::string templateCompany;
std::string templateApplication;
std::string templateProgramFolder;

// Guards both the folder levels and the decoded template names. A backslash passes here;
// DefaultTemplateTargetName rejects it separately.
bool IsPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// Regular, not hidden, matching the mask.
bool IsTemplateEntry(const fs::directory_entry& entry, const std::string& mask) {
    std::error_code ec;
    const std::string name = entry.path().filename().string();
    // is_regular_file follows links, so a link to a regular file counts; an entry that cannot be
    // examined counts as no template. The match is case-sensitive: "*.docx" skips "A.DOCX".
    return entry.is_regular_file(ec) && name[0] != '.' && fnmatch(mask.c_str(), name.c_str(), 0) == 0;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Expects a code point that is no surrogate and at most 0x10FFFF, which Utf16LeToUtf8 ensures.
// U+20AC, for example, takes the three-byte branch and becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// UTF-16LE bytes to UTF-8, up to the first zero unit; nullopt for a broken surrogate pair.
std::optional<std::string> Utf16LeToUtf8(const std::vector<uint8_t>& bytes) {
    std::string out;
    // Stops before a single odd byte at the end, which is ignored.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char32_t unit = bytes[i] | (bytes[i + 1] << 8);
        if (unit == 0) break;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (i + 3 >= bytes.size()) return std::nullopt;
            const char32_t low = bytes[i + 2] | (bytes[i + 3] << 8);
            if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
            // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            // Skips the low half; the loop's own step then passes the high one.
            i += 2;
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            return std::nullopt;
        }
        AppendUtf8(out, unit);
    }
    return out;
}

}  // namespace

void SetReportTemplateOwner(std::string company, std::string application) {
    templateCompany = std::move(company);
    templateApplication = std::move(application);
}

void SetReportProgramFolder(std::string folder) {
    templateProgramFolder = std::move(folder);
}

const std::string& ReportProgramFolder() {
    return templateProgramFolder;
}

const std::string& ReportTemplateApplication() {
    return templateApplication;
}

std::optional<std::string> ReportTemplateFolder() {
    // The names come from the product configuration: they must stay one folder level each.
    if (!IsPlainName(templateCompany) || !IsPlainName(templateApplication)) return std::nullopt;
    fs::path base;
    // A relative value is treated as unset, so the result never depends on the current directory.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/') {
        base = data;
    } else if (const char* home = std::getenv("HOME"); home && *home == '/') {
        base = fs::path(home) / ".local" / "share";
    } else {
        return std::nullopt;
    }
    const fs::path folder = base / templateCompany / templateApplication;
    std::error_code ec;
    // The outcome is judged by the is_directory check below, which accepts a folder that already
    // existed and refuses a plain file in its place.
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec)) return std::nullopt;
    return folder.string();
}

void FindReportTemplates(std::vector<std::string>& names, const std::string& mask) {
    const auto folder = ReportTemplateFolder();
    if (!folder) return;
    std::error_code ec;
    // A folder that cannot be opened yields an empty range. Names are added after those already in
    // the list, in directory order, unsorted.
    for (const auto& entry : fs::directory_iterator(*folder, ec))
        if (IsTemplateEntry(entry, mask)) names.push_back(entry.path().filename().string());
}

std::optional<std::string> DefaultTemplateTargetName(const std::string& fileName) {
    // A name without the marker is already the stored name and passes unchanged.
    if (fileName.empty() || fileName[0] != '@') return fileName;
    const size_t dot = fileName.rfind('.');
    if (dot == std::string::npos || dot == 0) return std::nullopt;
    std::vector<uint8_t> bytes;
    for (size_t i = 1; i < dot; i += 2) {
        const int high = HexValue(fileName[i]);
        // An odd number of digits leaves the last one without a partner, which gives -1 and
        // rejects the name.
        const int low = i + 1 < dot ? HexValue(fileName[i + 1]) : -1;
        if (high < 0 || low < 0) return std::nullopt;
        // "@41004200.docx" yields the bytes 41 00 42 00, hence "AB.docx".
        bytes.push_back(uint8_t(high * 16 + low));
    }
    const auto base = Utf16LeToUtf8(bytes);
    if (!base || base->empty()) return std::nullopt;
    const std::string name = *base + fileName.substr(dot);
    // A decoded name is a file name, never a path out of the template folder.
    if (!IsPlainName(name) || name.find('\\') != std::string::npos) return std::nullopt;
    return name;
}

void InstallDefaultReportTemplates(const std::string& programFolder, const std::string& mask) {
    // The folder must come without a trailing slash: "/opt/app/bin" leads to "/opt/app/mso", but
    // "/opt/app/bin/" to "/opt/app/bin/mso".
    const fs::path source = fs::path(programFolder).parent_path() / "mso";
    const auto folder = ReportTemplateFolder();
    if (!folder) return;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(source, ec)) {
        if (!IsTemplateEntry(entry, mask)) continue;
        const auto name = DefaultTemplateTargetName(entry.path().filename().string());
        if (!name) continue;
        int error = 0;
        // The result is dropped, so one file that fails to copy does not keep the others from
        // being installed.
        CopyReportTemplate(entry.path().string(), (fs::path(*folder) / *name).string(), error);
    }
}

bool CopyReportTemplate(const std::string& from, const std::string& to, int& error) {
    // The whole source is in memory before the target is touched; when reading fails, the replace
    // step is not reached.
    const auto bytes = ReadKeptFile(from, kTemplateMaxBytes, &error);
    return bytes && ReplaceFileBytes(to, *bytes, &error);
}

void ClearOfficeAutoRecover(bool) {}
