// ImageDocument.cpp - an image view's opening (files, URLs, .tft containers, SER frames), titles and saving.
#include "files/ImageDocument.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "files/CaptureNaming.h"
#include "files/FileTexts.h"
#include "files/ImageSaver.h"
#include "files/PackedDib.h"
#include "files/SaveRules.h"
#include "files/UrlDownload.h"
#include "files/fits/FitsHeaderCheck.h"
#include "platform/lingo/Utf.h"
#include "platform/picfile/Codec.h"
#include "platform/picfile/PicFile.h"
#include "platform/picfile/TftContainer.h"

namespace {

// Carries one view's image from opening or attaching through to saving. LoadFile resets the view
// and picks a reader by address and extension; the successful paths meet in FinishLoad, which
// hands the image to the host. The host owns the pixels from then on, so later steps ask
// host_.Image() for them. A save works on a copy of info_ with the layer data attached, and the
// result code of SaveImageFile decides which modified marks are cleared. path_, fileBacked_ and
// url_ together decide whether SaveImage writes in place or turns to Save As.
constexpr double kEpsilon = 2.2204460492503131e-16;
// Counted in bytes of output, not input: an escape of three characters uses up one. Anything
// beyond the limit is cut off.
constexpr size_t kMaxUnescaped = 2048;

// Gives 0 to 15, or -1 for any other character, so that a wrong digit can be told from '0'.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Percent escapes are decoded up to the query or fragment; what follows stays as it is.
std::string UnescapeUrl(const std::string& url) {
    // Without a query or fragment this is npos, and i < stop then holds for the whole address.
    size_t stop = url.find_first_of("?#");
    std::string out;
    for (size_t i = 0; i < url.size() && out.size() < kMaxUnescaped; ++i) {
        // Both digits must be there and valid, otherwise the '%' is copied like any character:
        // "50%" and "%zz" come out unchanged, while "a%20b?x=%20" becomes "a b?x=%20".
        if (i < stop && url[i] == '%' && i + 2 < url.size() && HexValue(url[i + 1]) >= 0 &&
            HexValue(url[i + 2]) >= 0) {
            // For "%41" this is 4 * 16 + 1 = 65, the letter A. Adding 2 to i, with the loop's own
            // step, moves past all three characters.
            out.push_back(char(HexValue(url[i + 1]) * 16 + HexValue(url[i + 2])));
            i += 2;
        } else {
            out.push_back(url[i]);
        }
    }
    return out;
}

// A picfile image becomes the program's own block; it is checked like any image from outside.
DibBuffer TakePicfileImage(uint8_t* picture) {
    // Takes over `picture`: it is freed here whether or not the check passes, and the caller must
    // not use it again. The copy has to be made before that. Null stands for both a failed read
    // and a failed check.
    if (!picture) return nullptr;
    size_t size = DibBlockSize(*DibHeader(picture));
    DibBuffer copy = CheckDib(picture, size) ? CopyDib(picture) : nullptr;
    PicFile_Free(picture);
    return copy;
}

// The first extension picfile lists for a format; empty for a format without one.
std::string FormatExtension(int formatId) {
    // The list ends at an entry whose ext is null.
    for (const PicFileExt* e = PicFile_ExtFmt(); e && e->ext; ++e)
        if (e->formatId == formatId) return Utf16ToUtf8(e->ext);
    return {};
}

}  // namespace

std::string TitleForPath(const std::string& path, bool isUrl, bool modified) {
    std::string title;
    if (isUrl) {
        std::string text = UnescapeUrl(path);
        // Cut before the name is taken, so that a slash inside the query is not read as a folder:
        // "/pics/a%20b.png?x=1/2" gives "a b.png".
        size_t query = text.find_last_of('?');
        if (query != std::string::npos) text.resize(query);
        title = FileNamePart(text);
    } else {
        title = FileNamePart(path);
    }
    if (modified) title += "*";
    return title;
}

ImageDocument::ImageDocument(const FileContext& ctx, DocumentHost& host, LayerStore& layers, int kind)
    : ctx_(ctx), host_(host), layers_(layers), kind_(kind) {}

