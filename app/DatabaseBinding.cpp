// DatabaseBinding.cpp - the profile adapter and the main-frame messages of the image database.
#include "app/DatabaseBinding.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "app/FrameMessage.h"
#include "app/MainFrame.h"
#include "app/Profile.h"
#include "app/images/ImageFrames.h"
#include "app/images/ReportCommands.h"
#include "files/CaptureMetadata.h"
#include "files/FileTexts.h"
#include "files/ImageFileInfo.h"
#include "files/PackedDib.h"
#include "measure/layers/LayerSet.h"
#include "platform/lingo/Utf.h"
#include "platform/picfile/DibLayout.h"
#include "platform/picfile/PicFile.h"
#include "records/ReportTemplates.h"
#include "records/database/DbImageFiles.h"
#include "records/dbframe/DbCommands.h"
#include "records/dbframe/DbEnvironment.h"
#include "records/dbframe/DbInsertCommand.h"
#include "view/ExportOptionsDlg.h"
#include "view/ScopeView.h"
#include "view/SpawnProgram.h"
#include "view/ViewEnvironment.h"
#include "view/dib/ExportRender.h"

namespace {

class ProfileForDb : public DbProfile {
  public:
    explicit ProfileForDb(Profile& profile) : profile_(profile) {}
    std::string GetString(const std::string& section, const std::string& name,
                          const std::string& def) const override {
        return profile_.GetString(section, name, def);
    }
    int GetInt(const std::string& section, const std::string& name, int def) const override {
        return profile_.GetInt(section, name, def);
    }
    void WriteString(const std::string& section, const std::string& name, const std::string& value) override {
        profile_.WriteString(section, name, value);
    }
    void WriteInt(const std::string& section, const std::string& name, int value) override {
        profile_.WriteInt(section, name, value);
    }

