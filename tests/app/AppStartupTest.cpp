// AppStartupTest.cpp - start-up and shutdown with real configurations, libraries and user folders.
#include "app/AppStartup.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "ExmlFixture.h"
#include "app/Profile.h"
#include "camera/NoseConfig.h"
#include "capture/TargetFile.h"
#include "imaging/multi/EdfEngine.h"
#include "imaging/ops/PddllKey.h"
#include "measure/layers/GridPresets.h"
#include "measure/layers/LengthUnits.h"
#include "measure/layers/MagnificationTable.h"
#include "measure/layers/MeasureEvents.h"
#include "measure/objects/DisplayScale.h"
#include "measure/settings/UserDataPath.h"
#include "platform/framehub/ProgramModule.h"
#include "platform/lingo/Lingo.h"
#include "records/ReportTemplates.h"
#include "view/ViewEnvironment.h"

namespace {

// A program folder "<scratch>/bin" holding the configuration and the libraries it names.
class AppStartupTest : public ::testing::Test {
  protected:
    // Builds the whole environment a start-up sees inside the scratch folder: program folder,
    // libraries, runtime, data and configuration roots. Much of what the tests inspect is
    // program-wide, so each test begins by clearing it. The configuration file itself is left out,
    // because each test writes its own.
    void SetUp() override {
        bin_ = folder_.path() / "bin";
        std::filesystem::create_directories(bin_);
        // The links carry the names Linux gives the libraries, while the program asks for them as
        // "testdriver.dll". create_symlink throws when the link exists already, so this relies on
        // a fresh scratch folder.
        for (const char* lib : {"libtestdriver.so", "liborielnam.so"})
            std::filesystem::create_symlink(std::filesystem::path(TEST_LIBRARY_FOLDER) / lib, bin_ / lib);
        runtime_ = folder_.path() / "runtime";
        std::filesystem::create_directories(runtime_);
        // The private temporary folder must appear under this runtime folder, which a test below
        // checks. The last argument 1 overwrites the value a previous test left in the
        // environment.
        setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
        setenv("XDG_DATA_HOME", (folder_.path() / "data").c_str(), 1);
        // What an earlier start-up of this process left in the program-wide state.
        GetMeasureEventHooks().application = nullptr;
        // These accessors return references, so assigning through them changes the program-wide
        // values themselves. Without this, the astronomy test could find the nosepiece of an
        // earlier microscope test.
        CurrentNoseConfig().reset();
        CurrentNosePosition() = -1;
        MagnificationTable() = {};
        CurrentMagnificationIndex() = -1;
        registry::SetUserConfigRoot((folder_.path() / "config").string());
    }

    // The engine threads that a start-up began end with the test.
    void TearDown() override {
        // Tests that shut down themselves reset startup_ afterwards, so this does not run a second
        // shutdown. It comes before the configuration root is cleared, and the scratch folder
        // still exists, since members are destroyed only after TearDown.
        if (startup_) startup_->Shutdown(state_);
        registry::SetUserConfigRoot("");
    }

    // Writes the bytes as given, so a test can store a damaged file as easily as an enciphered
    // one. The file sits beside the libraries and has the base name passed in AppStartup::Paths.
    void WriteConfig(const std::vector<uint8_t>& bytes) { WriteBytes(bin_ / "vireon.exml", bytes); }

    // Runs only the first phase; an empty result means the program may go on to its main frame. A
    // repeated call replaces the AppStartup object but keeps state_ and profile_. Tests that must
    // configure the object before it runs construct it themselves instead.
    std::optional<AppStartup::Fatal> Run() {
        startup_ = std::make_unique<AppStartup>(
            profile_, AppStartup::Paths{bin_.string(), "vireon", std::string(RESOURCE_FOLDER) + "/lingo"},
            SharedTestKey().record);
        return startup_->RunBeforeMainFrame(state_);
    }

