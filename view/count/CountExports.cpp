// CountExports.cpp - the count result pane's CSV file and workbook and the manual count's workbook:
// building them, the file dialog, the workbooks filled through "Excel.Application" and shown to the
// user, and the messages of a failed export.
#include "view/count/CountExports.h"

#include <unistd.h>
#include <wx/busyinfo.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "files/PackedDib.h"
#include "measure/layers/sheet/SheetExport.h"
#include "platform/lingo/Lingo.h"
#include "platform/office/Dispatch.h"
#include "platform/office/ExcelExport.h"
#include "platform/picfile/Codec.h"
#include "platform/registry/ReplaceFile.h"
#include "view/DesktopShow.h"
#include "view/ScopeView.h"

namespace {

// Points per pixel of the picture: two-thirds of the pixel size.
constexpr float kPicturePointsPerPixel = 2.0f / 3.0f;
// The columns fitted to their texts: A to J, as many as the widest row kind has.
constexpr int kFittedColumns = 10;
// The manual count's columns, and the formats of its shares ("25.00%") and of its total ("100%").
constexpr int kNameColumn = 1, kCountColumn = 2, kShareColumn = 3;
constexpr const char* kSharePercentFormat = "0.00%";
constexpr const char* kWholePercentFormat = "0%";
// AddPicture's LinkToFile and SaveWithDocument: the picture is stored in the workbook.
constexpr int32_t kNoLink = 0;
constexpr int32_t kSaveWithDocument = -1;

// Writes the image as a PNG file in the temporary folder; its path, or empty when that fails.
std::string WritePictureFile(const uint8_t* dib) {
    DibBuffer narrowed;
    if (IsDeepRgbDib(dib)) {
        narrowed = DibRgb48ToRgb24(dib);
        if (!narrowed) return {};
        dib = narrowed.get();
    }
    std::error_code failure;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(failure);
    if (failure) return {};
    std::string path = (folder / "countXXXXXX.png").string();
    const int fd = ::mkstemps(path.data(), int(std::strlen(".png")));
    if (fd < 0) return {};
    EncodeRequest request;
    request.dib = dib;
    if (EncodePng(fd, request)) return path;
    ::unlink(path.c_str());
    return {};
}

// The picture one empty row below `rows` rows and the header, two-thirds of its pixel size.
void AddPicture(DispatchObject& sheet, DispatchObject& shapes, size_t rows, const uint8_t* dib) {
    Variant height;
    const DispatchPtr corner = ExcelCellRange(sheet, 1, 1);
    const float top = corner && DispatchGetPropertyByName(*corner, "Height", height) >= 0
                          ? float(rows + 2) * VariantFloat(height)
                          : 0.0f;
    const std::string path = WritePictureFile(dib);
    if (path.empty()) return;
    const BitmapInfoHeader& header = *DibHeader(dib);
    const float width = float(header.biWidth) * kPicturePointsPerPixel;
    const float tall = float(DibHeight(header)) * kPicturePointsPerPixel;
    DispatchPtr shape;
    // Positional arguments go last parameter first.
    if (DispatchInvokeObject(DISPATCH_METHOD, shape, shapes, "AddPicture",
                             {tall, width, top, 0.0f, kSaveWithDocument, kNoLink, path}) >= 0 &&
        shape)
        DispatchPutBool(*shape, "LockAspectRatio", true);
    ::unlink(path.c_str());
}

void ShowExportError(wxWindow* parent, const std::string& text) {
    wxMessageBox(wxString::FromUTF8(text), wxTheApp->GetAppDisplayName(), wxOK | wxICON_ERROR, parent);
}

}  // namespace

std::string BuildCountCsv(const CountExportTable& table, bool byteOrderMark) {
    std::string out;
    if (byteOrderMark) out = "\xEF\xBB\xBF";
    for (size_t r = 0; r < table.rows.size(); ++r) {
        if (r > 0) out += '\n';
        bool first = true;
        for (const CountExportCell& cell : table.rows[r]) {
            if (cell.absent) continue;
            if (!first) out += ',';
            first = false;
            if (!cell.text.empty()) CsvWriteField(out, cell.text);
        }
    }
    return out;
}

