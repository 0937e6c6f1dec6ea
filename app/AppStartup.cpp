// AppStartup.cpp - start-up before the windows: one instance, configuration, texts, libraries, settings.
#include "app/AppStartup.h"

#include <clocale>
#include <cstdlib>
#include <ctime>

#include "app/AppEnvironment.h"
#include "app/LibraryApi.h"
#include "app/Profile.h"
#include "app/images/ImageFormatList.h"
#include "app/images/LayerSetEvents.h"
#include "app/images/ViewSetup.h"
#include "camera/ExposureGroup.h"
#include "camera/NoseConfig.h"
#include "camera/optics/LensGroup.h"
#include "camera/trigger/TriggerGroup.h"
#include "capture/CaptureEngineKey.h"
#include "capture/TargetFile.h"
#include "files/SaveRules.h"
#include "imaging/multi/EdfEngine.h"
#include "imaging/multi/ModuleSiblingFile.h"
#include "imaging/ops/PddllKey.h"
#include "measure/layers/GridPresets.h"
#include "measure/layers/LengthUnitFile.h"
#include "measure/layers/LengthUnits.h"
#include "measure/layers/MagnificationTable.h"
#include "measure/layers/MeasureDefaultsStore.h"
#include "measure/layers/MeasureEvents.h"
#include "measure/objects/DisplayScale.h"
#include "measure/objects/shapes/Angle.h"
#include "measure/objects/shapes/Circle.h"
#include "measure/objects/shapes/Line2.h"
#include "measure/objects/shapes/Point.h"
#include "measure/objects/shapes/Poly.h"
#include "measure/objects/shapes/Rect.h"
#include "measure/objects/shapes/Scalebar.h"
#include "measure/objects/shapes/Text.h"
#include "measure/settings/SettingsLists.h"
#include "measure/settings/UserDataPath.h"
#include "platform/framehub/Framehub.h"
#include "platform/lingo/Lingo.h"
#include "platform/lingo/Utf.h"
#include "platform/picfile/DecodeBudget.h"
#include "platform/pixwork/Pixwork.h"
#include "records/ReportTemplates.h"
#include "view/GraphicsSupport.h"

const char* const kCachedTextKeys[29] = {
    "ids_mul",        "ids_framerate", "ids_frame", "ids_gray",        "ids_whitebalance", "ids_blackbalance",
    "ids_exposure",   "ids_focus",     "ids_roi",   "ids_toolbargray", "ids_smin",         "ids_smax",
    "ids_mean",       "ids_sum",       "ids_savg",  "ids_sstd",        "ids_farea",        "ids_affocused",
    "ids_affocusing", "ids_afdefocus", "ids_up",    "ids_down",        "ids_tooclose",     "ids_toofar",
    "ids_selection",  "ids_bpp",       "ids_zoom",  "ids_ucelsius",    "ids_ufahrenheit"};

namespace {

std::optional<int> OptionalInt(std::optional<int64_t> value) {
    if (!value) return std::nullopt;
    return static_cast<int>(*value);
}

// OpenCL as the preferences chose it (off unless chosen), before any processing uses it.
void ApplyOpenclSettings(const Profile& profile) {
    if (!pwx_has_opencl()) return;
    const std::string device = profile.GetString("Settings", "OpenclDev");
    if (!device.empty()) pwx_opencl_set_device(device.c_str());
    pwx_set_opencl(profile.GetBool("Settings", "Opencl", false));
}

}  // namespace

const char* const kMultiInstanceCompany = "Vireon Development";

bool AppStartup::HandOverToRunningInstance(const AppState& state) {
    if (!singleInstance_ || state.astronomy() || state.switches.developerMode ||
        state.config.company == kMultiInstanceCompany)
        return false;
    // Without a private folder there is nothing to coordinate through: this start runs alone.
    const auto folder = InstanceFolder();
    if (!folder) return false;
    instanceLock_ = InstanceLock::TryAcquire(*folder);
    if (instanceLock_) return false;
    SendPathsToRunningInstance(*folder, arguments_);
    return true;
}

const std::vector<std::string>& DefaultAstronomyTargets() {
    static const std::vector<std::string> kTargets = {"Sun",     "Moon",   "Mercury", "Venus",   "Mars",
                                                      "Jupiter", "Saturn", "Uranus",  "Neptune", "Pluto"};
    return kTargets;
}

AppStartup::AppStartup(Profile& profile, Paths paths, const PublicKeyRecord& key)
    : profile_(profile), paths_(std::move(paths)), key_(key) {}