    // Opens the driver library again to read what it recorded. The dynamic loader keeps one image
    // per library file, so this handle reaches the same data the start-up's driver calls filled,
    // provided the start-up still has the library open.
    std::string DriverReceived() {
        void* module = LoadProgramLibrary(bin_.string(), "testdriver.dll");
        using Fn = const char* (*)();
        const auto received = reinterpret_cast<Fn>(dlsym(module, "TestDriver_Received"));
        // Copied into a string first: the returned pointer belongs to the library and may dangle
        // after dlclose.
        std::string text = received();
        dlclose(module);
        return text;
    }

    ScratchFolder folder_;
    std::filesystem::path bin_, runtime_;
    MemoryProfile profile_;
    AppState state_;
    // Declared last and therefore destroyed first, while the profile, the state and the scratch
    // folder it worked with still exist.
    std::unique_ptr<AppStartup> startup_;
};

// A small configuration that starts successfully. It has no ascom attribute, which selects
// microscope mode, and names the driver without prefix or extension.
const char* kMicroscope = R"(<vireon version="2"><oem orielcam="testdriver"/></vireon>)";

}  // namespace

// The version is compared as text: "02" is refused although it equals 2 as a number. A failure is
// reported through the returned code and message, so the test can go through several in one
// process.
TEST_F(AppStartupTest, ConfigurationErrorsEndTheProgramWithAFailureCode) {
    const struct {
        const char* what;
        // nullopt means that no file is written at all, which differs from writing an empty one.
        std::optional<std::vector<uint8_t>> bytes;
        const char* message;
    } cases[] = {
        {"missing", std::nullopt, "The exml file is missing."},
        {"130 bytes", std::vector<uint8_t>(130, 7), "The exml file is corrupted."},
        {"version 02", Encipher(R"(<vireon version="02"/>)"), "Bad version of the exml file."},
    };
    for (const auto& test : cases) {
        // Removes the previous case's file, so the "missing" case does not depend on its place in
        // the table. Removing a file that does not exist is no error here.
        std::filesystem::remove(bin_ / "vireon.exml");
        if (test.bytes) WriteConfig(*test.bytes);
        const auto fatal = Run();
        ASSERT_TRUE(fatal.has_value()) << test.what;
        EXPECT_NE(fatal->exitCode, 0) << test.what;
        EXPECT_EQ(fatal->message, test.message) << test.what;
    }
}

// SetUp links no library for this name. The message names the driver with ".dll" although the
// libraries on disk end in ".so".
TEST_F(AppStartupTest, MissingDriverLibraryEndsTheProgramWithItsName) {
    WriteConfig(Encipher(R"(<vireon version="2"><oem orielcam="zenvoycam"/></vireon>)"));
    const auto fatal = Run();
    ASSERT_TRUE(fatal.has_value());
    EXPECT_NE(fatal->exitCode, 0);
    EXPECT_EQ(fatal->message, "zenvoycam.dll is missing.");
}

// The file in the program folder would end the start with a bad version, so a start without an
// error proves that the one in the parent folder was read.
TEST_F(AppStartupTest, TheConfigurationAboveTheProgramFolderWins) {
    WriteConfig(Encipher(R"(<vireon version="02"/>)"));
    WriteBytes(folder_.path() / "vireon.exml", Encipher(kMicroscope));
    EXPECT_FALSE(Run().has_value());
}

TEST_F(AppStartupTest, MicroscopeStartSendsTheDriverItsValues) {
    WriteConfig(Encipher(kMicroscope));
    // Stored before the start because the driver's values come from the profile. They need not
    // arrive unchanged: 500 is sent as 400 and -150 as -1000, while the fan's 0 stays 0.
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
    // The first format depends on the mode: raw here, ser in the astronomy test.
    EXPECT_EQ(state_.saveFormats[0].extension, "raw");
    EXPECT_NE(PddllKey(), nullptr);
    EXPECT_TRUE(std::filesystem::exists(folder_.path() / "config"));

    // The driver's record is read after the second phase, so it covers values sent in either
    // phase.
    startup_->RunAfterMainFrame(state_);
    const std::string received = DriverReceived();
    // The newline ends the value in the search; without it "maxgamma=400" would also match 4000.
    EXPECT_NE(received.find("maxgamma=400\n"), std::string::npos) << received;
    EXPECT_NE(received.find("tecfan=0\n"), std::string::npos) << received;
    EXPECT_NE(received.find("mintectarget=-1000\n"), std::string::npos) << received;
}

