// ImageFrames.h - how images reach image child frames, and the profile as the file code's settings store.
#pragma once

#include <wx/mdi.h>

#include <string>
#include <vector>

#include "app/AppState.h"
#include "app/Profile.h"
#include "app/images/ScopeFrame.h"
#include "files/CaptureMetadata.h"
#include "files/FileContext.h"
#include "files/SettingsStore.h"
#include "files/WxFileUi.h"

// The profile as the file code reads and writes it.
class ProfileSettingsStore : public SettingsStore {
  public:
    explicit ProfileSettingsStore(Profile& profile) : profile_(profile) {}
    int GetInt(const std::string& section, const std::string& name, int def) const override;
    void WriteInt(const std::string& section, const std::string& name, int value) override;
    std::string GetString(const std::string& section, const std::string& name,
                          const std::string& def) const override;
    void WriteString(const std::string& section, const std::string& name, const std::string& value) override;
    void WriteBinary(const std::string& section, const std::string& name,
                     const std::vector<uint8_t>& value) override;
    std::vector<uint8_t> GetBinary(const std::string& section, const std::string& name) const override;

  private:
    Profile& profile_;
};

// How images reach image child frames: by path (Open Image, the command line, the open message)
// and from memory (the new-image message). It also holds the file context that every view opens
// and saves with, for as long as the main frame lives.
class ImageFrames {
  public:
    ImageFrames(wxMDIParentFrame& main, const AppState& state, Profile& profile);
    ~ImageFrames();
    ImageFrames(const ImageFrames&) = delete;
    ImageFrames& operator=(const ImageFrames&) = delete;

    FileContext& Context() { return context_; }

    // A still child frame of `kind` (resource 130), shown in the main frame; null when it cannot be
    // created.
    CScopeFrame* CreateImageFrame(ViewKind kind);
    // Opens a path or URL: a link opens its target, an image already open is brought to the front
    // and a missing file is reported; anything else loads in a new frame, which closes again when
    // the load fails.
    void OpenPath(const std::string& path);
    // The files named on the command line after the program's own name, those the mode accepts,
    // in order.
    void OpenCommandLine(const std::vector<std::string>& arguments);
    // Shows `image` in a new image frame as an untitled image. Without a frame the image is freed;
    // null does nothing. Returns the new view.
    CScopeView* NewImageFrame(DibBuffer image);
    // A captured image with its layer data (measurements or the calibration alone; may be empty) and
    // its capture values, when known.
    CScopeView* NewCapturedImageFrame(DibBuffer image, std::vector<uint8_t> layers, double pixelsPerMetre = 0,
                                      const CaptureMetadata* metadata = nullptr);
    // The Open Image command: the open dialog, then every chosen path in order.
    void OpenImageDialog();
    SettingsStore& settings() { return settings_; }

  private:
    wxMDIParentFrame& main_;
    bool astronomy_;
    ProfileSettingsStore settings_;
    WxFileUi ui_;
    FileContext context_;
    RawHeaderOptions raw_;
};

// Whether a file named on the command line may be opened: the image file component knows its
// extension, or it is a FITS file, or ".tft" in microscope mode, or ".ser" in astronomy mode.
bool IsOpenableFile(const std::string& path, bool astronomy);

// The filter list of the open dialog: one entry per image format, the program's own formats, all
// supported files (selected first) and all files; "text|patterns" pairs joined by "|".
std::string OpenDialogWildcard(bool astronomy, int& allSupportedIndex);
