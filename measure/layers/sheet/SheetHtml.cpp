// The HTML report of the measurement sheet, written to a private temporary file.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "measure/layers/LayerSet.h"
#include "measure/layers/LengthUnits.h"
#include "measure/layers/sheet/SheetExport.h"
#include "platform/lingo/Lingo.h"
#include "platform/lingo/Utf.h"

namespace {

// Builds one HTML table for all layers and stores it in a temporary file whose path goes back to
// the caller. Rows are built twice: once over all layers to settle which columns are empty, then
// per layer to group them under the layer's name. Captions, names and cells pass through the
// escaping functions, which work on UTF-8 to match the charset declared in the head. Each report
// path is also put in a process-wide list, which an exit handler goes through to delete the files.
void AppendHtmlEscaped(std::string& out, std::string_view text) {
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
}

void AppendHtmlEscaped(std::string& out, const std::u16string& text) {
    AppendHtmlEscaped(out, Utf16ToUtf8(text));
}

void AppendLingoEscaped(std::string& out, const char* key) {
    AppendHtmlEscaped(out, lingo_string_utf8(key));
}

std::vector<std::string>& HtmlReportsToRemove() {
    // Never destroyed: the exit handler that reads it runs after static destructors may have.
    static auto* paths = new std::vector<std::string>;
    return *paths;
}

void RemoveHtmlReportsAtExit() {
    for (const std::string& path : HtmlReportsToRemove())
        ::unlink(path.c_str());
}

}  // namespace

std::string BuildSheetHtml(const LayerSet& set) {
    SheetRowTable all;
    BuildAllSheetRows(set, all);
    // The columns are chosen over all layers together, because the layers share one header row.
    const ColumnTable table = HideEmptyColumns(all.rows);
    const std::vector<int> columns = CsvColumns(table);

    std::string out =
        "<html><head>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\r\n";
    out += "</head><body><br>\r\n<table border=\"1\" align=\"center\" width=\"100%\">\r\n";
    out += "<tr align=\"center\"><th>";
    AppendLingoEscaped(out, "ids_layername");
    out += "</th>";
    for (int position : columns) {
        out += "<th>";
        AppendHtmlEscaped(out, table.caption[position]);
        out += "</th>";
    }
    out += "</tr>\r\n";

    for (const auto& layer : set.Layers()) {
        SheetRowTable rows;
        BuildSheetRows(*layer, rows);
        // A layer without rows is left out, since its name cell would have nothing to span.
        if (rows.rows.empty()) continue;
        out += "<tr align=\"center\"><th rowspan=" + std::to_string(rows.rows.size()) + ">";
        AppendHtmlEscaped(out, layer->DisplayName());
        out += "</th>";
        for (size_t index = 0; index < rows.rows.size(); ++index) {
            // The first row continues the line opened with the layer name. For 3 rows the name
            // cell spans 3 lines, and only the second and third open their own.
            if (index > 0) out += "<tr align=\"center\">";
            for (int position : columns) {
                out += "<td>";
                const std::u16string& cell = rows.rows[index].cells[position];
                if (cell.empty())
                    out += "&nbsp;";
                else
                    AppendHtmlEscaped(out, cell);
                out += "</td>";
            }
            out += "</tr>\r\n";
        }
    }

    // The footer spans the data columns plus the one for the layer name.
    out += "<tr><td align=\"right\" colspan=" + std::to_string(columns.size() + 1) + "><font size=-2>";
    AppendLingoEscaped(out, "ids_lengthunit");
    out += ":";
    // Without a calibration the footer names the first entry of the unit list instead of the
    // current unit.
    AppendHtmlEscaped(out, all.calibrated ? CurrentLengthUnitEntry().name : LengthUnits()[0].name);
    out += ", ";
    AppendLingoEscaped(out, "ids_angleunit");
    out += ":";
    static const char* const kAngleKeys[3] = {"ids_angle0", "ids_angle1", "ids_angle2"};
    const int angleUnit = AngleUnit();
    if (angleUnit >= 0 && angleUnit <= 2) AppendLingoEscaped(out, kAngleKeys[angleUnit]);
    out += "</font></td></tr>\r\n</table></body></html>";
    return out;
}

std::string WriteSheetHtmlReport(const LayerSet& set) {
    std::error_code failure;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(failure);
    if (failure) return {};
    std::string name = (folder / "sheetXXXXXX.html").string();
    // mkstemps creates the file exclusively with mode 0600, so no other user can swap or read it.
    const int fd = ::mkstemps(name.data(), 5);
    if (fd < 0) return {};
    static std::once_flag registered;
    // Registered once per process, however many reports are written; the handler reads the full
    // list when it runs.
    std::call_once(registered, [] { std::atexit(RemoveHtmlReportsAtExit); });
    // Listed before anything is written, so that a file left incomplete by a failed write is
    // deleted at exit as well.
    HtmlReportsToRemove().push_back(name);
    const std::string html = BuildSheetHtml(set);
    size_t written = 0;
    while (written < html.size()) {
        // write may take fewer bytes than asked, so the loop goes on from where the last step
        // ended.
        const ssize_t step = ::write(fd, html.data() + written, html.size() - written);
        if (step <= 0) break;
        written += size_t(step);
    }
    ::close(fd);
    // A short file counts as a failure, and the caller gets an empty path instead of a cut-off
    // report.
    if (written != html.size()) return {};
    return name;
}