// fileBacked_ and url_ are not reset here; LoadFile sets both right after its call. Dropping ser_
// makes ShowSerFrame and DeleteSerFrame return false until another sequence is opened.
void ImageDocument::FreeImage() {
    host_.TakeImage(nullptr);
    info_.Clear();
    path_.clear();
    databaseFileId_.clear();
    imageModified_ = layersModified_ = openedFromFile_ = false;
    ser_.reset();
}

void ImageDocument::SetPath(const std::string& path) {
    path_ = path;
    // The leading :: is needed, because the member IsUrl() takes no argument and would hide the
    // free function.
    url_ = ::IsUrl(path);
}

void ImageDocument::Rename(const std::string& name) {
    // The path of a file-backed image is where SaveImage writes, so a new title must not change
    // it. An unchanged name returns too, before it could count as given by the user.
    if (fileBacked_ || name == path_) return;
    path_ = name;
    url_ = false;
    nameChanged_ = true;
    // A numbered untitled name is no longer in use: Quick Save keeps the given one.
    untitledNumber_ = 0;
    UpdateTitle();
}

void ImageDocument::SetDatabaseFile(const std::string& id) {
    databaseFileId_ = id;
    imageModified_ = layersModified_ = false;
    UpdateTitle();
}

void ImageDocument::UpdateTitle() {
    if (kind_ == LiveCamera || kind_ == Playback) return;
    host_.SetTitle(FrameTitle());
}

std::string ImageDocument::FrameTitle() const {
    return TitleForPath(path_, url_, imageModified_ || IsLayerModified());
}

// On an image opened from a file, the mark counts only while there are layers. On an attached
// image it counts even when none are left.
bool ImageDocument::IsLayerModified() const {
    if (ctx_.astronomy) return false;
    return layersModified_ && (!openedFromFile_ || layers_.HasLayers());
}

void ImageDocument::MarkImageModified() {
    // Returning when the mark is already set also spares the host a new title on each further
    // edit.
    if (!IsStillKind() || imageModified_) return;
    imageModified_ = true;
    UpdateTitle();
}

void ImageDocument::MarkLayersModified() {
    if (layersModified_) return;
    layersModified_ = true;
    UpdateTitle();
}

// Needs an image in the host, as the header is read without a test. 900 by 600 pixels give left
// 300, top 200, right 600, bottom 400. The height goes through DibHeight because biHeight may be
// negative in a DIB stored top-down.
void ImageDocument::SetDefaultMeasureRect() {
    const BitmapInfoHeader& h = *DibHeader(host_.Image());
    double w = h.biWidth, ht = DibHeight(h);
    measureRect_[0] = w / 3;
    measureRect_[1] = ht / 3;
    measureRect_[2] = w - w / 3;
    measureRect_[3] = ht - ht / 3;
}

// Returns false in every case, so that a loader can end with "return ShowOpenFailure(...)". The
// text is the general message, the detail if there is one, and the path, each on its own line.
bool ImageDocument::ShowOpenFailure(const std::string& path, const std::string& detail) {
    std::string text = FileText("ids_erropenfile");
    if (!detail.empty()) text += "\n" + detail;
    text += "\n" + path;
    host_.CloseFrame();
    ctx_.ui.ShowWarning(text);
    return false;
}