  private:
    Profile& profile_;
};

std::unique_ptr<ProfileForDb>& Adapter() {
    static std::unique_ptr<ProfileForDb> adapter;
    return adapter;
}

// A private folder (mode 0700) for the copies of the images, removed when done.
class CopyFolder {
  public:
    CopyFolder() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/vireon-db-XXXXXX";
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~CopyFolder() {
        if (!path_.empty()) ::rmdir(path_.c_str());
    }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

// A stored image decoded with its measurement layers' blob; one warning when it cannot be decoded.
DibBuffer DecodeStoredImage(CMainFrame& main, const DbImageFile& file, ImageFileInfo& info,
                            std::vector<uint8_t>& layers) {
    info.Set<uint32_t>(picrec::kLayerDataSize, 1);
    uint8_t* picture = PicFile_OpenMemory(file.bytes.data(), file.bytes.size(), info.data());
    DibBuffer image;
    if (picture && CheckDib(picture, DibBlockSize(*DibHeader(picture)))) image = CopyDib(picture);
    PicFile_Free(picture);
    if (uint8_t* layerData = info.LayerData()) {
        layers.assign(layerData, layerData + info.LayerDataSize());
        PicFile_Free(layerData);
        info.SetLayerData(nullptr, 0);
    }
    if (!image) {
        std::string text = FileText("ids_erropenfile");
        const std::string detail = Utf16ToUtf8(info.Message());
        if (!detail.empty()) text += "\n" + detail;
        if (!file.name.empty()) text += "\n" + file.name;
        wxMessageBox(wxString::FromUTF8(text), wxTheApp->GetAppDisplayName(), wxOK | wxICON_WARNING, &main);
    }
    return image;
}

// The report of a record's stored images: each with its stored measurements drawn in with the stored label
// font, and their rows.
void ReportStoredImages(CMainFrame& main, const std::vector<DbImageFile>& files,
                        const std::optional<std::string>& name) {
    SettingsStore& settings = main.imageFrames().settings();
    ReportRequest request;
    for (const DbImageFile& file : files) {
        ImageFileInfo info;
        std::vector<uint8_t> blob;
        const DibBuffer image = DecodeStoredImage(main, file, info, blob);
        if (!image) continue;
        const BitmapInfoHeader& header = *DibHeader(image.get());
        LayerSet layers;
        layers.SetImage(image.get());
        layers.SetImageRect({0, 0, header.biWidth, int32_t(DibHeight(header))});
        layers.SetResolution(info.Resolution());
        if (!blob.empty()) layers.LoadFromBlob(blob.data(), blob.size());
        const CExportOptionsDlg stored(&main, settings, int(DibHeight(header)));
        DibBuffer burnt = BurnLayersIntoImage(image.get(), layers, stored.FontHeight(), stored.FontWeight());
        if (!burnt) continue;
        request.images.push_back(std::move(burnt));
        CollectLayerMeasurements(layers, request.tables);
    }
    if (request.images.empty()) return;
    DescribeReportColumns(request);
    RunReport(request, name, &main, settings, ReportProgramFolder());
}

// A stored image decoded and shown in a new image window titled with its stored name; one warning when it
// cannot be decoded.
void OpenStoredImage(CMainFrame& main, const DbImageFile& file) {
    ImageFileInfo info;
    std::vector<uint8_t> layers;
    DibBuffer image = DecodeStoredImage(main, file, info, layers);
    if (!image) return;
    // The file's capture values go with the image, as they do for a file opened from disk.
    CaptureMetadata metadata;
    CopySaveInfoToMetadata(metadata, &info);
    CScopeView* view =
        main.imageFrames().NewCapturedImageFrame(std::move(image), std::move(layers), 0, &metadata);
    if (!view) return;
    if (!file.name.empty()) view->Document().Rename(file.name);
    // Saved back in the format it was stored in, whatever its name says: a name need not have an extension.
    view->Document().Info().SetFormatId(info.FormatId());
    // The image is the stored file as it is: nothing to save yet, and File Save writes it back.
    view->Document().SetDatabaseFile(file.cid);
}

// File Save of an image from the database: a copy in its stored format replaces the stored file's bytes.
// A database error, or a stored file that is gone, is shown once and the image stays modified. Without a
// connection the image is saved as a file.
bool SaveViewToDatabase(CMainFrame& main, CScopeView& view) {
    ImageDocument& document = view.Document();
    if (!DbCanInsert()) return document.SaveImage();
    DbImageFile file;
    file.cid = document.DatabaseFileId();
    {
        CopyFolder folder;
        const uint64_t limit = g_pDb->FileLimit();
        uint64_t size = 0;
        if (folder.path().empty()) return false;
        if (!document.SaveCopyToTemp(folder.path(), file.bytes, limit, &size)) {
            if (size > limit) ShowDbNotices({*g_pDb->CheckFileSize(size, true)}, &main);
            return false;
        }
    }
    std::optional<OdbcError> error;
    {
        wxBusyCursor wait;
        error = UpdateDbImageFile(g_pDb->Connection(), file);
    }
    if (error) {
        ReportDbError(*error, &main);
        return false;
    }
    // An update of a file deleted meanwhile succeeds without storing anything: the image is not saved.
    if (g_pDb->QueryInt(DbStatement{"SELECT COUNT(*) FROM TBIMGTX WHERE CID = ?", {file.cid}}) == 0) {
        wxMessageBox(wxString::FromUTF8(FileText("ids_filenofound") + "\n" + file.cid),
                     wxTheApp->GetAppDisplayName(), wxOK | wxICON_WARNING, &main);
        return false;
    }
    document.SetDatabaseFile(file.cid);
    return true;
}

}  // namespace

namespace {

// Copies of the views' images in their own formats stored as the images of one new record; each copy then
// carries its file id. An image with a file of its own is stored under that file's name, any other without
// a name.
bool InsertCopies(const std::vector<CScopeView*>& views, wxWindow* parent, std::vector<DbImageFile>& images) {
    if (!DbCanInsert()) return false;
    {
        CopyFolder folder;
        if (folder.path().empty()) return false;
        // Each copy is measured before it is read: one too large refuses the record at once.
        const uint64_t limit = g_pDb->FileLimit();
        for (CScopeView* view : views) {
            DbImageFile image;
            uint64_t size = 0;
            if (!view->Document().SaveCopyToTemp(folder.path(), image.bytes, limit, &size)) {
                if (size <= limit) continue;
                ShowDbNotices({*g_pDb->CheckFileSize(size, true)}, parent);
                return false;
            }
            if (view->Document().IsFileBacked()) image.name = DbFileBaseName(view->SourcePath());
            images.push_back(std::move(image));
        }
    }
    if (images.empty()) return false;
    return InsertIntoDatabase(images, parent);
}

}  // namespace

bool InsertViewsIntoDatabase(const std::vector<CScopeView*>& views, wxWindow* parent) {
    std::vector<DbImageFile> images;
    return InsertCopies(views, parent, images);
}

bool InsertViewIntoDatabase(CScopeView& view, wxWindow* parent) {
    std::vector<DbImageFile> images;
    if (!InsertCopies({&view}, parent, images)) return false;
    view.Document().SetDatabaseFile(images.front().cid);
    return true;
}

void BindImageDatabase(CMainFrame& main, Profile& profile) {
    Adapter() = std::make_unique<ProfileForDb>(profile);
    DbEnvironment& environment = GetDbEnvironment();
    environment.profile = Adapter().get();
    environment.mainFrame = &main;
    environment.postToMain = [&main](int message, intptr_t wParam) {
        PostFrameMessage(&main, message, wParam, 0);
    };
    environment.openImage = [&main](const DbImageFile& file) { OpenStoredImage(main, file); };
    environment.reportImages = [&main](const std::vector<DbImageFile>& files,
                                       const std::optional<std::string>& name) {
        ReportStoredImages(main, files, name);
    };
    GetViewEnvironment().saveToDatabase = [&main](CScopeView& view) {
        return SaveViewToDatabase(main, view);
    };
    environment.openFile = [](const std::string& path) {
        return SpawnProgram({FolderOpenerProgram(), path});
    };
    InstallDatabaseCommands(main);
}

void SetDatabaseTempFolder(const std::string& folder) {
    GetDbEnvironment().tempFolder = folder;
}

void UnbindImageDatabase() {
    // The main frame is going: the database frame closes without telling it.
    GetDbEnvironment().postToMain = nullptr;
    OnDbDisconnect();
    GetDbEnvironment() = DbEnvironment{};
    GetViewEnvironment().saveToDatabase = nullptr;
    Adapter().reset();
}
