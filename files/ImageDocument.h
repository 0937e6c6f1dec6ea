// ImageDocument.h - one image view's file state: open, attach, save, title; and what its window does.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "files/CaptureMetadata.h"
#include "files/FileContext.h"
#include "files/ImageFileInfo.h"
#include "files/SerFile.h"
#include "files/ViewKind.h"
#include "platform/picfile/DibLayout.h"

struct LocalTime;
struct NamingSettings;

// The measurement layers of an image as the file code sees them: a blob to embed in a file and
// to load back, and the calibration.
class LayerStore {
  public:
    virtual ~LayerStore() = default;
    virtual bool HasLayers() const = 0;
    virtual double Resolution() const = 0;  // pixels per metre
    virtual void SetResolution(double pixelsPerMetre) = 0;
    // The blob of every layer and the calibration; empty when it cannot be built.
    virtual std::vector<uint8_t> SaveBlob() const = 0;
    virtual size_t BlobSize() const = 0;
    virtual bool LoadBlob(const uint8_t* data, size_t size) = 0;
    // The blob of an otherwise empty layer set that holds only this calibration.
    virtual std::vector<uint8_t> CalibrationBlob(double pixelsPerMetre) const = 0;
};

// What the image's window does for the document: it owns the image, and does zoom, layout,
// undo, recent files, closing and the Save As dialog.
class DocumentHost {
  public:
    virtual ~DocumentHost() = default;
    // The image the window shows; null when it has none.
    virtual uint8_t* Image() const = 0;
    // The window takes `image` (null: none), freeing the one it had.
    virtual void TakeImage(DibBuffer image) = 0;
    virtual void SetTitle(const std::string& title) = 0;
    // Zoom (numerator, denominator) at which an image of this size fits the main window.
    virtual std::pair<int, int> FitZoom(int width, int height) = 0;
    // The image, zoom or calibration changed: lay the view out again and repaint.
    virtual void ImageChanged(int zoomNumerator, int zoomDenominator) = 0;
    // A new image: the undo history starts again with an entry holding a copy of it, titled
    // "ids_open" for title id 0, else by the title id.
    virtual void StartUndoHistory(const std::string& path, const uint8_t* image, int titleId) = 0;
    virtual void AddToRecentFiles(const std::string& path) = 0;
    // A failed open: the empty frame closes.
    virtual void CloseFrame() = 0;
    // The Save As dialog: true when the user confirmed; `path` in: proposed, out: chosen.
    virtual bool RunSaveAsDialog(const uint8_t* image, std::string& path, ImageFileInfo& info) = 0;
};

// The file state of one image view: where its image came from, its open-and-save record, the
// modified flags and the title; opening, attaching and saving.
class ImageDocument {
  public:
    ImageDocument(const FileContext& ctx, DocumentHost& host, LayerStore& layers, int kind = StillImage);

    // Opens a file or an http/https URL; false (with one message shown and the frame closed)
    // when no image resulted.
    bool LoadFile(const std::string& path);
    // A SER sequence's frame by selector (SerFile::ReadFrame) in place of the shown one; false
    // when this is no SER view or the frame cannot be read (the image shown stays).
    bool ShowSerFrame(int32_t selector);
    // Removes the shown frame from the SER file and shows the one that followed it.
    bool DeleteSerFrame();
    const SerFile* Ser() const { return ser_.get(); }
    // Gives a fresh view its image (owned from now on) and the layer data to load. An empty path
    // makes an untitled image; a path beginning with "*" names it without a file.
    const uint8_t* AttachImage(DibBuffer image, std::vector<uint8_t> layerData, int zoomNumerator,
                               int zoomDenominator, const std::string& path, const CaptureMetadata* metadata,
                               bool captured, double pixelsPerMetre);
    // Replaces the image; unless `undoTitle` is -1 the undo history starts again with it.
    void ReplaceImage(DibBuffer image, int undoTitle);
    // Frees the image and forgets where it came from and its modified state.
    void FreeImage();
    // Names the image without touching its modified state.
    void SetPath(const std::string& path);
    // The user's name for an image without a file: its title, and the name Quick Save gives it.
    void Rename(const std::string& name);
    bool NameChanged() const { return nameChanged_; }
    // The image is the stored file `id` of the image database as it is now: File Save writes it back
    // there, and nothing is left to save.
    void SetDatabaseFile(const std::string& id);
    // The id of the stored file the image came from; empty for an image of no database.
    const std::string& DatabaseFileId() const { return databaseFileId_; }

