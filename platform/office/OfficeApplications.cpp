// OfficeApplications.cpp - the application, collection and document objects over our .docx and .xlsx model.
#include "platform/office/OfficeApplications.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/office/DispatchMembers.h"
#include "platform/office/ExcelWorkbook.h"
#include "platform/office/OfficeFind.h"
#include "platform/office/OfficePackage.h"
#include "platform/office/OfficeShapes.h"
#include "platform/office/WordDocument.h"
#include "platform/office/WordTables.h"

namespace {

constexpr uint16_t kGet = DISPATCH_PROPERTYGET;
constexpr uint16_t kPut = DISPATCH_PROPERTYPUT;
constexpr uint16_t kMethod = DISPATCH_METHOD;

// The worksheet's last row and column.
constexpr int kLastRow = 1048576;
constexpr int kLastColumn = 16384;
// The most cells one Value put fills: a value for a whole sheet would write billions of cells.
constexpr int64_t kMostCellsPut = 1 << 20;
// Range.PasteSpecial's paste type that copies formats only.
constexpr int32_t kPasteFormats = -4122;

// One file opened or made by an application: the package in memory until it is saved.
class OpenFile : public MemberDispatch {
  public:
    // A file made by the application has no path until it is first written.
    explicit OpenFile(std::string path) : made_(path.empty()), path_(std::move(path)) {}
    const std::string& Path() const { return path_; }
    bool Made() const { return made_; }
    bool shown = false;

    // Writes the model back into the package and the package to its file; a made file gets a new
    // file of its own in the temporary folder.
    HRESULT Save() {
        StoreModel();
        if (path_.empty()) {
            std::error_code failure;
            const std::filesystem::path folder = std::filesystem::temp_directory_path(failure);
            if (failure) return STG_E_WRITEFAULT;
            std::string path = (folder / ("Book" + std::string(kUniqueSuffix) + Extension())).string();
            const int fd = ::mkstemps(path.data(), int(Extension().size()));
            if (fd < 0) return STG_E_WRITEFAULT;
            ::close(fd);
            path_ = std::move(path);
        }
        return package_->Save(path_) ? 0 : STG_E_WRITEFAULT;
    }
    // Removes the file a made file was written to.
    void Discard() {
        if (made_ && !path_.empty()) ::unlink(path_.c_str());
    }

  protected:
    // The package, or null when the file is no package at all.
    OfficePackage* Load() {
        std::optional<OfficePackage> package = OfficePackage::Open(path_);
        if (!package) return nullptr;
        return Adopt(std::move(*package));
    }
    OfficePackage* Adopt(OfficePackage package) {
        package_ = std::make_unique<OfficePackage>(std::move(package));
        return package_.get();
    }
    virtual void StoreModel() = 0;
    virtual std::string Extension() const = 0;

  private:
    static constexpr const char* kUniqueSuffix = "XXXXXX";
    bool made_;
    std::string path_;
    std::unique_ptr<OfficePackage> package_;
};

class WordDocumentObject : public OpenFile, public std::enable_shared_from_this<WordDocumentObject> {
  public:
    explicit WordDocumentObject(std::string path) : OpenFile(std::move(path)) {
        for (bool inlineShapes : {true, false})
            Member(inlineShapes ? "InlineShapes" : "Shapes", kGet,
                   [this, inlineShapes](const DispatchCall& call) {
                       call.Return(MakeWordShapes(shared_from_this(), *model, inlineShapes));
                       return HRESULT(0);
                   });
        Member("Tables", kGet, [this](const DispatchCall& call) {
            // Read once: every object of a table then sees the rows and columns the others added.
            if (!tablesRead_)
                for (WordTable& table : model->Tables())
                    tables_.push_back(std::make_shared<WordTable>(std::move(table)));
            tablesRead_ = true;
            call.Return(MakeWordTables(shared_from_this(), tables_, model->TextWidth()));
            return HRESULT(0);
        });
        Member("Save", kMethod, [this](const DispatchCall&) { return Save(); });
    }
    bool Open() {
        OfficePackage* package = Load();
        if (package) model = WordDocument::Load(*package);
        return model.has_value();
    }
    std::optional<WordDocument> model;

  private:
    void StoreModel() override { model->Store(); }
    std::string Extension() const override { return ".docx"; }