std::optional<AppStartup::Fatal> AppStartup::LoadConfiguration(AppState& state) {
    const auto path = FindModuleSiblingFile(paths_.programFolder, paths_.programBaseName, ".exml");
    const ProductConfigError error = LoadProductConfig(path, key_, state.config);
    if (error != ProductConfigError::None) return Fatal{1, ProductConfigErrorText(error)};
    state.registryKey = state.config.company + "\\" + state.config.app;
    profile_.SetRegistryKey(state.registryKey, state.config.app);
    SetUserDataNames(state.config.company, state.config.app);
    SetReportTemplateOwner(state.config.company, state.config.app);
    SetCaptureEngineKey(state.registryKey);
    StartLocalisation(state);
    return std::nullopt;
}

void AppStartup::StartLocalisation(AppState& state) {
    state.language = profile_.GetString("Settings", "LanguageName", "auto");
    lingo_init(paths_.lingoFolder, state.language);
    state.cachedTexts.clear();
    for (const char* key : kCachedTextKeys)
        state.cachedTexts.push_back(lingo_string_utf8(key));
}

std::optional<AppStartup::Fatal> AppStartup::RunBeforeMainFrame(AppState& state) {
    state.switches.appLogLevel = ReadAppLogLevel(profile_);
    std::setlocale(LC_ALL, "");
    std::srand(static_cast<unsigned>(std::time(nullptr)));

    if (auto fatal = LoadConfiguration(state)) return fatal;
    ReadModeSwitches(profile_, state.switches);
    AppTriggerSession().retryEnabled = state.switches.triggerRetry;
    AppTriggerSession().developerMode = state.switches.developerMode;
    // Astronomers read gains as multiples, the microscope as percent, unless the user chose otherwise.
    SetGainDisplayDefault(state.astronomy() ? 1 : 0);
    // Megabytes of pixels a picture file may decode to; 0 keeps the default budget.
    SetPictureDecodeBudget(uint64_t(profile_.GetClamped("Settings", "DecodeBudgetMB", 0, 0, 1 << 20)) << 20);
    if (HandOverToRunningInstance(state)) return Fatal{0, {}};

    ProductConfig& c = state.config;
    if (c.astronomy) {
        c.style = 4;
        c.networkCameras = c.rtpOverRtsp = c.uvc = c.gige = false;
    }
    state.decimalSeparator = DetectDecimalSeparator();
    SetDecimalSeparator(state.decimalSeparator);
    ScaleToScreen(state);
    state.splash = profile_.GetBool("Settings", "SplashWnd", true);
    temp_.Create(c.app);

    const std::u16string company = Utf8ToUtf16(c.company), application = Utf8ToUtf16(c.app);
    marker_init(kCaptureRootCurrentUser, company.c_str(), application.c_str());

    const auto bound = binding_.Bind(paths_.programFolder, c.driverLibrary, c.networkLibrary);
    if (!bound.ok) return Fatal{1, bound.message};
    state.defaultAutoExposureTarget = binding_.defaultAutoExposureTarget();
    state.autofocusStep = binding_.autofocusStep();
    SetLensLibrary(g_zenvoycam.DllLensName, state.autofocusStep);

    ReadSettings(state);
    InitEdfEngine();
    ApplyOpenclSettings(profile_);
    state.switches.alternativeDrawing = StartAlternativeDrawing(profile_);
    ConfigureViewEnvironment(state, profile_);
    StartMeasurement(state);
    OpenPddllKey(c.company, c.app);
    SendDriverValues(state);
    return std::nullopt;
}

void AppStartup::ScaleToScreen(AppState& state) {
    GetDisplayScale().SetDpi(screenDpi_);
    state.measureHandleSize = GetDisplayScale().handleHalfSize;
    state.displayBudget = DisplayBudgetForMemory(PhysicalMemoryMiB());
}

void AppStartup::StartMeasurement(const AppState& state) {
    GridPresetList().clear();
    if (const auto path = GetUserDataPath(".grid")) LoadGridFile(*path, GridPresetList());
    // Every mode opens files that carry layers, so every mode knows the object kinds.
    RegisterPointCreator();
    RegisterAngleCreator();
    RegisterRectCreator();
    RegisterCircleCreator();
    RegisterPolyCreator();
    RegisterTextCreator();
    RegisterScalebarCreator();
    RegisterLine2Creator();
    SetMeasureAstronomyMode(state.astronomy());
    if (state.astronomy()) return;
    SetSettingsLocaliser([](const char* key) { return lingo_string(key); });
    InitMeasureSettings(state.config.company, state.config.app);
    InstallLayerSetEventCallback(state.general.autoMeasurePane);
    LoadNoseConfig(OptionalInt(profile_.ReadInt("Settings", "CurNose")));
    InstallNosepieceLookup();
    if (const auto path = GetUserDataPath(".magn"))
        ReadMagnFile(MagnificationTable(), CurrentMagnificationIndex(), *path);
}