    // File Save: true when saved or nothing to do.
    bool SaveImage();
    // Save As of the view's image: true when saved.
    bool SaveStillImageAs();
    // Save As of an image that is not the view's own (a grabbed live frame, still owned by the
    // caller) with its capture values; a plain frame carries no measurements.
    bool SaveImageAs(uint8_t* image, double pixelsPerMetre, bool rawPlane, bool plainFrame,
                     const CaptureMetadata* metadata);
    // A copy of the image (with its layers in microscope mode) as the bytes of a file of the
    // view's type, written through a file of its own in the program's private `tempFolder` that
    // is removed afterwards. False for live views, views without an image and failed saves, and for a
    // copy larger than `maxBytes`, which is never read into memory; `size` then tells its size.
    bool SaveCopyToTemp(const std::string& tempFolder, std::vector<uint8_t>& bytes,
                        uint64_t maxBytes = UINT64_MAX, uint64_t* size = nullptr);
    // Quick Save of a still image: a file-backed microscope image whose file can take its layers is
    // saved in place; any other becomes a new file in `naming.folder` under an automatic name (the
    // image's own name when the user gave it one) and from then on is backed by that file. False
    // when nothing was written; the user has been told why.
    bool QuickSave(const NamingSettings& naming, const LocalTime* captureTime);
    // The same with the naming of the profile, at the current time.
    bool QuickSave();
    // Batch Save of an image without a file: a new file named by `naming` (the counter for the
    // counter style, the image's own name when the user gave it one), backed by it from then on.
    bool SaveBatchCopy(const NamingSettings& naming, uint32_t counter);
    // The path the last successful Quick Save wrote.
    const std::string& LastQuickSavePath() const { return lastQuickSave_; }
    // Enabling of File Save for still views (live views follow their frame's grab state).
    bool SaveEnabled() const;

    void MarkImageModified();
    void MarkLayersModified();
    bool IsImageModified() const { return imageModified_; }
    bool IsLayerModified() const;
    // The layers-modified mark as set, before the mode and the file origin are considered.
    bool LayersMarked() const { return layersModified_; }
    std::string FrameTitle() const;

    const uint8_t* Image() const { return host_.Image(); }
    const FileContext& Context() const { return ctx_; }
    const std::string& Path() const { return path_; }
    bool IsFileBacked() const { return fileBacked_; }
    bool IsUrl() const { return url_; }
    bool IsCaptured() const { return captured_; }
    bool OpenedFromFile() const { return openedFromFile_; }
    uint32_t UntitledNumber() const { return untitledNumber_; }
    double Resolution() const { return resolution_; }
    const ImageFileInfo& Info() const { return info_; }
    ImageFileInfo& Info() { return info_; }
    // The default measuring rectangle: the middle third of the image (left, top, right, bottom).
    const double* MeasureRect() const { return measureRect_; }
    std::pair<int, int> Zoom() const { return zoom_; }

  private:
    // The common end of a successful open: zoom, layout, recent files, undo, measuring rectangle.
    bool FinishLoad(const std::string& path, DibBuffer image);
    void UpdateTitle();
    void SetDefaultMeasureRect();
    bool IsStillKind() const {
        return kind_ == StillImage || kind_ == StitchResult || kind_ == FocusStackResult;
    }
    // The layers to embed in a save, per the view's layers, calibration and capture state.
    std::vector<uint8_t> BuildLayerData(const ImageFileInfo& copy, bool forSaveAs) const;
    void ApplySaveResult(int code);
    // Writes the image as a new file under a capture name; `askName` offers the rename question.
    bool SaveUnderCaptureName(const NamingSettings& naming, const LocalTime* captureTime, uint32_t counter,
                              bool askName);
    // Bytes the layers take in a file: 0 without layers and calibration.
    uint32_t LayerDataSize() const;
    bool ShowOpenFailure(const std::string& path, const std::string& detail);
    bool LoadTft(const std::string& path);
    bool LoadSer(const std::string& path);

    const FileContext& ctx_;
    DocumentHost& host_;
    LayerStore& layers_;
    int kind_;
    ImageFileInfo info_;
    std::string path_;
    std::string databaseFileId_;
    bool fileBacked_ = false;
    bool url_ = false;
    bool captured_ = false;
    bool openedFromFile_ = false;
    bool nameChanged_ = false;
    bool imageModified_ = false;
    bool layersModified_ = false;
    uint32_t untitledNumber_ = 0;
    int containerKind_ = 0;
    double resolution_ = 0;
    double measureRect_[4] = {};
    std::pair<int, int> zoom_{1, 1};
    std::unique_ptr<SerFile> ser_;
    std::string lastQuickSave_;
};

// The Quick Save folder: QuickSave\Path, else the program's folder in the user's documents
// folder (created when missing), else the current directory.
std::string QuickSaveFolder(const SettingsStore& settings);
// The program's folder in the user's documents, made when missing; the current folder without one.
std::string DefaultImageFolder();
// The automatic naming of Quick Save: its folder, the capture title, name style and file type.
NamingSettings QuickSaveNaming(const FileContext& ctx);

// The title of a view's path: for URLs the unescaped last path segment without the query,
// otherwise the file name; "*" appended while modified.
std::string TitleForPath(const std::string& path, bool isUrl, bool modified);