    std::vector<std::shared_ptr<WordTable>> tables_;
    bool tablesRead_ = false;
};

class WorksheetObject;

// Rows copied with Copy, for PasteSpecial, until CutCopyMode ends the copy mode.
struct CopiedRows {
    std::shared_ptr<WorksheetObject> sheet;
    int first = 0, last = 0;
};

// What the objects of one Excel application share.
struct ExcelSession {
    std::weak_ptr<DispatchObject> application;
    std::optional<CopiedRows> copied;
};
using SessionPtr = std::shared_ptr<ExcelSession>;

// A rectangle of cells, or whole rows or whole columns; rows and columns from 1.
struct CellArea {
    int top = 1, left = 1, bottom = 1, right = 1;
    bool wholeRows = false, wholeColumns = false;
};

// "B2" or "B2:C4" as an area; false for any other text.
bool ParseArea(const Variant& value, CellArea& area) {
    if (!std::holds_alternative<std::string>(value)) return false;
    const std::string text = VariantText(value);
    const size_t colon = text.find(':');
    int row = 0, column = 0, lastRow = 0, lastColumn = 0;
    if (!ExcelParseAddress(text.substr(0, colon), row, column)) return false;
    if (colon == std::string::npos) {
        lastRow = row;
        lastColumn = column;
    } else if (!ExcelParseAddress(text.substr(colon + 1), lastRow, lastColumn)) {
        return false;
    }
    area.top = std::min(row, lastRow);
    area.bottom = std::max(row, lastRow);
    area.left = std::min(column, lastColumn);
    area.right = std::max(column, lastColumn);
    return true;
}

// "3:5" (or "3") as whole rows; false for any other text.
bool ParseRows(const Variant& value, CellArea& area) {
    if (!std::holds_alternative<std::string>(value)) return false;
    const std::string text = VariantText(value);
    const char* end = text.data() + text.size();
    int first = 0, last = 0;
    auto read = std::from_chars(text.data(), end, first);
    if (read.ec != std::errc()) return false;
    last = first;
    if (read.ptr != end && *read.ptr == ':') read = std::from_chars(read.ptr + 1, end, last);
    if (read.ec != std::errc() || read.ptr != end) return false;
    if (first < 1 || last < first || last > kLastRow) return false;
    area = {first, 1, last, kLastColumn, true, false};
    return true;
}

class WorksheetObject : public MemberDispatch, public std::enable_shared_from_this<WorksheetObject> {
  public:
    WorksheetObject(DispatchPtr book, ExcelSheet& sheet, SessionPtr session);
    ExcelSheet* sheet;
    SessionPtr session;

