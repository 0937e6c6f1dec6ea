#include "measure/objects/LabelFont.h"

#include <cstdlib>
#include <memory>

#include <wx/font.h>
#include <wx/settings.h>

namespace {

struct LabelFontState {
    int points = 0;
    std::unique_ptr<wxFont> font;
};

LabelFontState& State() {
    static LabelFontState state;
    return state;
}

int DefaultPoints() {
    int points = std::abs(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetPointSize());
    return points * 125 / 100;
}

}  // namespace

void RebuildLabelFont(int points) {
    LabelFontState& state = State();
    state.points = points > 0 ? points : DefaultPoints();
    wxString face = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetFaceName();
    auto font = std::make_unique<wxFont>(wxFontInfo(double(state.points)).FaceName(face));
    state.font = font->IsOk() ? std::move(font) : nullptr;
}

const wxFont* GetLabelFont() {
    LabelFontState& state = State();
    if (!state.font) RebuildLabelFont(state.points);
    return state.font.get();
}

int LabelFontSize() {
    GetLabelFont();
    return State().points;
}
