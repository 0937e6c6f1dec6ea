// ViewEnvironment.h - the start-up values and the profile every view reads, handed in by the application.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "count/CountGlobal.h"
#include "platform/picfile/DibLayout.h"
#include "view/GraphicsTextFormat.h"
#include "view/ViewTypes.h"
#include "view/geometry/ViewGeometry.h"

struct FileContext;
class CScopeView;
class wxWindow;

// The profile values the view reads and writes; the application hands its profile in at start-up.
class ViewProfile {
  public:
    virtual ~ViewProfile() = default;
    virtual std::optional<int64_t> ReadInt(const std::string& section, const std::string& name) const = 0;
    virtual std::optional<std::vector<uint8_t>> ReadBinary(const std::string& section,
                                                           const std::string& name) const = 0;
    virtual void WriteInt(const std::string& section, const std::string& name, int64_t value) = 0;
    virtual void WriteBinary(const std::string& section, const std::string& name,
                             std::vector<uint8_t> value) = 0;
};

// Values the application decides at start-up and every view reads.
struct ViewEnvironment {
    bool astronomy = false;
    // Settings\imageInterp: -1 default method, 0 nearest (no pre-scaled cache), 1 bilinear, 2 bicubic,
    // 3 area, 4 Lanczos.
    int imageInterp = -1;
    uint64_t displayCacheLimit = uint64_t(512) << 20;
    // Image margin and selection handle half-size, 3 DIPs at the screen's DPI.
    int handleHalfSize = 3;
    ViewTool defaultTool = ToolPan;
    // Settings\CtrlZoom: the wheel zooms only with Ctrl held.
    bool ctrlZoom = true;
    // imgMouse\hv: guide lines beside the cursor of the measurement tools, -1 off, 0 single lines,
    // 1 to 5 a pair that far either side.
    int guideLines = -1;
    // Views made while this is set draw through the graphics-context path ("TPDX" with cairo ready).
    bool graphicsDrawing = false;
    // The text format of the regular user-interface font, made with that path; empty without it.
    std::optional<GraphicsTextFormat> guiTextFormat;
    // The largest bitmap side that path uploads whole; larger pictures go up in visible parts.
    int graphicsMaxBitmap = 32767;
    // AppLogLevel: 0 none, 1 every hundredth draw, 2 every draw.
    int logLevel = 0;
    ViewProfile* profile = nullptr;
    // The counting settings read at start-up.
    CountGlobal counting;
    // The program's file settings and questions; views made without it open and save with
    // default settings and plain message boxes.
    FileContext* files = nullptr;
    // The driver library's one-shot white balance of an image region; null while no driver is bound.
    int (*awbOnce)(void* pixels, int width, int height, int left, int top, int right, int bottom,
                   int bitsPerSample) = nullptr;
    // Opens an image in a new image frame; the image is freed when there is no frame.
    std::function<void(DibBuffer)> openNewImage;
    // Opens a result made from other images: temporary when all of them were, calibrated with their
    // common calibration (pixels per metre; 0 for none).
    std::function<void(DibBuffer, bool temporary, double pixelsPerMetre)> openResultImage;
    // Opens a comparison frame of these views (the first is the one compared with the others).
    std::function<void(std::vector<CScopeView*>)> openCompare;
    // Whether the colour composite can open now over a live view, or (null) over still images; null
    // while no main frame is there.
    std::function<bool(const CScopeView* live)> canOpenComposite;
    // Opens the colour composite over a live view, or over these still views in this order (those that
    // can be channels and have the first such one's size).
    std::function<void(std::vector<CScopeView*>)> openComposite;
    // Shows the rulers' menu of units and grids at a screen point; null while no main frame is there.
    std::function<void(wxWindow* ruler, ViewPoint screen)> showRulerMenu;
    // Called after the grid presets were saved or edited, so that the menus list them.
    std::function<void()> gridPresetsChanged;
    // Shows a folder in the folder browser; null while there is none.
    std::function<void(const std::string&)> browseFolder;
    // Makes one report of these views with the named template, or the current one without a name;
    // null while no main frame is there.
    std::function<void(std::vector<CScopeView*>, std::optional<std::string>)> reportOfViews;
    // Puts an opened or saved file at the top of the recent-file list.
    std::function<void(const std::string&)> addRecentFile;
    // Writes the image of a view that came from the image database back into its stored file; true when
    // stored. Null without a database binding.
    std::function<bool(CScopeView&)> saveToDatabase;
};

ViewEnvironment& GetViewEnvironment();

// The file context of views made now: the program's, else the default one.
const FileContext& ViewFileContext();
