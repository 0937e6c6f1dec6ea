// Command images from the desktop theme and the program's SVG drawings.
#include "app/chrome/CommandIcons.h"

#include <wx/artprov.h>

#include <algorithm>

#include "commands/CommandNames.h"
#include "controls/SvgBitmap.h"

namespace {

// Maps command ids to images through one fixed table, which the lookup searches from the top and
// the bundle function turns into a bitmap. Each row names exactly one source, a theme icon or an
// SVG drawing, and leaves the other null. The bundle function relies on this: a row with neither
// name would make it build a path from a null pointer. Commands may share a drawing, as the circle
// tool and the circle reticle do.
constexpr CommandIcon kCommandIcons[] = {
    {kCmdOpen, "document-open", nullptr},
    {kCmdSave, "document-save", nullptr},
    {kCmdQuickSave, nullptr, "quick-save"},
    {kCmdCaptureImage, nullptr, "focus-stack-capture"},
    {kCmdTimeLapse, nullptr, "time-lapse"},
    {kCmdBrowse, "folder", nullptr},
    {kCmdThumbnails, nullptr, "thumbnails"},
    {kCmdTrack, nullptr, "pan"},
    {kCmdObjectSelect, nullptr, "select"},
    {kCmdAngleTool, nullptr, "angle"},
    {kCmdLineArbitrary, nullptr, "line"},
    {kCmdLine3PointsArbitrary, nullptr, "line-three-points"},
    {kCmdParallelTool, nullptr, "parallel-lines"},
    {kCmdVerticalTool, nullptr, "perpendicular"},
    {kCmdRectangleTool, nullptr, "rectangle"},
    {kCmdEllipseTool, nullptr, "ellipse"},
    {kCmdCircleTool, nullptr, "circle"},
    {kCmdAnnulusTool, nullptr, "annulus"},
    {kCmdTwoCirclesTool, nullptr, "two-circles"},
    {kCmdArc, nullptr, "arc"},
    {kCmdText, nullptr, "text"},
    {kCmdPolygonTool, nullptr, "polygon"},
    {kCmdCurveTool, nullptr, "curve"},
    {kCmdScaleBar, nullptr, "scale-bar"},
    {kCmdArrow, nullptr, "arrow"},
    {kCmdCustomMeasureTool, nullptr, "custom-measure"},
    {kCmdCalibrate, nullptr, "calibrate"},
    {kCmdGreyCalibration, nullptr, "grayscale"},
    {kCmdStitch, nullptr, "stitch"},
    {kCmdFocusStack, nullptr, "focus-stack"},
    {kCmdHdr, nullptr, "hdr"},
    {kCmdCurrentReport, nullptr, "report"},
    {kCmdExternalProgram, nullptr, "external-program"},
    {kCmdAstronomyHistogram, nullptr, "histogram"},
    {kCmdBatchRecord, nullptr, "batch-record"},
    {kCmdPlaybackFreeze, "media-playback-pause", nullptr},
    {kCmdPlaybackResume, "media-playback-start", nullptr},
    {kCmdPlaybackSlower, "media-seek-backward", nullptr},
    {kCmdPlaybackFaster, "media-seek-forward", nullptr},
    {kCmdPlaybackNormalSpeed, "zoom-original", nullptr},
    {kCmdPlaybackStep, "media-skip-forward", nullptr},
    {kCmdGoToFolder, "go-jump", nullptr},
    {kCmdReticleCrosshairs, nullptr, "crosshair"},
    {kCmdReticleCircle, nullptr, "circle"},
    {kCmdReticleHollowCircle, nullptr, "circle-hole"},
    {kCmdReticleCenter, nullptr, "centre"},
    {kCmdSt4Test, nullptr, "guide-port"},
    {kCmdSerPreviousFrame, "go-previous", nullptr},
    {kCmdSerNextFrame, "go-next", nullptr},
    {kCmdPreferences, "preferences-system", nullptr},
};

}  // namespace

// The span views the static table itself, so it and the pointers from FindCommandIcon remain valid
// for the whole run and need no freeing.
std::span<const CommandIcon> CommandIconTable() {
    return kCommandIcons;
}

// A linear search where the first matching row wins, so a second row for the same command would
// have no effect here.
const CommandIcon* FindCommandIcon(int command) {
    auto it = std::find_if(std::begin(kCommandIcons), std::end(kCommandIcons),
                           [command](const CommandIcon& icon) { return icon.command == command; });
    return it == std::end(kCommandIcons) ? nullptr : &*it;
}

wxBitmapBundle CommandIconBundle(int command, const std::string& resourceFolder, wxSize size) {
    const CommandIcon* icon = FindCommandIcon(command);
    // Leaves before the entry is dereferenced; a command without a row is a normal case and yields
    // an empty bundle.
    if (!icon) return {};
    // The theme name is tested first and would win if a row had both.
    if (icon->themeName) return wxArtProvider::GetBitmapBundle(icon->themeName, wxART_TOOLBAR, size);
    // The folder is expected without a trailing slash: "res" and the kCmdTrack row give
    // "res/icons/pan.svg". Table names therefore carry neither folder nor extension.
    return SvgFileBundle(resourceFolder + "/icons/" + icon->svgName + ".svg", size);
}
