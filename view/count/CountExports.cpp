// CountExports.cpp - the count result pane's CSV file and workbook: building them, the file dialog,
// the temporary workbook opened for the user and the messages of a failed export.
#include "view/count/CountExports.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wx/busyinfo.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "files/PackedDib.h"
#include "measure/layers/sheet/SheetExport.h"
#include "platform/lingo/Lingo.h"
#include "platform/picfile/Codec.h"
#include "platform/registry/ReplaceFile.h"
#include "view/ScopeView.h"
#include "view/SpawnProgram.h"

namespace {

// Points per pixel of the picture: two-thirds of the pixel size.
constexpr double kPicturePointsPerPixel = 2.0 / 3.0;
// The workbook writer sizes a picture in pixels of 96 per inch; a point is 1/72 inch.
constexpr double kWriterPixelsPerPoint = 96.0 / 72.0;
// Column widths in characters: the text with a margin, within sensible bounds.
constexpr size_t kColumnMargin = 2;
constexpr size_t kNarrowestColumn = 8;
constexpr size_t kWidestColumn = 60;

// The image as a PNG; deep colour images made 24-bit first. Empty when it cannot be encoded.
std::string PicturePng(const uint8_t* dib) {
    DibBuffer narrowed;
    if (IsDeepRgbDib(dib)) {
        narrowed = DibRgb48ToRgb24(dib);
        if (!narrowed) return {};
        dib = narrowed.get();
    }
    const int memory = memfd_create("count-picture", 0);
    if (memory < 0) return {};
    const int writer = dup(memory);
    EncodeRequest request;
    request.dib = dib;
    std::string bytes;
    if (writer >= 0 && EncodePng(writer, request)) {
        const off_t size = lseek(memory, 0, SEEK_END);
        if (size > 0) {
            bytes.resize(size_t(size));
            if (pread(memory, bytes.data(), bytes.size(), 0) != size) bytes.clear();
        }
    }
    close(memory);
    return bytes;
}

void ShowExportError(wxWindow* parent, const std::string& text) {
    wxMessageBox(wxString::FromUTF8(text), wxTheApp->GetAppDisplayName(), wxOK | wxICON_ERROR, parent);
}

// Columns as wide as the longest text written into them.
class ColumnWidths {
  public:
    void Note(size_t column, const std::string& text) {
        if (widths_.size() <= column) widths_.resize(column + 1, 0);
        widths_[column] = std::max(widths_[column], text.size());
    }
    void Apply(lxw_worksheet* sheet) const {
        for (size_t k = 0; k < widths_.size(); ++k)
            worksheet_set_column(
                sheet, lxw_col_t(k), lxw_col_t(k),
                double(std::clamp(widths_[k] + kColumnMargin, kNarrowestColumn, kWidestColumn)), nullptr);
    }

  private:
    std::vector<size_t> widths_;
};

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

std::string WriteCountXlsx(const CountExportTable& table, const uint8_t* dib, const std::string& path) {
    lxw_workbook* book = workbook_new(path.c_str());
    if (!book) return "cannot create " + path;
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    ColumnWidths widths;
    for (size_t k = 0; k < table.header.size(); ++k) {
        worksheet_write_string(sheet, 0, lxw_col_t(k), table.header[k].c_str(), nullptr);
        widths.Note(k, table.header[k]);
    }
    for (size_t r = 0; r < table.rows.size(); ++r) {
        const auto row = lxw_row_t(r + 1);
        for (size_t k = 0; k < table.rows[r].size(); ++k) {
            const CountExportCell& cell = table.rows[r][k];
            if (cell.absent || cell.text.empty()) continue;
            if (cell.number)
                worksheet_write_number(sheet, row, lxw_col_t(k), std::strtod(cell.text.c_str(), nullptr),
                                       nullptr);
            else
                worksheet_write_string(sheet, row, lxw_col_t(k), cell.text.c_str(), nullptr);
            widths.Note(k, cell.text);
        }
    }
    widths.Apply(sheet);
    // The writer reads the picture when the workbook closes: it lives until then.
    std::string png;
    if (dib) {
        png = PicturePng(dib);
        if (png.empty()) {
            workbook_close(book);
            return std::strerror(ENOMEM);
        }
        lxw_image_options options{};
        options.x_scale = kPicturePointsPerPixel * kWriterPixelsPerPoint;
        options.y_scale = kPicturePointsPerPixel * kWriterPixelsPerPoint;
        // One empty row below the list's rows, below the header.
        const auto row = lxw_row_t(table.displayRows + 2);
        const lxw_error inserted = worksheet_insert_image_buffer_opt(
            sheet, row, 0, reinterpret_cast<const unsigned char*>(png.data()), png.size(), &options);
        if (inserted != LXW_NO_ERROR) {
            workbook_close(book);
            return lxw_strerror(inserted);
        }
    }
    const lxw_error result = workbook_close(book);
    if (result != LXW_NO_ERROR) return lxw_strerror(result);
    return {};
}

std::string WriteManualCountXlsx(const std::vector<CountManualCategory>& categories,
                                 const std::string& path) {
    lxw_workbook* book = workbook_new(path.c_str());
    if (!book) return "cannot create " + path;
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    ColumnWidths widths;
    lxw_row_t row = 0;
    // Every value a text cell, as the counts are shown.
    const auto line = [&](std::initializer_list<std::string> texts) {
        lxw_col_t column = 0;
        for (const std::string& text : texts) {
            if (!text.empty()) worksheet_write_string(sheet, row, column, text.c_str(), nullptr);
            widths.Note(column, text);
            ++column;
        }
        ++row;
    };
    line({lingo_string_utf8("ids_type"), lingo_string_utf8("ids_count"), lingo_string_utf8("ids_perct")});
    const size_t total = ManualMarkTotal(categories);
    for (const CountManualCategory& category : categories)
        line({ManualCategoryName(category), std::to_string(category.marks.size()),
              ManualShareText(category.marks.size(), total)});
    if (total > 0 && categories.size() >= 2)
        line({lingo_string_utf8("ids_total"), std::to_string(total), "100%"});
    widths.Apply(sheet);
    const lxw_error result = workbook_close(book);
    if (result != LXW_NO_ERROR) return lxw_strerror(result);
    return {};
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
    OpenNewWorkbook([&](const std::string& path) {
        return WriteCountXlsx(table, HasImage() ? m_image.get() : nullptr, path);
    });
}

void CScopeView::ManualCountToWorkbook(const std::vector<CountManualCategory>& categories) {
    OpenNewWorkbook([&](const std::string& path) { return WriteManualCountXlsx(categories, path); });
}

void CScopeView::OpenNewWorkbook(const std::function<std::string(const std::string&)>& write) {
    std::string error;
    std::string path;
    {
        wxBusyCursor busy;
        std::error_code failure;
        const std::filesystem::path folder = std::filesystem::temp_directory_path(failure);
        if (failure) {
            error = failure.message();
        } else {
            path = (folder / "countXXXXXX.xlsx").string();
            // A private unique name; the writer replaces the empty file.
            const int fd = ::mkstemps(path.data(), int(std::strlen(".xlsx")));
            if (fd < 0) {
                error = std::strerror(errno);
            } else {
                ::close(fd);
                error = write(path);
                if (!error.empty()) ::unlink(path.c_str());
            }
        }
    }
    if (error.empty()) {
        SpawnProgram({FolderOpenerProgram(), path});
        return;
    }
    SetToolWindowsClosable(false);
    ShowExportError(this, error);
    SetToolWindowsClosable(true);
}
