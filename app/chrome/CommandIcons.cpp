// Command images from the desktop theme and the program's SVG drawings.
#include "app/chrome/CommandIcons.h"

#include <wx/artprov.h>

#include <algorithm>

#include "controls/SvgBitmap.h"

namespace {

constexpr CommandIcon kCommandIcons[] = {
    {57601, "document-open", nullptr},
    {57603, "document-save", nullptr},
    {30248, nullptr, "quick-save"},
    {30835, nullptr, "focus-stack-capture"},
    {30844, nullptr, "time-lapse"},
    {30771, "folder", nullptr},
    {31476, nullptr, "thumbnails"},
    {30775, nullptr, "pan"},
    {30864, nullptr, "select"},
    {30849, nullptr, "angle"},
    {31017, nullptr, "line"},
    {31475, nullptr, "line-three-points"},
    {31661, nullptr, "parallel-lines"},
    {30944, nullptr, "perpendicular"},
    {30854, nullptr, "rectangle"},
    {30856, nullptr, "ellipse"},
    {30927, nullptr, "circle"},
    {30933, nullptr, "annulus"},
    {30947, nullptr, "two-circles"},
    {30932, nullptr, "arc"},
    {30858, nullptr, "text"},
    {30857, nullptr, "polygon"},
    {1261, nullptr, "curve"},
    {31439, nullptr, "scale-bar"},
    {31474, nullptr, "arrow"},
    {31620, nullptr, "custom-measure"},
    {31002, nullptr, "calibrate"},
    {31399, nullptr, "grayscale"},
    {30244, nullptr, "stitch"},
    {31078, nullptr, "focus-stack"},
    {30261, nullptr, "hdr"},
    {31516, nullptr, "report"},
    {31478, nullptr, "external-program"},
    {31453, nullptr, "histogram"},
    {31452, nullptr, "batch-record"},
    {31597, "media-playback-pause", nullptr},
    {31596, "media-playback-start", nullptr},
    {31591, "media-seek-backward", nullptr},
    {31592, "media-seek-forward", nullptr},
    {31593, "zoom-original", nullptr},
    {31594, "media-skip-forward", nullptr},
    {31457, "go-jump", nullptr},
    {31441, nullptr, "crosshair"},
    {31447, nullptr, "circle"},
    {31450, nullptr, "circle-hole"},
    {31458, nullptr, "centre"},
    {31402, nullptr, "guide-port"},
    {31448, "go-previous", nullptr},
    {31446, "go-next", nullptr},
    {31107, "preferences-system", nullptr},
};

}  // namespace

std::span<const CommandIcon> CommandIconTable() {
    return kCommandIcons;
}

const CommandIcon* FindCommandIcon(int command) {
    auto it = std::find_if(std::begin(kCommandIcons), std::end(kCommandIcons),
                           [command](const CommandIcon& icon) { return icon.command == command; });
    return it == std::end(kCommandIcons) ? nullptr : &*it;
}

wxBitmapBundle CommandIconBundle(int command, const std::string& resourceFolder, wxSize size) {
    const CommandIcon* icon = FindCommandIcon(command);
    if (!icon) return {};
    if (icon->themeName) return wxArtProvider::GetBitmapBundle(icon->themeName, wxART_TOOLBAR, size);
    return SvgFileBundle(resourceFolder + "/icons/" + icon->svgName + ".svg", size);
}