// The configuration asks for rtpoverrtsp="1", yet the flag ends up false: the mode overrides the
// file.
TEST_F(AppStartupTest, AstronomyModeSwitchesCameraKindsOffAndUsesTheDefaultTargets) {
    WriteConfig(
        Encipher(R"(<vireon version="2" ascom="1" rtpoverrtsp="1"><oem orielcam="testdriver"/></vireon>)"));
    // An empty stored target comes back as "NA", and without a target file of the user the list
    // holds ten names.
    profile_.WriteString("Settings", "Target", "");
    std::filesystem::create_directories(folder_.path() / "mso");
    // A default template lies ready, so the empty search result below shows that it was passed
    // over and not merely absent.
    WriteBytes(folder_.path() / "mso" / "Vireon.docx", {1});
    ASSERT_FALSE(Run().has_value());
    startup_->RunAfterMainFrame(state_);
    // No measurement start-up, nosepiece or report templates in astronomy mode.
    EXPECT_TRUE(IsMeasureAstronomyMode());
    EXPECT_FALSE(GetMeasureEventHooks().application);
    EXPECT_FALSE(CurrentNoseConfig().has_value());
    std::vector<std::string> templates;
    FindReportTemplates(templates, "*.docx");
    EXPECT_TRUE(templates.empty());
    EXPECT_EQ(state_.config.app, "Astryn");
    EXPECT_FALSE(state_.config.gige || state_.config.uvc || state_.config.networkCameras ||
                 state_.config.rtpOverRtsp);
    EXPECT_EQ(state_.uiStyle, 4);
    EXPECT_EQ(state_.target, "NA");
    EXPECT_EQ(state_.targets.size(), 10u);
    EXPECT_TRUE(state_.general.rgbGain);
    EXPECT_EQ(state_.saveFormats[0].extension, "ser");
}