  private:
    // The workbook stays open while one of its sheets is held.
    DispatchPtr book_;
};

// A range of a worksheet. Whole rows insert, copy and take pasted formats; whole columns fit
// their widths; cells take and give values.
class RangeObject : public MemberDispatch {
  public:
    RangeObject(std::shared_ptr<WorksheetObject> owner, CellArea area)
        : owner_(std::move(owner)), area_(area) {
        ExcelSheet& sheet = *owner_->sheet;
        // The copy opens where the workbook says; selecting a cell changes nothing in the file.
        Member("Select", kMethod, [](const DispatchCall&) { return HRESULT(0); });
        Member("Value", kGet | kPut, [this, &sheet](const DispatchCall& call) {
            if (area_.wholeRows || area_.wholeColumns) return DISP_E_TYPEMISMATCH;
            if (call.kind & kPut) return PutValue(sheet, *call.PutValue());
            if (std::optional<std::string> text = sheet.CellText(area_.top, area_.left))
                call.Return(std::move(*text));
            else if (std::optional<double> number = sheet.CellNumber(area_.top, area_.left))
                call.Return(*number);
            else
                call.Return(Variant());
            return HRESULT(0);
        });
        Member("NumberFormat", kPut, [this, &sheet](const DispatchCall& call) {
            const Variant& code = *call.PutValue();
            if (area_.wholeRows || area_.wholeColumns || !std::holds_alternative<std::string>(code))
                return DISP_E_TYPEMISMATCH;
            if (int64_t(area_.bottom - area_.top + 1) * (area_.right - area_.left + 1) > kMostCellsPut)
                return DISP_E_BADINDEX;
            for (int row = area_.top; row <= area_.bottom; ++row)
                for (int column = area_.left; column <= area_.right; ++column)
                    if (!sheet.SetCellNumberFormat(row, column, VariantText(code)))
                        return DISP_E_MEMBERNOTFOUND;
            return HRESULT(0);
        });
        Member("EntireColumn", kGet, [this](const DispatchCall& call) {
            call.Return(DispatchPtr(std::make_shared<RangeObject>(
                owner_, CellArea{1, area_.left, kLastRow, area_.right, false, true})));
            return HRESULT(0);
        });
        Member("AutoFit", kMethod, [this, &sheet](const DispatchCall&) {
            if (!area_.wholeColumns) return DISP_E_MEMBERNOTFOUND;
            for (int column = area_.left; column <= area_.right; ++column)
                sheet.FitColumn(column);
            return HRESULT(0);
        });
        Member("Height", kGet, [this, &sheet](const DispatchCall& call) {
            if (area_.wholeColumns) return DISP_E_TYPEMISMATCH;
            double height = 0;
            for (int row = area_.top; row <= area_.bottom; ++row)
                height += sheet.RowHeight(row);
            call.Return(height);
            return HRESULT(0);
        });
        Member("Insert", kMethod, [this, &sheet](const DispatchCall&) {
            if (!area_.wholeRows) return DISP_E_MEMBERNOTFOUND;
            // New rows take the place of these, which move down and stay this range.
            const int count = area_.bottom - area_.top + 1;
            if (area_.bottom + count > kLastRow) return DISP_E_BADINDEX;
            sheet.InsertRows(area_.top, count);
            area_.top += count;
            area_.bottom += count;
            return HRESULT(0);
        });
        Member("Copy", kMethod, [this](const DispatchCall&) {
            if (!area_.wholeRows) return DISP_E_MEMBERNOTFOUND;
            owner_->session->copied = CopiedRows{owner_, area_.top, area_.bottom};
            return HRESULT(0);
        });
        Member("PasteSpecial", kMethod, [this, &sheet](const DispatchCall& call) {
            const std::optional<CopiedRows>& copied = owner_->session->copied;
            const Variant* type = call.Arg(0);
            if (!area_.wholeRows || !type || VariantInt(*type) != kPasteFormats) return DISP_E_MEMBERNOTFOUND;
            if (!copied || copied->sheet->sheet != owner_->sheet) return DISP_E_TYPEMISMATCH;
            // The copied rows repeat down the target rows.
            const int height = copied->last - copied->first + 1;
            const int first = copied->first;
            for (int row = area_.top; row <= area_.bottom; ++row)
                sheet.CopyRowFormats(first + (row - area_.top) % height, row);
            return HRESULT(0);
        });
        Member("Application", kGet, [this](const DispatchCall& call) {
            call.Return(DispatchPtr(owner_->session->application.lock()));
            return HRESULT(0);
        });
    }

  private:
    HRESULT PutValue(ExcelSheet& sheet, const Variant& value) {
        const bool text = std::holds_alternative<std::string>(value);
        if (!text && !std::holds_alternative<int16_t>(value) && !std::holds_alternative<int32_t>(value) &&
            !std::holds_alternative<float>(value) && !std::holds_alternative<double>(value))
            return DISP_E_TYPEMISMATCH;
        if (int64_t(area_.bottom - area_.top + 1) * (area_.right - area_.left + 1) > kMostCellsPut)
            return DISP_E_BADINDEX;
        double number = 0;
        if (const auto* d = std::get_if<double>(&value))
            number = *d;
        else if (const auto* f = std::get_if<float>(&value))
            number = *f;
        else
            number = VariantInt(value);
        for (int row = area_.top; row <= area_.bottom; ++row)
            for (int column = area_.left; column <= area_.right; ++column)
                if (text)
                    sheet.SetCellText(row, column, VariantText(value));
                else
                    sheet.SetCellNumber(row, column, number);
        return 0;
    }

