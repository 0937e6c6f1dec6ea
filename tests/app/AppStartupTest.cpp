#include "app/AppStartup.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "ExmlFixture.h"
#include "app/Profile.h"
#include "imaging/multi/EdfEngine.h"
#include "imaging/ops/PddllKey.h"
#include "platform/framehub/ProgramModule.h"

namespace {

// A program folder "<scratch>/bin" holding the configuration and the libraries it names.
class AppStartupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        bin_ = folder_.path() / "bin";
        std::filesystem::create_directories(bin_);
        for (const char* lib : {"libtestdriver.so", "liborielnam.so"})
            std::filesystem::create_symlink(std::filesystem::path(TEST_LIBRARY_FOLDER) / lib, bin_ / lib);
        runtime_ = folder_.path() / "runtime";
        std::filesystem::create_directories(runtime_);
        setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
        registry::SetUserConfigRoot((folder_.path() / "config").string());
    }

    // The engine threads that a start-up began end with the test.
    void TearDown() override {
        if (startup_) startup_->Shutdown(state_);
        registry::SetUserConfigRoot("");
    }

    void WriteConfig(const std::vector<uint8_t>& bytes) { WriteBytes(bin_ / "vireon.exml", bytes); }

    std::optional<AppStartup::Fatal> Run() {
        startup_ = std::make_unique<AppStartup>(
            profile_, AppStartup::Paths{bin_.string(), "vireon", std::string(RESOURCE_FOLDER) + "/lingo"},
            SharedTestKey().record);
        return startup_->RunBeforeMainFrame(state_);
    }

    std::string DriverReceived() {
        void* module = LoadProgramLibrary(bin_.string(), "testdriver.dll");
        using Fn = const char* (*)();
        const auto received = reinterpret_cast<Fn>(dlsym(module, "TestDriver_Received"));
        std::string text = received();
        dlclose(module);
        return text;
    }

    ScratchFolder folder_;
    std::filesystem::path bin_, runtime_;
    MemoryProfile profile_;
    AppState state_;
    std::unique_ptr<AppStartup> startup_;
};

const char* kMicroscope = R"(<vireon version="2"><oem orielcam="testdriver"/></vireon>)";

}  // namespace

TEST_F(AppStartupTest, ConfigurationErrorsEndTheProgramWithAFailureCode) {
    const struct {
        const char* what;
        std::optional<std::vector<uint8_t>> bytes;
        const char* message;
    } cases[] = {
        {"missing", std::nullopt, "The exml file is missing."},
        {"130 bytes", std::vector<uint8_t>(130, 7), "The exml file is corrupted."},
        {"version 02", Encipher(R"(<vireon version="02"/>)"), "Bad version of the exml file."},
    };
    for (const auto& test : cases) {
        std::filesystem::remove(bin_ / "vireon.exml");
        if (test.bytes) WriteConfig(*test.bytes);
        const auto fatal = Run();
        ASSERT_TRUE(fatal.has_value()) << test.what;
        EXPECT_NE(fatal->exitCode, 0) << test.what;
        EXPECT_EQ(fatal->message, test.message) << test.what;
    }
}

TEST_F(AppStartupTest, MissingDriverLibraryEndsTheProgramWithItsName) {
    WriteConfig(Encipher(R"(<vireon version="2"><oem orielcam="zenvoycam"/></vireon>)"));
    const auto fatal = Run();
    ASSERT_TRUE(fatal.has_value());
    EXPECT_NE(fatal->exitCode, 0);
    EXPECT_EQ(fatal->message, "zenvoycam.dll is missing.");
}

TEST_F(AppStartupTest, TheConfigurationAboveTheProgramFolderWins) {
    WriteConfig(Encipher(R"(<vireon version="02"/>)"));
    WriteBytes(folder_.path() / "vireon.exml", Encipher(kMicroscope));
    EXPECT_FALSE(Run().has_value());
}

TEST_F(AppStartupTest, MicroscopeStartSendsTheDriverItsValues) {
    WriteConfig(Encipher(kMicroscope));
    profile_.WriteInt("Settings", "MaxGamma", 500);
    profile_.WriteInt("Settings", "TecFan", 0);
    profile_.WriteInt("Settings", "TEC", 1);
    profile_.WriteInt("Settings", "TECMIN", -150);
    ASSERT_FALSE(Run().has_value());
    EXPECT_FALSE(state_.astronomy());
    EXPECT_EQ(state_.config.app, "Vireon");
    EXPECT_EQ(state_.registryKey, "Calvexa\\Vireon");
    EXPECT_EQ(state_.defaultAutoExposureTarget, 321);
    EXPECT_EQ(state_.cachedTexts.size(), 29u);
    EXPECT_EQ(state_.cachedTexts[0], "x");
    EXPECT_FALSE(state_.saveFormats.empty());
    EXPECT_EQ(state_.saveFormats[0].extension, "raw");
    EXPECT_NE(PddllKey(), nullptr);
    EXPECT_TRUE(std::filesystem::exists(folder_.path() / "config"));

    startup_->RunAfterMainFrame(state_);
    const std::string received = DriverReceived();
    EXPECT_NE(received.find("maxgamma=400\n"), std::string::npos) << received;
    EXPECT_NE(received.find("tecfan=0\n"), std::string::npos) << received;
    EXPECT_NE(received.find("mintectarget=-1000\n"), std::string::npos) << received;
}

TEST_F(AppStartupTest, AstronomyModeSwitchesCameraKindsOffAndUsesTheDefaultTargets) {
    WriteConfig(
        Encipher(R"(<vireon version="2" ascom="1" rtpoverrtsp="1"><oem orielcam="testdriver"/></vireon>)"));
    profile_.WriteString("Settings", "Target", "");
    ASSERT_FALSE(Run().has_value());
    EXPECT_EQ(state_.config.app, "Astryn");
    EXPECT_FALSE(state_.config.gige || state_.config.uvc || state_.config.networkCameras ||
                 state_.config.rtpOverRtsp);
    EXPECT_EQ(state_.uiStyle, 4);
    EXPECT_EQ(state_.target, "NA");
    EXPECT_EQ(state_.targets.size(), 10u);
    EXPECT_TRUE(state_.general.rgbGain);
    EXPECT_EQ(state_.saveFormats[0].extension, "ser");
}

TEST_F(AppStartupTest, ThePrivateTemporaryFolderIsTheOnlyOneRemoved) {
    WriteConfig(Encipher(kMicroscope));
    const auto neighbour = runtime_ / "Vireon";
    std::filesystem::create_directories(neighbour);
    ASSERT_FALSE(Run().has_value());
    const std::string temp = startup_->tempFolder().path();
    ASSERT_FALSE(temp.empty());
    EXPECT_EQ(std::filesystem::path(temp).parent_path(), runtime_);
    struct stat st {};
    ASSERT_EQ(stat(temp.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    WriteBytes(std::filesystem::path(temp) / "scratch.tif", {1, 2, 3});

    startup_->RunAfterMainFrame(state_);
    startup_->Shutdown(state_);
    startup_.reset();
    EXPECT_FALSE(EdfEngineRunning());
    EXPECT_FALSE(std::filesystem::exists(temp));
    EXPECT_TRUE(std::filesystem::exists(neighbour));
    EXPECT_EQ(profile_.GetString("titleext", "ext"), "tif");
}
