// KeptFilesTest.cpp - every file the program keeps for itself, saved and read back through hostile
// places: a link in its place, a disk that fills during the save, and what is no regular file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>

#include "app/ProductConfig.h"
#include "app/PublicKeyRecord.h"
#include "browse/ThumbnailCache.h"
#include "camera/NoseConfig.h"
#include "camera/engine/HisPresetFile.h"
#include "camera/presets/PresetFile.h"
#include "capture/TargetFile.h"
#include "imaging/multi/composite/DyeList.h"
#include "measure/layers/GridPresets.h"
#include "measure/layers/LengthUnitFile.h"
#include "measure/layers/LengthUnits.h"
#include "measure/layers/MagnificationTable.h"
#include "measure/settings/SettingsLists.h"
#include "measure/settings/UserDataPath.h"
#include "platform/registry/RegStore.h"
#include "records/ReportTemplates.h"
#include "tests/KeptFileHazards.h"
#include "tests/TestFiles.h"

namespace fs = std::filesystem;

namespace {

// One kind of kept file: where it lives in the test's folder, how the program saves a version of it and
// how it reads one back (nullopt: refused, or the default in its place). Files the program only reads
// have no save.
struct KeptFile {
    const char* name;
    // Called before save and load, since it may also prepare the ground: the thumbnail entry
    // creates its image here and the report entry its source templates. The nosepiece and column
    // entries ignore the folder and ask GetUserDataPath instead.
    std::function<std::string(const fs::path& folder)> path;
    // Returns nothing, so a failed save shows only in what is on disk afterwards. A null function
    // marks a read-only kind, which the two save tests skip.
    std::function<void(const std::string& path, int version)> save;
    std::function<std::optional<int>(const std::string& path)> load;
};

// Versions a save writes.
constexpr int kEarlier = 2;
// The two versions must differ, so that a load tells which save it sees, and must stay single
// digits, because VersionName and the report template store them as one character.
constexpr int kLater = 3;
// The unit table keeps a version as its angle unit (0 to 2); its reader falls back to 1.
constexpr int kEarlierAngle = 0;
// Neither angle is 1, so a reader that fell back to its default matches neither version and counts
// as a refusal.
constexpr int kLaterAngle = 2;

// The camera preset writer and reader are both given this tag. The array starts zeroed, so the
// places after the text stay zero.
PresetModelTag TestModelTag() {
    PresetModelTag tag{};
    const std::u16string text = u"ZC410";
    std::copy(text.begin(), text.end(), tag.begin());
    return tag;
}

// The inverse of VersionName: "v3" gives 3, and a name of another length or first letter gives
// nullopt, which the tests take as refused.
std::optional<int> DigitAfterV(const std::u16string& name) {
    if (name.size() != 2 || name[0] != u'v') return std::nullopt;
    return int(name[1] - u'0');
}

// Builds the name from one character, so it holds for 0 to 9 only: version 3 gives '0' + 3 = '3',
// hence "v3".
std::u16string VersionName(int version) {
    return u"v" + std::u16string(1, char16_t(u'0' + version));
}

// Thumbnails of the cache are kept for this image, beside the cache folder.
std::string CachedImage(const fs::path& folder) {
    const fs::path image = folder / "image.png";
    // Written on the first call only. The entry's path, save and load each come through here and
    // have to refer to the same unchanged image.
    if (!fs::exists(image)) WriteAll(image, "image");
    return image.string();
}

// Each call makes a new cache object over the same folder, so save and load share the folder and
// not an object. The sizes 128 and 32 are the ones the entry's save passes to Thumb.
ThumbnailCache TestCache(const fs::path& folder) {
    return ThumbnailCache((folder / "cache").string() + "/", 128, 32);
}

// Fills every byte of the pixels with the version, so the first byte of the rows is enough to read
// it back.
ThumbnailPixels Thumb(int side, int version) {
    ThumbnailPixels thumb;
    thumb.width = thumb.height = side;
    thumb.rows.assign(Rgb24RowBytes(side) * size_t(side), uint8_t(version));
    return thumb;
}

// The table is built once and shared by the tests. Its functions capture nothing: what ties a save
// to a load is the path, or for some kinds the program's own current state, so a new entry needs
// no set-up beyond its three functions.
const std::vector<KeptFile>& KeptFiles() {
    static const std::vector<KeptFile> files = {
        {"settings store", [](const fs::path& folder) { return (folder / "store.reg").string(); },
         [](const std::string& path, int version) {
             registry::RegStore::ForPath(path)->Modify([&](registry::RegNode& root) {
                 // The four data bytes hold the number with its lowest byte first, so version 3 is
                 // 3, 0, 0, 0 and load needs only the first byte.
                 root.SetValue("v", {registry::REG_DWORD, {uint8_t(version), 0, 0, 0}});
                 return true;
             });
         },
         [](const std::string& path) -> std::optional<int> {
             // Stays empty when the store has no value "v" or one without data, which is how a
             // store that could not be read comes out as refused.
             std::optional<int> version;
             registry::RegStore::ForPath(path)->Read([&](const registry::RegNode& root) {
                 if (const registry::RegValue* value = root.FindValue("v"); value && !value->data.empty())
                     version = value->data[0];
             });
             return version;
         }},
        {"camera presets", [](const fs::path& folder) { return (folder / "presets.pgt").string(); },
         [](const std::string& path, int version) {
             CameraPresetList list(1);
             list[0].SetName(VersionName(version));
             WriteCameraPresetFile(path, TestModelTag(), list);
         },
         [](const std::string& path) -> std::optional<int> {
             CameraPresetList list;
             if (ReadCameraPresetFile(path, TestModelTag(), list) != kPresetFileOk || list.empty())
                 return std::nullopt;
             return DigitAfterV(list[0].Name());
         }},
        {"engine presets", [](const fs::path& folder) { return (folder / "presets.hpst").string(); },
         [](const std::string& path, int version) {
             HisPreset preset;
             preset.name = VersionName(version);
             WriteHpstFile(path, {preset});
         },
         [](const std::string& path) -> std::optional<int> {
             HisPresetList list;
             if (ReadHpstFile(path, list) != 0 || list.empty()) return std::nullopt;
             return DigitAfterV(list[0].name);
         }},
        {"dye list", [](const fs::path& folder) { return (folder / "user.dye").string(); },
         [](const std::string& path, int version) {
             // The version travels in the excitation wavelength: version 3 is written as 403, and
             // load takes the 400 off again.
             WriteDyeList(path, {"Dyes", {{400 + version, 500, 255, "Dye"}}});
         },
         [](const std::string& path) -> std::optional<int> {
             const auto list = ReadDyeList({path});
             if (!list || list->dyes.empty()) return std::nullopt;
             return list->dyes[0].excitation - 400;
         }},
        {"magnification table", [](const fs::path& folder) { return (folder / "table.magn").string(); },
         [](const std::string& path, int version) {
             auto table = std::make_unique<MagnificationEntries>();
             (*table)[0].name[0] = u'x';
             (*table)[0].resolution = version;
             WriteMagnFile(*table, 0, path);
         },
         [](const std::string& path) -> std::optional<int> {
             auto table = std::make_unique<MagnificationEntries>();
             int index = 0;
             // An entry without a name counts as no table, which is why save sets the first
             // character of the name before writing.
             if (!ReadMagnFile(*table, index, path) || !(*table)[0].name[0]) return std::nullopt;
             return int((*table)[0].resolution);
         }},
        {"unit table", [](const fs::path& folder) { return (folder / "units.unit").string(); },
         [](const std::string& path, int version) {
             InitBuiltInLengthUnits();
             // The angle unit is state of the whole program, not part of an object passed to the
             // writer. Version 2 is stored as angle 0 and version 3 as angle 2; load turns them
             // back.
             SetAngleUnit(version == kEarlier ? kEarlierAngle : kLaterAngle);
             WriteUnitFile(path);
         },
         [](const std::string& path) -> std::optional<int> {
             if (!ReadUnitFile(path)) return std::nullopt;
             if (AngleUnit() == kEarlierAngle) return kEarlier;
             if (AngleUnit() == kLaterAngle) return kLater;
             return std::nullopt;
         }},
        {"grid presets", [](const fs::path& folder) { return (folder / "presets.grid").string(); },
         [](const std::string& path, int version) {
             WriteGridFile(path, {{u"grid", {{0, version, 0}}}});
         },
         [](const std::string& path) -> std::optional<int> {
             std::vector<GridPreset> presets;
             if (LoadGridFile(path, presets) != 0 || presets.empty() || presets[0].lines.empty())
                 return std::nullopt;
             return presets[0].lines[0].value;
         }},
        {"target list", [](const fs::path& folder) { return (folder / "targets.tgt").string(); },
         [](const std::string& path, int version) { WriteTargetFile(path, {VersionName(version)}); },
         [](const std::string& path) -> std::optional<int> {
             const auto names = ReadTargetFile(path);
             if (!names || names->empty()) return std::nullopt;
             return DigitAfterV(names->front());
         }},
        {"nosepiece configuration", [](const fs::path&) { return *GetUserDataPath(".jnose"); },
         [](const std::string&, int version) {
             // The path is not used: SaveNoseConfig takes none and writes the current
             // configuration, so the version is put there first, as the resolution of the single
             // position.
             CurrentNoseConfig() =
                 NoseConfig{"/dev/ttyUSB0", "meridan", true, {{double(version), "4X", "um"}}};
             SaveNoseConfig();
         },
         [](const std::string&) -> std::optional<int> {
             LoadNoseConfig(std::nullopt);
             const auto& config = CurrentNoseConfig();
             if (!IsNoseConfigComplete(config)) return std::nullopt;
             return int(config->positions[0].resolution);
         }},
        {"column presets", [](const fs::path&) { return *GetUserDataPath(".jct"); },
         [](const std::string&, int version) {
             ColumnPresetList = std::make_unique<std::vector<ColumnPreset>>();
             ColumnPresetList->push_back({VersionName(version), {{0, 50, 1, {}}}});
             SaveColumnPresetFile();
         },
         [](const std::string&) -> std::optional<int> {
             // Dropped before loading, so that the list a save left in memory cannot pass for one
             // read from the file.
             ColumnPresetList.reset();
             LoadColumnPresetFile();
             if (!ColumnPresetList || ColumnPresetList->empty()) return std::nullopt;
             return DigitAfterV(ColumnPresetList->front().name);
         }},
        {"thumbnail cache",
         [](const fs::path& folder) { return TestCache(folder).CacheFileOf(CachedImage(folder)); },
         [](const std::string& path, int version) {
             // Three steps up lead from the cache file through its subfolder and the cache folder
             // to the test's folder. This depends on the cache keeping files exactly one subfolder
             // deep.
             const fs::path folder = fs::path(path).parent_path().parent_path().parent_path();
             ThumbnailCacheRecord record;
             record.imageWidth = record.imageHeight = 256;
             record.bitCount = 24;
             record.large = Thumb(128, version);
             record.small = Thumb(32, version);
             TestCache(folder).Write(CachedImage(folder), record);
         },
         [](const std::string& path) -> std::optional<int> {
             const fs::path folder = fs::path(path).parent_path().parent_path().parent_path();
             ThumbnailCacheRecord record;
             if (!TestCache(folder).Read(CachedImage(folder), 0, record)) return std::nullopt;
             return record.large.rows[0];
         }},
        {"report template",
         [](const fs::path& folder) {
             // The templates a save copies in, made before any save so that a full disk spares them.
             fs::create_directories(folder / "sources");
             for (int version : {kEarlier, kLater})
                 WriteAll(folder / "sources" / std::to_string(version),
                          "template " + std::to_string(version));
             return (folder / "Report.docx").string();
         },
         [](const std::string& path, int version) {
             const fs::path source = fs::path(path).parent_path() / "sources" / std::to_string(version);
             int error = 0;
             CopyReportTemplate(source.string(), path, error);
         },
         [](const std::string& path) -> std::optional<int> {
             // The template is read by copying it out again with the program's own function, so a
             // refusal of the file in place shows as a failed copy. The last character of
             // "template 3" then gives 3.
             const std::string copy = (fs::path(path).parent_path() / "sources" / "copy").string();
             int error = 0;
             if (!CopyReportTemplate(path, copy, error)) return std::nullopt;
             const std::string text = ReadAll(copy);
             return text.starts_with("template ") ? std::optional<int>(text.back() - '0') : std::nullopt;
         }},
        {"product configuration", [](const fs::path& folder) { return (folder / "vireon.exml").string(); },
         nullptr,
         [](const std::string& path) -> std::optional<int> {
             // Refusals come before any deciphering, so no key is needed.
             ProductConfig config;
             // The 0 says only that the file was accepted. With no save there is no version to
             // compare, and the hazard test asks just whether anything was read.
             return LoadProductConfig(path, PublicKeyRecord{}, config) == ProductConfigError::None
                        ? std::optional<int>(0)
                        : std::nullopt;
         }},
    };
    return files;
}

// Uses lstat because stat would follow the link and describe its target. A path with nothing there
// gives false.
bool IsLink(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// The per-user data folder of the test holds the files named by extension.
class KeptFilesTest : public ::testing::Test {
  protected:
    // Has to run before any entry's path function, as the nosepiece and column entries dereference
    // the result of GetUserDataPath without testing it.
    void SetUp() override {
        setenv("XDG_DATA_HOME", (folder_ / "data").c_str(), 1);
        SetUserDataNames("Calvexa", "Vireon");
    }
    // The entries' save and load functions change these program-wide objects, which would
    // otherwise carry over into the next test.
    void TearDown() override {
        CurrentNoseConfig().reset();
        ColumnPresetList.reset();
    }

    std::string PathOf(const KeptFile& file) const {
        const std::string path = file.path(folder_.path());
        // The tests put links and other obstacles at the path before any save has run, so the
        // folder above it must already exist.
        fs::create_directories(fs::path(path).parent_path());
        return path;
    }

    TestFolder folder_{"keptfiles"};
};

}  // namespace

// A save that opened the path for writing would go through the link and overwrite the decoy. Three
// checks cover this: the link is gone, the decoy keeps its text, and the new version reads back
// from the path.
TEST_F(KeptFilesTest, ASaveReplacesALinkInPlaceAndLeavesItsTargetAlone) {
    for (const KeptFile& file : KeptFiles()) {
        if (!file.save) continue;
        const std::string path = PathOf(file), decoy = (folder_ / "decoy").string();
        // Written anew for each kind, so damage done by one save is not reported against the next.
        WriteAll(decoy, "decoy standing for a file the user can write");
        fs::create_symlink(decoy, path);
        file.save(path, kLater);
        EXPECT_FALSE(IsLink(path)) << file.name;
        EXPECT_EQ(ReadAll(decoy), "decoy standing for a file the user can write") << file.name;
        EXPECT_EQ(file.load(path), kLater) << file.name;
        fs::remove(path);
    }
}

TEST_F(KeptFilesTest, AFullDiskDuringASaveLeavesTheEarlierFileWhole) {
    for (const KeptFile& file : KeptFiles()) {
        if (!file.save) continue;
        const std::string path = PathOf(file);
        file.save(path, kEarlier);
        const std::string earlier = ReadAll(path);
        // Without this, a first save that wrote nothing would let the comparison below succeed on
        // two empty texts.
        ASSERT_FALSE(earlier.empty()) << file.name;
        // Only the second save runs with the disk full; the path's preparations, the first save
        // and the reads are outside it.
        WithFullDisk([&] { file.save(path, kLater); });
        EXPECT_EQ(ReadAll(path), earlier) << file.name;
        // For kinds held in program-wide state, such as the unit table, the failed save has
        // already set version 3 in memory, so getting 2 shows that the value came from the file.
        EXPECT_EQ(file.load(path), kEarlier) << file.name;
        // Looks for partial files left beside the kept one. The dot added to the name is what
        // tells them apart: "Report.docx.tmp" would match "Report.docx.", while "Report.docx"
        // itself does not.
        for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path()))
            EXPECT_EQ(entry.path().filename().string().find(fs::path(path).filename().string() + "."),
                      std::string::npos)
                << file.name << ": " << entry.path();
    }
}

// Runs over the read-only kind as well, since nothing is saved here: each obstacle is placed at
// the path and only load is called.
TEST_F(KeptFilesTest, WhatIsNoRegularFileInPlaceIsRefusedAtOnce) {
    for (const KeptFile& file : KeptFiles()) {
        const std::string path = PathOf(file);
        for (const auto& [hazard, hazardName] : kKeptFileHazards) {
            ASSERT_TRUE(PlaceKeptFileHazard(path, hazard)) << file.name << ", " << hazardName;
            std::optional<int> read;
            // Only the load is measured, not the placing of the obstacle. The limits on time and
            // peak memory catch a reader that does refuse in the end, but only after waiting or
            // taking in a great deal.
            const ReadCost cost = MeasureRead([&] { read = file.load(path); });
            EXPECT_FALSE(read) << file.name << ", " << hazardName;
            EXPECT_LT(cost.time, kHazardReadTime) << file.name << ", " << hazardName;
            EXPECT_LT(cost.peakRiseKb, kHazardPeakRiseKb) << file.name << ", " << hazardName;
        }
        std::error_code error;
        // Clears a folder with contents as well as a single entry, and the error code keeps a
        // failed removal from throwing and ending the loop early.
        fs::remove_all(path, error);
    }
}
