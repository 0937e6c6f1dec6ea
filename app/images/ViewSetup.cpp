// ViewSetup.cpp - the image views' start-up values and the profile adapter they read and write through.
#include "app/images/ViewSetup.h"

#include <wx/font.h>
#include <wx/settings.h>

#include <memory>

#include "view/GraphicsSupport.h"
#include "view/ViewEnvironment.h"

namespace {

// Lets the views use the application's Profile through the ViewProfile interface. Each call is
// passed on unchanged, so a value the profile reports as absent stays an empty optional. The
// profile is held by reference and not owned.
class ProfileForViews : public ViewProfile {
  public:
    explicit ProfileForViews(Profile& profile) : profile_(profile) {}
    std::optional<int64_t> ReadInt(const std::string& section, const std::string& name) const override {
        return profile_.ReadInt(section, name);
    }
    std::optional<std::vector<uint8_t>> ReadBinary(const std::string& section,
                                                   const std::string& name) const override {
        return profile_.ReadBinary(section, name);
    }
    void WriteInt(const std::string& section, const std::string& name, int64_t value) override {
        profile_.WriteInt(section, name, value);
    }
    void WriteBinary(const std::string& section, const std::string& name,
                     std::vector<uint8_t> value) override {
        profile_.WriteBinary(section, name, std::move(value));
    }

  private:
    Profile& profile_;
};

// The one holder shared by configuring and releasing; it is empty before the first and after the
// second.
std::unique_ptr<ProfileForViews>& ProfileAdapter() {
    static std::unique_ptr<ProfileForViews> adapter;
    return adapter;
}

}  // namespace

void ConfigureViewEnvironment(const AppState& state, Profile& profile) {
    auto& adapter = ProfileAdapter();
    // A repeated call destroys the previous adapter here, so env.profile has to be set again
    // below.
    adapter = std::make_unique<ProfileForViews>(profile);
    ViewEnvironment& env = GetViewEnvironment();
    env.astronomy = state.astronomy();
    env.imageInterp = state.general.imageInterp;
    env.displayCacheLimit = state.displayBudget;
    env.handleHalfSize = state.measureHandleSize;
    env.logLevel = state.switches.appLogLevel;
    env.ctrlZoom = state.general.ctrlZoom;
    env.guideLines = state.ruler.pixelReadout;
    env.counting = state.counting;
    env.graphicsDrawing = state.switches.alternativeDrawing;
    // The graphics path draws its texts in the regular user-interface font, face and size.
    env.guiTextFormat.reset();
    // The format was reset first, so configuring again with graphics drawing off leaves none
    // behind.
    if (env.graphicsDrawing) {
        const wxFont gui = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
        env.guiTextFormat =
            CreateTextFormat(gui.GetFaceName().utf8_string(), gui.GetFractionalPointSize(), 400);
    }
    env.profile = adapter.get();
}

void ReleaseViewEnvironment() {
    // The pointer is cleared before the adapter it refers to is destroyed, so the environment
    // never holds a dangling one.
    GetViewEnvironment().profile = nullptr;
    ProfileAdapter().reset();
}