bool ImageDocument::LoadFile(const std::string& path) {
    // Leaves before FreeImage, so an empty path does not disturb the image that is shown.
    if (path.empty()) return false;
    // Must come before the path is set, since it clears path_.
    FreeImage();
    fileBacked_ = true;
    url_ = ::IsUrl(path);
    path_ = path;
    UpdateTitle();
    std::string ext = LowerExtension(path);
    // In astronomy mode a .tft file is not taken here and goes on to picfile.
    if (!ctx_.astronomy && !url_ && ext == "tft") return LoadTft(path);
    if (!url_ && ext == "ser") return LoadSer(path);
    // FITS files open in both modes (picfile has no FITS format of its own).
    if (!url_ && IsFitsExtension(ext) && ctx_.fitsReader) {
        // A file the FITS reader rejects is still offered to picfile, unless its headers show it damaged
        // or declare an image of a kind the reader does not take, which the message names.
        if (DibBuffer fits = ctx_.fitsReader(path)) return FinishLoad(path, std::move(fits));
        FitsImageKind kind;
        const FitsHeaderVerdict verdict = CheckFitsHeaders(path, &kind);
        if (verdict == FitsHeaderVerdict::kDamaged) return ShowOpenFailure(path, Utf16ToUtf8(kCorruptText));
        const std::string unsupported = UnsupportedFitsKindText(kind);
        // A kind without a text of its own is not refused here; the file goes on to picfile below.
        if (verdict == FitsHeaderVerdict::kUnsupported && !unsupported.empty())
            return ShowOpenFailure(path, unsupported);
    }

    info_.Clear();
    // The record is handed to the picfile call below, so this has to be set before it; the layer
    // data is read back from the same record afterwards.
    if (!ctx_.astronomy) info_.Set<uint32_t>(picrec::kLayerDataSize, 1);
    uint8_t* picture = nullptr;
    if (url_) {
        DownloadResult download = ctx_.ui.FetchUrl(path);
        if (download.code != 0) {
            host_.CloseFrame();
            // A cancelled download closes the frame without a message, as the user ended it.
            if (download.code != kDownloadCancelled) ctx_.ui.ShowWarning(download.error);
            return false;
        }
        picture = PicFile_OpenMemory(download.data.data(), download.data.size(), info_.data());
    } else {
        picture = PicFile_Open(path, info_.data());
    }
    // `picture` is already freed after this call; only the copy may be used.
    DibBuffer image = TakePicfileImage(picture);
    // This block is separate from the picture and has to be freed both when the image fails and
    // when it succeeds.
    uint8_t* layerData = info_.LayerData();
    uint32_t layerSize = info_.LayerDataSize();
    if (!image) {
        PicFile_Free(layerData);
        // Takes the freed pointer out of info_, which every later save copies.
        info_.SetLayerData(nullptr, 0);
        return ShowOpenFailure(path, Utf16ToUtf8(info_.Message()));
    }
    // The blob must be loaded before Resolution() is asked, as the calibration comes with it. A
    // blob that does not load, or has no calibration, leaves resolution_ alone and does not fail
    // the open.
    if (layerData && layerSize != 0 && layers_.LoadBlob(layerData, layerSize) &&
        layers_.Resolution() >= kEpsilon)
        resolution_ = layers_.Resolution();
    PicFile_Free(layerData);
    info_.SetLayerData(nullptr, 0);
    return FinishLoad(path, std::move(image));
}

bool ImageDocument::LoadTft(const std::string& path) {
    TftReadResult tft = ReadTftFile(path, true);
    if (!tft.image) return ShowOpenFailure(path, tft.message);
    info_.Clear();
    // Kept for SaveImage, which puts it into the save record.
    containerKind_ = tft.kind;
    if (!tft.layers.empty() && layers_.LoadBlob(tft.layers.data(), tft.layers.size()) &&
        layers_.Resolution() >= kEpsilon)
        resolution_ = layers_.Resolution();
    return FinishLoad(path, std::move(tft.image));
}

bool ImageDocument::LoadSer(const std::string& path) {
    auto ser = std::make_unique<SerFile>();
    int opened = ser->Open(path);
    // A header or size that does not add up is a damaged or cut file, told as the picture readers tell it.
    if (opened == -2) return ShowOpenFailure(path, Utf16ToUtf8(kCorruptText));
    if (opened != 0) {
        host_.CloseFrame();
        ctx_.ui.ShowWarning(FileText(opened == -3 ? "ids_unsupportformat" : "ids_erropenfile") + "\n" + path);
        return false;
    }
    DibBuffer first = ser->ReadFrame(kSerFirstFrame);
    if (!first) return ShowOpenFailure(path, {});
    // Stored only once a frame has been read, so a sequence that fails to open never becomes the
    // view's.
    ser_ = std::move(ser);
    return FinishLoad(path, std::move(first));
}

// Keeps the current zoom and sets no modified mark, because another frame is only another view of
// the same file.
bool ImageDocument::ShowSerFrame(int32_t selector) {
    if (!ser_) return false;
    DibBuffer frame = ser_->ReadFrame(selector);
    if (!frame) return false;
    host_.TakeImage(std::move(frame));
    host_.ImageChanged(zoom_.first, zoom_.second);
    return true;
}

