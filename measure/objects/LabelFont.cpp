// LabelFont.cpp - the shared label font, made lazily from the chosen or default size.
#include "measure/objects/LabelFont.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include <wx/font.h>
#include <wx/settings.h>

namespace {

// Holds one process-wide label font that is built on first use. SetLabelFontPoints records a size
// and drops the font; GetLabelFont then rebuilds it from that size. Pointers handed out earlier
// end with the old font, so fetch the font anew for each use.
struct LabelFontState {
    int points = 0;
    int chosen = 0;  // the size set by the settings; 0 for the default
    std::unique_ptr<wxFont> font;
};

LabelFontState& State() {
    static LabelFontState state;
    return state;
}

int DefaultPoints() {
    int points = std::abs(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetPointSize());
    // Integer arithmetic rounds down: 9 points give 11.
    return points * 125 / 100;
}

}  // namespace

void RebuildLabelFont(int points) {
    LabelFontState& state = State();
    state.chosen = std::max(points, 0);
    state.points = points > 0 ? points : DefaultPoints();
    wxString face = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetFaceName();
    auto font = std::make_unique<wxFont>(wxFontInfo(double(state.points)).FaceName(face));
    // A font that fails is stored as null, so the next GetLabelFont tries again.
    state.font = font->IsOk() ? std::move(font) : nullptr;
}

const wxFont* GetLabelFont() {
    LabelFontState& state = State();
    if (!state.font) RebuildLabelFont(state.chosen);
    return state.font.get();
}

int LabelFontSize() {
    // Forces the build, since points is 0 until then.
    GetLabelFont();
    return State().points;
}

void SetLabelFontPoints(int points) {
    LabelFontState& state = State();
    state.chosen = std::max(points, 0);
    state.points = 0;
    state.font.reset();
}

int LabelFontPointsSet() {
    return State().chosen;
}
