// ViewEnvironment.cpp - the process-wide view environment and the settings used when no profile is given.
#include "view/ViewEnvironment.h"

#include "files/FileContext.h"
#include "files/SettingsStore.h"
#include "files/WxFileUi.h"

namespace {

// Every read gives its default and writes are dropped.
class DefaultSettings : public SettingsStore {
  public:
    int GetInt(const std::string&, const std::string&, int def) const override { return def; }
    void WriteInt(const std::string&, const std::string&, int) override {}
    std::string GetString(const std::string&, const std::string&, const std::string& def) const override {
        return def;
    }
    void WriteString(const std::string&, const std::string&, const std::string&) override {}
};

}  // namespace

ViewEnvironment& GetViewEnvironment() {
    static ViewEnvironment environment;
    return environment;
}

const FileContext& ViewFileContext() {
    ViewEnvironment& env = GetViewEnvironment();
    if (env.files) return *env.files;
    static DefaultSettings settings;
    static WxFileUi ui(nullptr);
    static FileContext fallback{false, settings, ui, false, {}, {}};
    fallback.astronomy = env.astronomy;
    return fallback;
}
