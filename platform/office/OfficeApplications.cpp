// OfficeApplications.cpp - the application, collection and document objects over our .docx and .xlsx model.
#include "platform/office/OfficeApplications.h"

#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <optional>

#include "platform/office/DispatchMembers.h"
#include "platform/office/ExcelWorkbook.h"
#include "platform/office/OfficeFind.h"
#include "platform/office/OfficePackage.h"
#include "platform/office/OfficeShapes.h"
#include "platform/office/WordDocument.h"

namespace {

constexpr uint16_t kGet = DISPATCH_PROPERTYGET;
constexpr uint16_t kPut = DISPATCH_PROPERTYPUT;
constexpr uint16_t kMethod = DISPATCH_METHOD;

// One file opened by an application: the package in memory until it is saved.
class OpenFile : public MemberDispatch {
  public:
    explicit OpenFile(std::string path) : path_(std::move(path)) {}
    const std::string& Path() const { return path_; }
    bool shown = false;

  protected:
    // Writes the model back into the package and the package to its file.
    HRESULT Save(const std::function<void()>& store) {
        store();
        return package_->Save(path_) ? 0 : STG_E_WRITEFAULT;
    }
    // The package, or null when the file is no package at all.
    OfficePackage* Load() {
        std::optional<OfficePackage> package = OfficePackage::Open(path_);
        if (!package) return nullptr;
        package_ = std::make_unique<OfficePackage>(std::move(*package));
        return package_.get();
    }

  private:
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
        Member("Save", kMethod, [this](const DispatchCall&) { return Save([this] { model->Store(); }); });
    }
    bool Open() {
        OfficePackage* package = Load();
        if (package) model = WordDocument::Load(*package);
        return model.has_value();
    }
    std::optional<WordDocument> model;
};

class RangeObject : public MemberDispatch {
  public:
    explicit RangeObject(DispatchPtr sheet) : sheet_(std::move(sheet)) {
        // The copy opens where the workbook says; selecting a cell changes nothing in the file.
        Member("Select", kMethod, [](const DispatchCall&) { return HRESULT(0); });
    }

  private:
    DispatchPtr sheet_;
};

class WorksheetObject : public MemberDispatch, public std::enable_shared_from_this<WorksheetObject> {
  public:
    WorksheetObject(DispatchPtr book, ExcelSheet& sheet) : sheet(&sheet), book_(std::move(book)) {
        Member("Range", kGet, [this](const DispatchCall& call) {
            if (!call.Arg(0)) return DISP_E_BADPARAMCOUNT;
            call.Return(DispatchPtr(std::make_shared<RangeObject>(shared_from_this())));
            return HRESULT(0);
        });
        Member("Shapes", kGet, [this](const DispatchCall& call) {
            call.Return(MakeExcelShapes(shared_from_this(), *this->sheet));
            return HRESULT(0);
        });
    }
    ExcelSheet* sheet;

  private:
    // The workbook stays open while one of its sheets is held.
    DispatchPtr book_;
};

class ExcelWorkbookObject : public OpenFile, public std::enable_shared_from_this<ExcelWorkbookObject> {
  public:
    explicit ExcelWorkbookObject(std::string path) : OpenFile(std::move(path)) {
        Member("Save", kMethod, [this](const DispatchCall&) { return Save([this] { model->Store(); }); });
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
    std::optional<ExcelWorkbook> model;

  private:
    // The worksheets as the reports reach them: the first one by index 1.
    class Worksheets : public MemberDispatch {
      public:
        explicit Worksheets(std::shared_ptr<ExcelWorkbookObject> book) : book_(std::move(book)) {
            Member("Item", kGet | kMethod, [this](const DispatchCall& call) {
                const Variant* index = call.Arg(0);
                if (!index) return DISP_E_BADPARAMCOUNT;
                if (VariantInt(*index) != 1) return DISP_E_BADINDEX;
                call.Return(
                    DispatchPtr(std::make_shared<WorksheetObject>(book_, book_->model->FirstSheet())));
                return HRESULT(0);
            });
        }

      private:
        std::shared_ptr<ExcelWorkbookObject> book_;
    };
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
            // Whatever was not saved is dropped, as when the application ends.
            files_.clear();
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
        // No prompt or user of ours can be waiting: both settings are taken as given.
        Member("DisplayAlerts", kPut, [](const DispatchCall&) { return HRESULT(0); });
        Member("UserControl", kPut, [](const DispatchCall&) { return HRESULT(0); });
    }

  private:
    // Documents or Workbooks: Open with a path, and Count.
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
            auto workbook = std::make_shared<ExcelWorkbookObject>(path);
            if (!workbook->Open()) return STG_E_DOCFILECORRUPT;
            file = workbook;
        }
        files_.push_back(file);
        call.Return(DispatchPtr(file));
        return 0;
    }

    // The file opened last is the active one.
    WordDocument* ActiveDocument() {
        auto* document = files_.empty() ? nullptr : dynamic_cast<WordDocumentObject*>(files_.back().get());
        return document && document->model ? &*document->model : nullptr;
    }
    ExcelSheet* ActiveSheet() {
        auto* book = files_.empty() ? nullptr : dynamic_cast<ExcelWorkbookObject*>(files_.back().get());
        return book && book->model ? &book->model->ActiveSheet() : nullptr;
    }

    // Each open file not shown yet goes to the desktop's program, as it stands on disk.
    HRESULT Show() {
        for (const auto& file : files_) {
            if (file->shown) continue;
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

bool ProgramFound(const std::string& program) {
    if (program.empty()) return false;
    if (program.find('/') != std::string::npos) return access(program.c_str(), X_OK) == 0;
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "";
    for (size_t start = 0; start <= folders.size();) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        // An empty entry is the current folder.
        const std::string folder = end > start ? folders.substr(start, end - start) : ".";
        if (access((folder + "/" + program).c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

HRESULT CreateOfficeApplication(const std::string& progId, const OfficeHost& host, DispatchPtr& out) {
    const bool word = progId == "Word.Application";
    if (!word && progId != "Excel.Application") return CO_E_CLASSSTRING;
    // Without the program that shows the documents, the application is not there for the user.
    if (!ProgramFound(host.opener)) return CO_E_CLASSSTRING;
    out = std::make_shared<OfficeApplication>(word, host);
    return 0;
}

WordDocument* WordDocumentOf(DispatchObject& document) {
    auto* object = dynamic_cast<WordDocumentObject*>(&document);
    return object && object->model ? &*object->model : nullptr;
}

ExcelSheet* ExcelSheetOf(DispatchObject& worksheet) {
    auto* object = dynamic_cast<WorksheetObject*>(&worksheet);
    return object ? object->sheet : nullptr;
}