void AppStartup::FindOrInstallReportTemplates() {
    std::vector<std::string> templates;
    FindReportTemplates(templates, "*.docx");
    FindReportTemplates(templates, "*.xlsx");
    if (!templates.empty()) return;
    InstallDefaultReportTemplates(paths_.programFolder, "*.docx");
    InstallDefaultReportTemplates(paths_.programFolder, "*.xlsx");
}

void AppStartup::ReadSettings(AppState& state) {
    const bool astronomy = state.astronomy();
    state.general = ReadGeneralSettings(profile_, astronomy, state.config.quickSave);
    state.uiStyle = profile_.GetClamped("Settings", "UIStyle", state.config.style, 0, 10);
    state.trigger = ReadTriggerSettings(profile_);
    state.saveFormats = BuildSaveFormatTable(profile_, astronomy, ImageFileFormats());
    if (astronomy)
        ReadAstronomyCaptureSettings(profile_, state.capture);
    else
        state.microscope = ReadMicroscopeRecordSettings(profile_);
    state.maxRecentFiles = profile_.GetClamped("Settings", "MaxRecentFiles", 4, 0, 16);
    if (astronomy) {
        state.target = profile_.GetString("Settings", "Target", "NA");
        if (state.target.empty()) state.target = "NA";
        if (const auto names = LoadTargetFile()) {
            state.targets.clear();
            for (const auto& name : *names)
                state.targets.push_back(Utf16ToUtf8(name));
        } else {
            state.targets = DefaultAstronomyTargets();
        }
    } else {
        state.counting = ReadCountGlobal(profile_);
        state.countResultObjects = profile_.GetBool("CountResult", "Object", true);
    }
    state.ruler = ReadRulerSettings(profile_);
}

void AppStartup::SendDriverValues(const AppState& state) {
    const auto writePtr = g_zenvoycam.DllWritePtr;
    if (!writePtr) return;
    writePtr(nullptr, "maxgamma", profile_.GetClamped("Settings", "MaxGamma", 180, 180, 400), nullptr);
    writePtr(nullptr, "tecfan", profile_.GetInt("Settings", "TecFan", 1), nullptr);
}

void AppStartup::EnumerateDevices(AppState& state) {
    state.devices.clear();
    FramehubDevice* devices = framehub_enum_device();
    for (FramehubDevice* d = devices; d && d->id; ++d)
        state.devices.push_back({Utf16ToUtf8(d->id), d->name ? Utf16ToUtf8(d->name) : std::string(), d->kind,
                                 d->model, d->family});
    framehub_free_dsvi(devices);
}

void AppStartup::RunAfterMainFrame(AppState& state) {
    EnumerateDevices(state);
    const bool astronomy = state.astronomy();
    state.naming = ReadFileNamingSettings(profile_, astronomy, &IsSaveExtension);
    if (!astronomy)
        state.raw = MakeRawHeaderOptions(state.naming.rawByteOrder, state.naming.rawStretch,
                                         profile_.ReadBinary("Settings", "traw"));
    ReadAutoCaptureNaming(profile_, astronomy, state.capture);
    if (g_zenvoycam.DllWritePtr && profile_.GetBool("Settings", "TEC", false)) {
        const int minimum = profile_.GetClamped("Settings", "TECMIN", -50, -100, 0);
        g_zenvoycam.DllWritePtr(nullptr, "mintectarget", minimum * 10, nullptr);
    }
    if (!astronomy) FindOrInstallReportTemplates();
}

void AppStartup::Shutdown(AppState& state) {
    if (!state.astronomy()) {
        SaveUnitFile();
        SaveMeasureDefaults();
    }
    profile_.WriteString("titleext", "title", state.naming.title);
    if (!state.naming.ext.empty()) profile_.WriteString("titleext", "ext", state.naming.ext);
    if (!state.naming.raw.empty()) profile_.WriteString("titleext", "raw", state.naming.raw);
    profile_.WriteInt("Auto", "filenameFormat", state.capture.fileNameFormat);
    WriteSaveFormatTable(profile_, state.saveFormats);
    if (CurrentNoseConfig()) profile_.WriteInt("Settings", "CurNose", CurrentNosePosition());
    framehub_fini();
    marker_fini();
    if (!state.astronomy()) {
        if (const auto path = GetUserDataPath(".magn"))
            WriteMagnFile(MagnificationTable(), CurrentMagnificationIndex(), *path);
    }
    ShutdownEdfEngine();
    ReleaseDirect2D();
    ReleaseViewEnvironment();
    temp_.Remove();
}
