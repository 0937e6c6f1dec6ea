// Export of an object's segment lengths and angles to the clipboard, a CSV file or a new workbook of
// "Excel.Application".
#include "measure/objects/SegmentExport.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "files/TextServices.h"
#include "measure/objects/DocumentOpener.h"
#include "measure/objects/MeasureSettings.h"
#include "measure/objects/Mobj.h"
#include "platform/lingo/Lingo.h"
#include "platform/office/ExcelExport.h"
#include "platform/picfile/SafeFileWriter.h"

// Turns an object's segment lengths or angles into text and sends them to the clipboard, a CSV
// file or an Excel workbook. ExportSegmentValues picks the way by its mode: 0 copies, 1 asks for a
// file and 2 fills a worksheet. SegmentValueTexts keeps an empty entry for a segment without a
// value, which leaves its worksheet row blank, whereas the clipboard and CSV text leaves such
// segments out.
std::vector<std::optional<std::string>> SegmentValueTexts(const Mobj& object, bool lengths) {
    const MeasureSettings& settings = GetMeasureSettings();
    uint32_t count = lengths ? object.GetSegmentLengthCount() : object.GetSegmentAngleCount();
    double factor = lengths ? 1.0 : settings.AngleFactor();
    std::vector<std::optional<std::string>> texts;
    for (uint32_t i = 0; i < count; ++i) {
        double v = 0;
        bool ok = lengths ? object.GetSegmentLength(int(i), v) : object.GetSegmentAngle(int(i), v);
        if (!ok) {
            texts.emplace_back();
            continue;
        }
        char value[64];
        std::snprintf(value, sizeof value, "%.*f", std::clamp(settings.decimals, 0, 6), v * factor);
        texts.emplace_back(value);
    }
    return texts;
}

// Entries "1.50", none and "2.00" give "1.50,2.00", so a place in the text need not be the
// segment's number.
std::string FormatSegmentValues(const Mobj& object, bool lengths) {
    std::string text;
    for (const std::optional<std::string>& value : SegmentValueTexts(object, lengths)) {
        if (!value) continue;
        if (!text.empty()) text += ",";
        text += *value;
    }
    return text;
}

HRESULT ExportSegmentsToExcel(const std::vector<std::optional<std::string>>& values, const OfficeHost& host) {
    DispatchPtr excel, sheet;
    if (const HRESULT hr = NewExcelWorksheet(host, excel, sheet); hr < 0) return hr;
    // Entry 0 goes to row 1 of the first column; skipped entries still use up their row.
    for (size_t i = 0; i < values.size(); ++i)
        if (values[i]) PutExcelCell(*sheet, int(i) + 1, 1, *values[i]);
    return ShowExcelWorkbook(*excel);
}

bool WriteSegmentCsv(const std::string& path, const std::string& text) {
    return WriteFileSafely(path, [&](int fd) {
        bool ok = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
        // The close stands before ok so that the descriptor is closed even after a short write,
        // and a failure of either makes the result false.
        return ::close(fd) == 0 && ok;
    });
}

void ExportSegmentValues(const Mobj& object, bool lengths, int mode, wxWindow* parent) {
    if (mode == 2) {
        // Any failure ends the export without a message.
        wxBusyCursor busy;
        ExportSegmentsToExcel(SegmentValueTexts(object, lengths), ExportOfficeHost());
        return;
    }
    std::string text = FormatSegmentValues(object, lengths);
    // With no values the clipboard keeps its contents and no file dialog opens.
    if (text.empty()) return;
    if (mode == 0) {
        CopyTextToClipboard(wxString::FromUTF8(text));
        return;
    }
    if (mode != 1) return;
    wxString filter = wxString::Format("%s|%s|*.*", "CSV Files|*.csv",
                                       wxString::FromUTF8(lingo_string_utf8("ids_allfiles")));
    wxFileDialog dialog(parent, wxEmptyString, wxEmptyString, wxEmptyString, filter,
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK) return;
    std::string path = dialog.GetPath().utf8_string();
    // No file chosen: nothing is written (not a hidden ".csv" in the working folder).
    if (path.empty() || path.back() == '/') return;
    // The search starts after the last slash, so a dot in a folder name does not count:
    // "/data.v2/out" becomes "/data.v2/out.csv", while "out.txt" stays as it is.
    if (path.find('.', path.find_last_of('/') + 1) == std::string::npos) path += ".csv";
    if (!WriteSegmentCsv(path, text))
        wxMessageBox(wxString::FromUTF8(path), wxString::FromUTF8(lingo_string_utf8("ids_errorfile")),
                     wxOK | wxICON_ERROR, parent);
}