// False can also mean that the frame was deleted but the next one could not be read.
bool ImageDocument::DeleteSerFrame() {
    if (!ser_ || !ser_->DeleteCurrentFrame()) return false;
    return ShowSerFrame(kSerNextFrame);
}

bool ImageDocument::FinishLoad(const std::string& path, DibBuffer image) {
    // The size has to be read before the move in the next line, which leaves `image` null. The
    // image must not be null here.
    zoom_ = host_.FitZoom(DibHeader(image.get())->biWidth, int(DibHeight(*DibHeader(image.get()))));
    host_.TakeImage(std::move(image));
    host_.ImageChanged(zoom_.first, zoom_.second);
    openedFromFile_ = true;
    host_.AddToRecentFiles(path);
    host_.StartUndoHistory(path, host_.Image(), 0);
    SetDefaultMeasureRect();
    return true;
}

// The path decides what the view becomes. An empty one gives a number such as "0007", "*Result"
// gives the title "Result" without a file, and a name with an extension is taken as an existing
// file that SaveImage may write to.
const uint8_t* ImageDocument::AttachImage(DibBuffer image, std::vector<uint8_t> layerData, int zoomNumerator,
                                          int zoomDenominator, const std::string& path,
                                          const CaptureMetadata* metadata, bool captured,
                                          double pixelsPerMetre) {
    if (path.empty()) {
        untitledNumber_ = NextUntitledNumber();
        char number[16];
        // The width is a minimum: 12345 keeps its five digits, and the ten digits of the largest
        // 32-bit number still fit the buffer.
        std::snprintf(number, sizeof number, "%04u", untitledNumber_);
        path_ = number;
    } else if (path[0] == '*') {
        path_ = path.substr(1);
    } else {
        path_ = path;
        fileBacked_ = !LowerExtension(path).empty();
    }
    UpdateTitle();
    captured_ = captured;
    // Passing 0 means that no calibration is known and leaves the present value.
    if (pixelsPerMetre >= kEpsilon) resolution_ = pixelsPerMetre;
    CopyMetadataToSaveInfoFull(info_, metadata);
    if (image) SetFullColorCount(image.get());
    // A zero in either part asks for the zoom that fits the window.
    if (zoomNumerator != 0 && zoomDenominator != 0)
        zoom_ = {zoomNumerator, zoomDenominator};
    else if (image)
        zoom_ = host_.FitZoom(DibHeader(image.get())->biWidth, int(DibHeight(*DibHeader(image.get()))));
    host_.TakeImage(std::move(image));
    // `image` is null after the move, so the host is asked whether there is one.
    if (host_.Image()) host_.StartUndoHistory(path_, host_.Image(), 0);
    host_.ImageChanged(zoom_.first, zoom_.second);
    // An attached image counts as unsaved from the start; SetDatabaseFile can clear that
    // afterwards.
    MarkImageModified();
    if (!ctx_.astronomy && !layerData.empty()) layers_.LoadBlob(layerData.data(), layerData.size());
    if (host_.Image()) SetDefaultMeasureRect();
    return host_.Image();
}

void ImageDocument::ReplaceImage(DibBuffer image, int undoTitle) {
    host_.TakeImage(std::move(image));
    if (host_.Image() && undoTitle != -1) host_.StartUndoHistory(path_, host_.Image(), undoTitle);
    host_.ImageChanged(zoom_.first, zoom_.second);
    MarkImageModified();
}

std::vector<uint8_t> ImageDocument::BuildLayerData(const ImageFileInfo& copy, bool forSaveAs) const {
    if (ctx_.astronomy) return {};
    std::vector<uint8_t> data;
    if (layers_.HasLayers() || layers_.Resolution() > kEpsilon) data = layers_.SaveBlob();
    // Without a layer blob the calibration alone may be embedded. Save As does so for any view
    // with a resolution, a save in place only for captured images, so a plain file opened and
    // saved again does not gain layer data.
    bool wantCalibration = forSaveAs ? resolution_ > 0 : captured_;
    if (data.empty() && wantCalibration && copy.Resolution() > kEpsilon)
        data = layers_.CalibrationBlob(copy.Resolution());
    return data;
}

