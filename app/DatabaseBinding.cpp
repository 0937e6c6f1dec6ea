// DatabaseBinding.cpp - the profile adapter and the main-frame messages of the image database.
#include "app/DatabaseBinding.h"

#include <memory>

#include "app/FrameMessage.h"
#include "app/MainFrame.h"
#include "app/Profile.h"
#include "records/dbframe/DbCommands.h"
#include "records/dbframe/DbEnvironment.h"

namespace {

class ProfileForDb : public DbProfile {
  public:
    explicit ProfileForDb(Profile& profile) : profile_(profile) {}
    std::string GetString(const std::string& section, const std::string& name,
                          const std::string& def) const override {
        return profile_.GetString(section, name, def);
    }
    int GetInt(const std::string& section, const std::string& name, int def) const override {
        return profile_.GetInt(section, name, def);
    }
    void WriteString(const std::string& section, const std::string& name, const std::string& value) override {
        profile_.WriteString(section, name, value);
    }
    void WriteInt(const std::string& section, const std::string& name, int value) override {
        profile_.WriteInt(section, name, value);
    }

  private:
    Profile& profile_;
};

std::unique_ptr<ProfileForDb>& Adapter() {
    static std::unique_ptr<ProfileForDb> adapter;
    return adapter;
}

}  // namespace

void BindImageDatabase(CMainFrame& main, Profile& profile) {
    Adapter() = std::make_unique<ProfileForDb>(profile);
    DbEnvironment& environment = GetDbEnvironment();
    environment.profile = Adapter().get();
    environment.mainFrame = &main;
    environment.postToMain = [&main](int message, intptr_t wParam) {
        PostFrameMessage(&main, message, wParam, 0);
    };
    InstallDatabaseCommands(main);
}

void UnbindImageDatabase() {
    // The main frame is going: the database frame closes without telling it.
    GetDbEnvironment().postToMain = nullptr;
    OnDbDisconnect();
    GetDbEnvironment() = DbEnvironment{};
    Adapter().reset();
}