    std::shared_ptr<WorksheetObject> owner_;
    CellArea area_;
};

WorksheetObject::WorksheetObject(DispatchPtr book, ExcelSheet& sheet, SessionPtr session)
    : sheet(&sheet), session(std::move(session)), book_(std::move(book)) {
    Member("Range", kGet, [this](const DispatchCall& call) {
        const Variant* first = call.Arg(0);
        const Variant* second = call.Arg(1);
        CellArea area, other;
        if (!first) return DISP_E_BADPARAMCOUNT;
        if (!ParseArea(*first, area) || (second && !ParseArea(*second, other))) return DISP_E_TYPEMISMATCH;
        if (second) {
            area.top = std::min(area.top, other.top);
            area.left = std::min(area.left, other.left);
            area.bottom = std::max(area.bottom, other.bottom);
            area.right = std::max(area.right, other.right);
        }
        call.Return(DispatchPtr(std::make_shared<RangeObject>(shared_from_this(), area)));
        return HRESULT(0);
    });
    Member("Rows", kGet, [this](const DispatchCall& call) {
        const Variant* rows = call.Arg(0);
        CellArea area;
        if (!rows) return DISP_E_BADPARAMCOUNT;
        if (!ParseRows(*rows, area)) return DISP_E_TYPEMISMATCH;
        call.Return(DispatchPtr(std::make_shared<RangeObject>(shared_from_this(), area)));
        return HRESULT(0);
    });
    Member("Shapes", kGet, [this](const DispatchCall& call) {
        call.Return(MakeExcelShapes(shared_from_this(), *this->sheet));
        return HRESULT(0);
    });
}

class ExcelWorkbookObject : public OpenFile, public std::enable_shared_from_this<ExcelWorkbookObject> {
  public:
    ExcelWorkbookObject(std::string path, SessionPtr session)
        : OpenFile(std::move(path)), session_(std::move(session)) {
        Member("Save", kMethod, [this](const DispatchCall&) { return Save(); });
        Member("Worksheets", kGet, [this](const DispatchCall& call) {
            call.Return(DispatchPtr(std::make_shared<Worksheets>(shared_from_this())));
            return HRESULT(0);
        });
    }
    bool Open() {
        OfficePackage* package = Load();
        if (package) model = ExcelWorkbook::Load(*package);
        return model.has_value();
    }
    bool New() {
        model = ExcelWorkbook::LoadNew(*Adopt(ExcelWorkbook::NewPackage()));
        return model.has_value();
    }
    std::optional<ExcelWorkbook> model;

  private:
    void StoreModel() override { model->Store(); }
    std::string Extension() const override { return ".xlsx"; }

    // The worksheets as the reports and exports reach them: the first one by index 1.
    class Worksheets : public MemberDispatch {
      public:
        explicit Worksheets(std::shared_ptr<ExcelWorkbookObject> book) : book_(std::move(book)) {
            Member("Item", kGet | kMethod, [this](const DispatchCall& call) {
                const Variant* index = call.Arg(0);
                if (!index) return DISP_E_BADPARAMCOUNT;
                if (VariantInt(*index) != 1) return DISP_E_BADINDEX;
                call.Return(DispatchPtr(
                    std::make_shared<WorksheetObject>(book_, book_->model->FirstSheet(), book_->session_)));
                return HRESULT(0);
            });
        }

      private:
        std::shared_ptr<ExcelWorkbookObject> book_;
    };

    SessionPtr session_;
};

class OfficeApplication : public MemberDispatch, public std::enable_shared_from_this<OfficeApplication> {
  public:
    OfficeApplication(bool word, OfficeHost host) : word_(word), host_(std::move(host)) {
        Member(word ? "Documents" : "Workbooks", kGet, [this](const DispatchCall& call) {
            call.Return(DispatchPtr(std::make_shared<Collection>(shared_from_this())));
            return HRESULT(0);
        });
        Member("Visible", kPut, [this](const DispatchCall& call) {
            return VariantInt(*call.PutValue()) != 0 ? Show() : HRESULT(0);
        });
        Member("Quit", kMethod, [this](const DispatchCall&) {
            // Whatever was not saved is dropped, as when the application ends; so is a made file the
            // user never saw.
            for (const auto& file : files_)
                if (!file->shown) file->Discard();
            files_.clear();
            session->copied.reset();
            return HRESULT(0);
        });
        if (word) {
            Member("Selection", kGet, [this](const DispatchCall& call) {
                call.Return(
                    MakeWordSelection([self = shared_from_this()] { return self->ActiveDocument(); }));
                return HRESULT(0);
            });
            return;
        }
        Member("Cells", kGet, [this](const DispatchCall& call) {
            call.Return(MakeExcelCells([self = shared_from_this()] { return self->ActiveSheet(); }));
            return HRESULT(0);
        });
        Member("CutCopyMode", kPut, [this](const DispatchCall& call) {
            if (VariantInt(*call.PutValue()) == 0) session->copied.reset();
            return HRESULT(0);
        });
        // No prompt or user of ours can be waiting: both settings are taken as given.
        Member("DisplayAlerts", kPut, [](const DispatchCall&) { return HRESULT(0); });
        Member("UserControl", kPut, [](const DispatchCall&) { return HRESULT(0); });
    }
    // Copied rows hold their sheet, which holds the session.
    ~OfficeApplication() override { session->copied.reset(); }