// A folder with the product's name stands beside the private one and must survive the exit, so the
// shutdown may delete only what this start created.
TEST_F(AppStartupTest, ThePrivateTemporaryFolderIsTheOnlyOneRemoved) {
    WriteConfig(Encipher(kMicroscope));
    const auto neighbour = runtime_ / "Vireon";
    std::filesystem::create_directories(neighbour);
    ASSERT_FALSE(Run().has_value());
    // Copied, because the path is still needed after startup_ has been destroyed.
    const std::string temp = startup_->tempFolder().path();
    ASSERT_FALSE(temp.empty());
    EXPECT_EQ(std::filesystem::path(temp).parent_path(), runtime_);
    struct stat st {};
    ASSERT_EQ(stat(temp.c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also holds; what remains must grant access to
    // the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // With a file inside, the folder can disappear only if its content is removed too.
    WriteBytes(std::filesystem::path(temp) / "scratch.tif", {1, 2, 3});

    startup_->RunAfterMainFrame(state_);
    startup_->Shutdown(state_);
    // Also keeps TearDown from shutting down a second time. The fixture owns the profile, so it
    // can still be read below.
    startup_.reset();
    EXPECT_FALSE(EdfEngineRunning());
    EXPECT_FALSE(std::filesystem::exists(temp));
    EXPECT_TRUE(std::filesystem::exists(neighbour));
    EXPECT_EQ(profile_.GetString("titleext", "ext"), "tif");
}

// Follows the user's files through a full run: written here, read by the start-up, changed as a
// user would, then saved by the shutdown.
TEST_F(AppStartupTest, MicroscopeStartTakesTheScreenTheUserFilesAndTheTemplates) {
    WriteConfig(Encipher(kMicroscope));
    // Must come before GetUserDataPath is used, so that the files land where the start-up will
    // look for them.
    SetUserDataNames("Calvexa", "Vireon");
    MagnificationEntries magnifications;
    // Four characters are copied: the three visible ones and the terminating zero.
    std::copy_n(u"10X", 4, magnifications[0].name);
    magnifications[0].resolution = 1e6;
    std::copy_n(u"40X", 4, magnifications[1].name);
    // The 1 is the selected entry, 40X, and must return as CurrentMagnificationIndex().
    WriteMagnFile(magnifications, 1, *GetUserDataPath(".magn"));
    NoseConfig nose{"/dev/ttyUSB0", "generic", true, {{1e6, "4X", "um"}, {4e6, "", ""}}};
    // SaveNoseConfig takes the current configuration, so it is set just for saving and then
    // cleared. What the start-up shows later can then only come from the file. The second position
    // has no name and is read back as "#2".
    CurrentNoseConfig() = nose;
    SaveNoseConfig();
    CurrentNoseConfig().reset();
    profile_.WriteInt("Settings", "CurNose", 1);
    WriteGridFile(*GetUserDataPath(".grid"), {{u"Cross", {{1, 100, 0}}}});
    profile_.WriteInt("Settings", "imageInterp", 2);
    auto layout = RawHeaderOptions::DefaultRawLayout();
    layout[1].bytes = 4;
    profile_.WriteBinary("Settings", "traw", BuildRawPresetsBlob(layout));
    profile_.WriteInt("Settings", "RawByteOrder", 1);
    std::filesystem::create_directories(folder_.path() / "mso");
    WriteBytes(folder_.path() / "mso" / "Vireon.docx", {1});
    // Listed below as "AB.xlsx", so names starting with @ are translated when the templates are
    // taken over.
    WriteBytes(folder_.path() / "mso" / "@41004200.xlsx", {2});

    startup_ = std::make_unique<AppStartup>(
        profile_, AppStartup::Paths{bin_.string(), "vireon", std::string(RESOURCE_FOLDER) + "/lingo"},
        SharedTestKey().record);
    // Must fall between construction and the first phase, which derives the handle size from it;
    // that is why Run() is not used here.
    startup_->SetScreenDpi(192);
    ASSERT_FALSE(startup_->RunBeforeMainFrame(state_).has_value());

    EXPECT_EQ(state_.measureHandleSize, 6);
    EXPECT_EQ(GetDisplayScale().dpi, 192);
    EXPECT_EQ(DecimalSeparator(), state_.decimalSeparator);
    const ViewEnvironment& view = GetViewEnvironment();
    EXPECT_FALSE(view.astronomy);
    EXPECT_EQ(view.imageInterp, 2);
    EXPECT_EQ(view.handleHalfSize, 6);
    // The views hold this pointer only between start and shutdown; it must be null again after the
    // exit.
    EXPECT_NE(view.profile, nullptr);

    EXPECT_FALSE(IsMeasureAstronomyMode());
    EXPECT_TRUE(GetMeasureEventHooks().application);
    EXPECT_EQ(LengthUnits()[3].name, lingo_string("ids_mm"));
    ASSERT_TRUE(IsNoseConfigComplete(CurrentNoseConfig()));
    EXPECT_EQ(CurrentNoseConfig()->positions[1].name, "#2");
    EXPECT_EQ(CurrentNosePosition(), 1);
    EXPECT_EQ(std::u16string(MagnificationTable()[1].name), u"40X");
    EXPECT_EQ(CurrentMagnificationIndex(), 1);
    ASSERT_EQ(GridPresetList().size(), 1u);
    EXPECT_EQ(GridPresetList()[0].name, u"Cross");

    startup_->RunAfterMainFrame(state_);
    EXPECT_EQ(state_.raw.layout[1].bytes, 4);
    EXPECT_EQ(state_.raw.byteOrder, 1);
    EXPECT_EQ(state_.raw.stretch, 1);
    std::vector<std::string> templates;
    // FindReportTemplates appends to the vector, so both searches share one list with the docx
    // file first.
    FindReportTemplates(templates, "*.docx");
    FindReportTemplates(templates, "*.xlsx");
    EXPECT_EQ(templates, (std::vector<std::string>{"Vireon.docx", "AB.xlsx"}));

    // Exit keeps the objective and the magnification chosen during the run.
    CurrentNosePosition() = 0;
    // Both indexes were loaded as 1, so finding 0 afterwards proves that the shutdown wrote them.
    CurrentMagnificationIndex() = 0;
    startup_->Shutdown(state_);
    startup_.reset();
    EXPECT_EQ(profile_.GetInt("Settings", "CurNose", -1), 0);
    EXPECT_EQ(GetViewEnvironment().profile, nullptr);
    EXPECT_TRUE(std::filesystem::exists(*GetUserDataPath(".unit")));
    // Starts at -1 so that a 0 read from the file cannot be confused with an untouched variable.
    int index = -1;
    ASSERT_TRUE(ReadMagnFile(magnifications, index, *GetUserDataPath(".magn")));
    EXPECT_EQ(index, 0);
}

// One template of the user's own is enough to keep all defaults out, even when it is of another
// type: an xlsx file here blocks the docx default.
TEST_F(AppStartupTest, ExistingTemplatesAreNotReplacedByTheDefaults) {
    WriteConfig(Encipher(kMicroscope));
    SetReportTemplateOwner("Calvexa", "Vireon");
    WriteBytes(*ReportTemplateFolder() + "/Mine.xlsx", {7});
    std::filesystem::create_directories(folder_.path() / "mso");
    WriteBytes(folder_.path() / "mso" / "Vireon.docx", {1});
    ASSERT_FALSE(Run().has_value());
    startup_->RunAfterMainFrame(state_);
    std::vector<std::string> templates;
    FindReportTemplates(templates, "*.docx");
    EXPECT_TRUE(templates.empty());
}

TEST_F(AppStartupTest, AstronomyTargetsComeFromTheUsersTargetFile) {
    WriteConfig(Encipher(R"(<vireon version="2" ascom="1"><oem orielcam="testdriver"/></vireon>)"));
    // Astronomy mode runs under this other product name, so the target file must be stored under
    // it to be found.
    SetUserDataNames("Calvexa", "Astryn");
    WriteTargetFile(*GetUserDataPath(".tgt"), {u"M42", u"Vega"});
    profile_.WriteString("Settings", "Target", "Vega");
    ASSERT_FALSE(Run().has_value());
    EXPECT_EQ(state_.targets, (std::vector<std::string>{"M42", "Vega"}));
    EXPECT_EQ(state_.target, "Vega");
}

TEST_F(AppStartupTest, SecondMicroscopeStartEndsWithZeroWhileAstronomyStartsRun) {
    std::filesystem::create_directories(runtime_ / "vireon");
    std::filesystem::permissions(runtime_ / "vireon", std::filesystem::perms::owner_all);
    // Plays the first running program. The lock stays held until the test ends and so covers both
    // cases.
    const auto running = InstanceLock::TryAcquire((runtime_ / "vireon").string());
    ASSERT_TRUE(running);
    const struct {
        const char* what;
        const char* config;
        bool handsOver;
    } cases[] = {
        {"microscope", kMicroscope, true},
        {"astronomy", R"(<vireon version="2" ascom="1"><oem orielcam="testdriver"/></vireon>)", false},
    };
    for (const auto& test : cases) {
        WriteConfig(Encipher(test.config));
        startup_ = std::make_unique<AppStartup>(
            profile_, AppStartup::Paths{bin_.string(), "vireon", std::string(RESOURCE_FOLDER) + "/lingo"},
            SharedTestKey().record);
        // Single-instance handling is off unless requested here, before the first phase runs.
        startup_->EnableSingleInstance({"vireon"});
        const auto fatal = startup_->RunBeforeMainFrame(state_);
        EXPECT_EQ(fatal.has_value(), test.handsOver) << test.what;
        if (fatal) {
            // Code 0 and an empty message tell a hand-over to the running program from a
            // configuration error, which has a nonzero code and a text.
            EXPECT_EQ(fatal->exitCode, 0) << test.what;
            EXPECT_TRUE(fatal->message.empty()) << test.what;
            startup_.reset();
        }
        // After a hand-over startup_ is already null, so this mainly checks the astronomy case: it
        // runs on and holds no lock.
        EXPECT_FALSE(startup_ && startup_->instanceLock()) << test.what;
    }
}