HRESULT ExportCountWorkbook(const CountExportTable& table, const uint8_t* dib, const OfficeHost& host) {
    DispatchPtr excel, sheet, shapes;
    if (const HRESULT hr = NewExcelWorksheet(host, excel, sheet); hr < 0) return hr;
    for (size_t k = 0; k < table.header.size(); ++k)
        PutExcelCell(*sheet, 1, int(k) + 1, table.header[k]);
    for (size_t r = 0; r < table.rows.size(); ++r)
        for (size_t k = 0; k < table.rows[r].size(); ++k) {
            const CountExportCell& cell = table.rows[r][k];
            if (cell.absent || cell.text.empty()) continue;
            PutExcelCell(*sheet, int(r) + 2, int(k) + 1,
                         cell.number ? Variant(std::strtod(cell.text.c_str(), nullptr)) : Variant(cell.text));
        }
    if (dib)
        if (const HRESULT hr = DispatchGetObject("Shapes", *sheet, shapes); hr < 0 || !shapes) {
            DispatchCallMethod(nullptr, "Quit", *excel);
            return hr < 0 ? hr : DISP_E_TYPEMISMATCH;
        }
    for (int column = 1; column <= kFittedColumns; ++column)
        FitExcelColumn(*sheet, column);
    if (shapes) AddPicture(*sheet, *shapes, table.displayRows, dib);
    return ShowExcelWorkbook(*excel);
}

HRESULT ExportManualCountWorkbook(const std::vector<CountManualCategory>& categories,
                                  const OfficeHost& host) {
    DispatchPtr excel, sheet;
    if (const HRESULT hr = NewExcelWorksheet(host, excel, sheet); hr < 0) return hr;
    const auto header = {"ids_type", "ids_count", "ids_perct"};
    int column = 1;
    for (const char* key : header)
        PutExcelCell(*sheet, 1, column++, lingo_string_utf8(key));
    // Counts and shares are numbers, the shares shown as the list shows them.
    const size_t total = ManualMarkTotal(categories);
    int row = 2;
    for (const CountManualCategory& category : categories) {
        PutExcelCell(*sheet, row, kNameColumn, ManualCategoryName(category));
        PutExcelCell(*sheet, row, kCountColumn, int32_t(category.marks.size()));
        if (total > 0)
            PutExcelNumber(*sheet, row, kShareColumn, double(category.marks.size()) / double(total),
                           kSharePercentFormat);
        ++row;
    }
    if (total > 0 && categories.size() >= 2) {
        PutExcelCell(*sheet, row, kNameColumn, lingo_string_utf8("ids_total"));
        PutExcelCell(*sheet, row, kCountColumn, int32_t(total));
        PutExcelNumber(*sheet, row, kShareColumn, 1.0, kWholePercentFormat);
    }
    return ShowExcelWorkbook(*excel);
}

void CScopeView::ExportCountCsv(const CountExportTable& table) {
    if (table.rows.empty()) return;
    const wxString filter =
        wxString::Format("%s|%s|*", "CSV Files|*.csv", wxString::FromUTF8(lingo_string_utf8("ids_allfiles")));
    wxFileDialog dialog(this, wxFileSelectorPromptStr, wxEmptyString, wxEmptyString, filter,
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    SetToolWindowsClosable(false);
    const int answer = dialog.ShowModal();
    SetToolWindowsClosable(true);
    if (answer != wxID_OK) return;
    std::string path = dialog.GetPath().utf8_string();
    if (dialog.GetFilterIndex() == 0 && !wxString::FromUTF8(path).Lower().EndsWith(".csv")) path += ".csv";
    int error = 0;
    if (!ExportFileBytes(path, BuildCountCsv(table, GetSheetExportOptions().csvUtf8), &error)) {
        SetToolWindowsClosable(false);
        ShowExportError(this, std::strerror(error));
        SetToolWindowsClosable(true);
    }
}

void CScopeView::ExportCountExcel(const CountExportTable& table) {
    if (table.rows.empty()) return;
    const OfficeHost host = DesktopOfficeHost();
    HRESULT hr = 0;
    {
        wxBusyCursor busy;
        hr = ExportCountWorkbook(table, HasImage() ? m_image.get() : nullptr, host);
    }
    if (hr >= 0) return;
    const bool absent = hr == CO_E_CLASSSTRING || hr == REGDB_E_CLASSNOTREG;
    const std::string text =
        absent ? lingo_string_utf8("ids_noexcel")
               : wxString::Format("%s\n0x%08x", wxString::FromUTF8(lingo_string_utf8("ids_errgeneric")),
                                  uint32_t(hr))
                     .utf8_string();
    SetToolWindowsClosable(false);
    wxMessageBox(wxString::FromUTF8(text), wxTheApp->GetAppDisplayName(), wxOK | wxICON_WARNING, this);
    SetToolWindowsClosable(true);
}

void CScopeView::ManualCountToWorkbook(const std::vector<CountManualCategory>& categories) {
    // A manual count's workbook reports no failure: without a spreadsheet program nothing happens.
    wxBusyCursor busy;
    ExportManualCountWorkbook(categories, DesktopOfficeHost());
}