    const SessionPtr session = std::make_shared<ExcelSession>();

  private:
    // Documents or Workbooks: Open with a path, and Count; Workbooks also Add.
    class Collection : public MemberDispatch {
      public:
        explicit Collection(std::shared_ptr<OfficeApplication> application) : app_(std::move(application)) {
            Member("Open", kMethod, [this](const DispatchCall& call) {
                const Variant* path = call.Arg(0);
                if (!path) return DISP_E_BADPARAMCOUNT;
                if (!std::holds_alternative<std::string>(*path)) return DISP_E_TYPEMISMATCH;
                return app_->Open(VariantText(*path), call);
            });
            Member("Count", kGet, [this](const DispatchCall& call) {
                call.Return(int32_t(app_->files_.size()));
                return HRESULT(0);
            });
            if (app_->word_) return;
            Member("Add", kMethod, [this](const DispatchCall& call) {
                // A template file is never asked for: the argument only says a worksheet is wanted.
                const Variant* kind = call.Arg(0);
                if (kind && std::holds_alternative<std::string>(*kind)) return DISP_E_TYPEMISMATCH;
                auto workbook = std::make_shared<ExcelWorkbookObject>(std::string(), app_->session);
                if (!workbook->New()) return STG_E_DOCFILECORRUPT;
                app_->files_.push_back(workbook);
                call.Return(DispatchPtr(workbook));
                return HRESULT(0);
            });
        }

      private:
        std::shared_ptr<OfficeApplication> app_;
    };

    HRESULT Open(const std::string& path, const DispatchCall& call) {
        std::shared_ptr<OpenFile> file;
        if (word_) {
            auto document = std::make_shared<WordDocumentObject>(path);
            if (!document->Open()) return STG_E_DOCFILECORRUPT;
            file = document;
        } else {
            auto workbook = std::make_shared<ExcelWorkbookObject>(path, session);
            if (!workbook->Open()) return STG_E_DOCFILECORRUPT;
            file = workbook;
        }
        files_.push_back(file);
        call.Return(DispatchPtr(file));
        return 0;
    }

    // The file opened or made last is the active one.
    WordDocument* ActiveDocument() {
        auto* document = files_.empty() ? nullptr : dynamic_cast<WordDocumentObject*>(files_.back().get());
        return document && document->model ? &*document->model : nullptr;
    }
    ExcelSheet* ActiveSheet() {
        auto* book = files_.empty() ? nullptr : dynamic_cast<ExcelWorkbookObject*>(files_.back().get());
        return book && book->model ? &book->model->ActiveSheet() : nullptr;
    }

    // Each file not shown yet goes to the desktop's program: an opened one as it stands on disk, a
    // made one written to a new file first, since the program can only show a file.
    HRESULT Show() {
        for (const auto& file : files_) {
            if (file->shown) continue;
            if (file->Made())
                if (const HRESULT hr = file->Save(); hr < 0) return hr;
            if (!host_.start || !host_.start({host_.opener, file->Path()})) return CO_E_SERVER_EXEC_FAILURE;
            file->shown = true;
        }
        return 0;
    }

    bool word_;
    OfficeHost host_;
    std::vector<std::shared_ptr<OpenFile>> files_;
};

}  // namespace

HRESULT CreateOfficeApplication(const std::string& progId, const OfficeHost& host, DispatchPtr& out) {
    const bool word = progId == "Word.Application";
    if (!word && progId != "Excel.Application") return CO_E_CLASSSTRING;
    auto application = std::make_shared<OfficeApplication>(word, host);
    application->session->application = application;
    out = std::move(application);
    return 0;
}