uint32_t ImageDocument::LayerDataSize() const {
    // The same test as the first step of BuildLayerData; the two must change together, since
    // SaveImage uses this size to ask whether the file can take the layers.
    if (layers_.HasLayers() || layers_.Resolution() > kEpsilon) return uint32_t(layers_.BlobSize());
    return 0;
}

// Bit 2 stands for the image and bit 1 for the layers. Code 3 clears both marks; code 1 clears
// only the layers' mark, and a modified image keeps its "*".
void ImageDocument::ApplySaveResult(int code) {
    bool changed = false;
    if ((code & 2) && imageModified_) imageModified_ = false, changed = true;
    if ((code & 1) && layersModified_) layersModified_ = false, changed = true;
    if (changed) UpdateTitle();
}

bool ImageDocument::SaveImage() {
    if (info_.FormatId() == ImageFileInfo::kFormatNoWriteBack || !host_.Image()) return true;
    // A downloaded image has no file of its own to write back to.
    if (path_.empty() || !fileBacked_ || url_) return SaveStillImageAs();
    uint32_t layerSize = LayerDataSize();
    if (!ctx_.astronomy && layerSize != 0 && !CanStoreLayers(path_, layerSize)) return SaveStillImageAs();
    ImageFileInfo copy = info_;
    copy.Set<int32_t>(ImageFileInfo::kContainerKind, containerKind_);
    copy.Set<int32_t>(ImageFileInfo::kContainerRatio, 100);
    copy.Set<int32_t>(ImageFileInfo::kReservedFlag, 1);
    std::vector<uint8_t> layerData = BuildLayerData(copy, false);
    // Only the copy gets this pointer. info_ outlives layerData and would be left pointing at
    // freed memory.
    copy.SetLayerData(layerData.empty() ? nullptr : layerData.data(), uint32_t(layerData.size()));
    std::string path = path_;
    int code = SaveImageFile(ctx_, path, host_.Image(), copy, captured_, fileBacked_, false, false);
    ApplySaveResult(code);
    // Written image or written layers, either one counts as saved.
    return (code & 3) != 0;
}

bool ImageDocument::SaveStillImageAs() {
    if (!host_.Image()) return true;
    for (;;) {
        ImageFileInfo copy = info_;
        std::vector<uint8_t> layerData = BuildLayerData(copy, true);
        copy.SetLayerData(layerData.empty() ? nullptr : layerData.data(), uint32_t(layerData.size()));
        std::string ext = LowerExtension(path_);
        bool noName =
            copy.FormatId() == ImageFileInfo::kFormatNoWriteBack || (ctx_.astronomy && IsFitsExtension(ext));
        std::string name = noName ? std::string() : url_ ? TitleForPath(path_, true, false) : path_;
        if (!host_.RunSaveAsDialog(host_.Image(), name, copy)) return false;
        int code = SaveImageFile(ctx_, name, host_.Image(), copy, captured_, fileBacked_, false, false);
        // Starts again with a fresh copy of info_, so choices made in the last dialog do not carry
        // over.
        if (code == kSaveReselect) continue;
        if (code == kSaveCancelled || code == kSaveFailed) return false;
        ApplySaveResult(code);
        // Only a view without a file of its own moves to the new one. A file-backed view keeps its
        // path, and a later SaveImage still writes to the old file.
        if (!path_.empty() && (!fileBacked_ || url_)) {
            fileBacked_ = true;
            url_ = false;
            path_ = name;
            UpdateTitle();
        }
        host_.AddToRecentFiles(name);
        return true;
    }
}

