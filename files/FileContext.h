// FileContext.h - what the file operations need from the program: user questions, FITS, settings.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "files/CaptureMetadata.h"
#include "files/ImageFileInfo.h"
#include "files/UrlDownload.h"
#include "platform/picfile/DibLayout.h"

struct RawHeaderOptions;
class SettingsStore;

// What the file operations ask of the user. The program implements it with message boxes and
// dialogs; every answer is a plain value so that the operations run without a display.
class FileUi {
  public:
    virtual ~FileUi() = default;
    virtual void ShowWarning(const std::string& text) = 0;
    virtual bool AskYesNo(const std::string& text) = 0;
    // The reminder that the chosen format cannot carry the measurements: answers
    // kReminderContinue, kSaveReselect or kSaveCancelled; `dontRemind` receives its check box.
    virtual int AskLayerFormatReminder(uint32_t layerSize, bool& dontRemind) = 0;
    virtual void SetBusy(bool busy) = 0;
    // Fetches a URL into memory; the program shows its download progress dialog meanwhile.
    virtual DownloadResult FetchUrl(const std::string& url);
    // Lets the user edit a file name before it is written; false when cancelled. `dontShowAgain` receives
    // the dialog's switch. Without a dialog the name is taken as it is.
    virtual bool AskFileName(std::string& name, bool& dontShowAgain);
};

// Writes a FITS file; 0 on success, else a status of the FITS writer.
using FitsWriter = std::function<int(const std::string& path, const uint8_t* image, const ImageFileInfo& info,
                                     const CaptureMetadata& metadata, double exposureSeconds, bool rawPlane)>;

// Reads a FITS file into an image; null when the reader rejects it.
using FitsReader = std::function<DibBuffer(const std::string& path)>;

// The program state the file operations depend on.
struct FileContext {
    bool astronomy = false;
    SettingsStore& settings;
    FileUi& ui;
    // Whether the metadata item "timestamp" is enabled.
    bool timestampEnabled = false;
    FitsWriter fitsWriter{};
    FitsReader fitsReader{};
    // The program's current RAW save options, which the RAW dialog may replace; null: none kept.
    RawHeaderOptions* rawDefaults = nullptr;
};