bool ImageDocument::SaveImageAs(uint8_t* image, double pixelsPerMetre, bool rawPlane, bool plainFrame,
                                const CaptureMetadata* metadata) {
    if (!image) return false;
    for (;;) {
        ImageFileInfo copy = info_;
        CopyMetadataToSaveInfoFull(copy, metadata);
        std::vector<uint8_t> layerData;
        if (!ctx_.astronomy) {
            // A plain frame leaves out the layers, but the next step can still embed its
            // calibration.
            if (!plainFrame && (layers_.HasLayers() || layers_.Resolution() > kEpsilon))
                layerData = layers_.SaveBlob();
            if (layerData.empty() && pixelsPerMetre > 0) layerData = layers_.CalibrationBlob(pixelsPerMetre);
        }
        copy.SetLayerData(layerData.empty() ? nullptr : layerData.data(), uint32_t(layerData.size()));
        std::string name;
        if (!host_.RunSaveAsDialog(image, name, copy)) return false;
        int code = SaveImageFile(ctx_, name, image, copy, true, false, rawPlane, plainFrame);
        if (code == kSaveReselect) continue;
        if (code == kSaveCancelled || code == kSaveFailed) return false;
        // The image saved is not the view's own, so a live view's marks are not touched.
        if (IsStillKind()) ApplySaveResult(code);
        host_.AddToRecentFiles(name);
        return true;
    }
}

bool ImageDocument::SaveCopyToTemp(const std::string& tempFolder, std::vector<uint8_t>& bytes,
                                   uint64_t maxBytes, uint64_t* size) {
    if (kind_ == LiveCamera || kind_ == Playback || !host_.Image()) return false;
    std::string ext = LowerExtension(path_);
    // A name without an extension keeps the format the image was read in, when it was read from one.
    if (ext.empty()) ext = FormatExtension(info_.FormatId());
    if (ext.empty()) ext = ReadSaveExtensions(ctx_.settings, ctx_.astronomy).capture;
    std::string pattern = tempFolder + "/copy-XXXXXX." + ext;
    // mkstemps writes the chosen name over the X's, so it needs a writable buffer with an end
    // mark.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // The second argument is the length of the suffix with its dot: 4 for ".png". The file now
    // exists, and from here every path leads to the unlink below.
    int fd = ::mkstemps(name.data(), int(ext.size() + 1));
    if (fd < 0) return false;
    ::close(fd);
    std::string path(name.data());
    ImageFileInfo copy = info_;
    // An image not read in this format (a capture, a result) has no options for it, and one read has
    // none either (readers keep none): it is written as a save of its type writes it, compressed by the
    // format's defaults, not as the bare picture, which would take the database's room many times over.
    // The formats' options are lossless but for JPEG's quality, whose default is also its reading of none.
    const int format = PicFile_GetExtFmt("." + ext);
    if (format != 0 && (format != copy.FormatId() || copy.Options().Value() == 0)) {
        copy.SetFormatId(format);
        copy.SetOptions(iopt_get_default(format));
    }
    std::vector<uint8_t> layerData = BuildLayerData(copy, false);
    copy.SetLayerData(layerData.empty() ? nullptr : layerData.data(), uint32_t(layerData.size()));
    int code = SaveImageFile(ctx_, path, host_.Image(), copy, captured_, true, false, true);
    // Layers alone do not make a copy. The code is not passed to ApplySaveResult, so the view
    // stays as modified as it was.
    bool ok = (code & kSaveImage) != 0;
    bytes.clear();
    struct stat written {};
    ok = ok && ::stat(path.c_str(), &written) == 0 && written.st_size > 0;
    // Set before the limit is applied, so that a caller refused for size still learns how large
    // the copy is.
    if (ok && size) *size = uint64_t(written.st_size);
    // The size is known before reading, so a copy too large is never held and the bytes are read once.
    ok = ok && uint64_t(written.st_size) <= maxBytes;
    if (ok) {
        std::ifstream in(path, std::ios::binary);
        bytes.resize(size_t(written.st_size));
        ok = bool(in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size())));
        // A short read must not pass for a whole file, so the partial bytes are dropped.
        if (!ok) bytes.clear();
    }
    ::unlink(path.c_str());
    return ok;
}

bool ImageDocument::SaveEnabled() const {
    if (kind_ == SerVideo) return false;
    if (info_.FormatId() == ImageFileInfo::kFormatNoWriteBack || !host_.Image()) return false;
    if (ctx_.astronomy) {
        std::string ext = LowerExtension(path_);
        return !IsFitsExtension(ext) && imageModified_;
    }
    // When the file cannot take the layers, a change to them alone does not enable File Save; only
    // a changed image does.
    if (CanStoreLayers(path_, LayerDataSize())) return imageModified_ || IsLayerModified();
    return imageModified_;
}
