// Parameter presets and the camera's own data through the library on the simulated ZC620: presets kept
// in the settings file, the EEPROM address spaces, the version texts and the refusals of bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ResultCodes.h"
#include "driver/include/zenvoycam.h"

namespace {

const int kDataPlugged = setenv("ZENVOYCAM_SIM_DEVICES", "14C8,1625", 1);

std::u16string Zc620Id() {
    std::vector<ZenvoycamDeviceV2> list(ZENVOYCAM_MAX);
    const uint32_t n = Zenvoycam_EnumV2(list.data());
    for (uint32_t i = 0; i < n; ++i) {
        uint16_t vid = 0, pid = 0;
        if (DllParseToPidVid(list[i].id, &vid, &pid) >= 0 && pid == 0x1625) return list[i].id;
    }
    return {};
}

std::u16string Widen(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The value of "key=" in an INI text, empty when absent.
std::string IniValue(const std::string& text, const std::string& key) {
    const size_t at = text.find("\n" + key + "=");
    if (at == std::string::npos) return {};
    const size_t start = at + key.size() + 2;
    return text.substr(start, text.find('\n', start) - start);
}

IPreset* PresetsOf(HZenvoycam h) {
    void* out = nullptr;
    if (h->QueryInterface(ZenvoycamIid::Preset, &out) != 0) return nullptr;
    return static_cast<IPreset*>(out);
}

void StartPulling(HZenvoycam h) {
    ASSERT_EQ(Zenvoycam_StartPullModeWithCallback(
                  h, [](uint32_t, void*) {}, nullptr),
              0);
}

class CameraPresets : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(kDataPlugged, 0);
        ini = std::filesystem::path(TEST_BINARY_DIR) / "camera_presets.ini";
        std::filesystem::remove(ini);
        id = Zc620Id();
        ASSERT_FALSE(id.empty());
    }
    HZenvoycam Open(const std::u16string& prefix = u"") {
        return Zenvoycam_Open((prefix + id + u";ini=" + Widen(ini.string())).c_str());
    }

    std::filesystem::path ini;
    std::u16string id;
};

TEST_F(CameraPresets, AddRefusesDuplicatesAndLoadRestoresTheSettings) {
    HZenvoycam h = Open();
    ASSERT_NE(h, nullptr);
    IPreset* presets = PresetsOf(h);
    ASSERT_NE(presets, nullptr);
    StartPulling(h);
    ASSERT_GE(Zenvoycam_put_AutoExpoEnable(h, 0), 0);
    ASSERT_GE(Zenvoycam_put_Hue(h, 20), 0);
    ASSERT_GE(Zenvoycam_put_ExpoTime(h, 33000), 0);

    EXPECT_EQ(presets->AddPreset(u"day"), 0);
    EXPECT_EQ(presets->AddPreset(u"day"), -3);
    EXPECT_EQ(presets->AddPreset(u""), -2);
    EXPECT_EQ(presets->AddPreset(std::u16string(128, u'n').c_str()), -2);
    EXPECT_EQ(presets->AddPreset(std::u16string(127, u'n').c_str()), 0);
    EXPECT_EQ(presets->get_PresetCount(), 2);

    ASSERT_GE(Zenvoycam_put_Hue(h, -50), 0);
    ASSERT_GE(Zenvoycam_put_ExpoTime(h, 12000), 0);
    EXPECT_EQ(presets->LoadPreset(0), 0);
    int32_t hue = 0;
    uint32_t time = 0;
    EXPECT_EQ(Zenvoycam_get_Hue(h, &hue), 0);
    EXPECT_EQ(hue, 20);
    EXPECT_EQ(Zenvoycam_get_ExpoTime(h, &time), 0);
    EXPECT_EQ(time, 33000u);
    char16_t current[128] = {};
    EXPECT_EQ(presets->get_CurrentPresetName(current), 0);
    EXPECT_EQ(std::u16string(current), u"day");
    EXPECT_EQ(presets->LoadPreset(5), -1);

    // The factory settings bring the hue back to 0.
    EXPECT_EQ(presets->LoadPreset(-1), 0);
    EXPECT_EQ(Zenvoycam_get_Hue(h, &hue), 0);
    EXPECT_EQ(hue, 0);
    // So does the factory option, which takes only 0.
    ASSERT_GE(Zenvoycam_put_Hue(h, 33), 0);
    EXPECT_EQ(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_FACTORY, 1), kInvalidArg);
    // Writing the settings at stop is on after open; -1 writes them at once.
    int32_t dump = 0;
    EXPECT_EQ(Zenvoycam_get_Option(h, ZENVOYCAM_OPTION_DUMP_CFG, &dump), 0);
    EXPECT_EQ(dump, 1);
    EXPECT_EQ(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_DUMP_CFG, 2), kInvalidArg);
    EXPECT_EQ(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_DUMP_CFG, 1), 1);
    EXPECT_EQ(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_DUMP_CFG, -1), 0);
    EXPECT_FALSE(IniValue(ReadText(ini), "Hue").empty());
    EXPECT_EQ(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_FACTORY, 0), 0);
    EXPECT_EQ(Zenvoycam_get_Hue(h, &hue), 0);
    EXPECT_EQ(hue, 0);
    EXPECT_EQ(Zenvoycam_Stop(h), 0);
    Zenvoycam_Close(h);

    // The list survives close and open.
    h = Open();
    ASSERT_NE(h, nullptr);
    presets = PresetsOf(h);
    EXPECT_EQ(presets->get_PresetCount(), 2);
    uint8_t record[520] = {};
    EXPECT_EQ(presets->get_PresetName(0, record), 0);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(record)), u"day");
    Zenvoycam_Close(h);
}

TEST_F(CameraPresets, DamagedOrForeignBlobsLeaveTheListEmpty) {
    HZenvoycam h = Open();
    ASSERT_NE(h, nullptr);
    StartPulling(h);
    ASSERT_EQ(PresetsOf(h)->AddPreset(u"day"), 0);
    EXPECT_EQ(Zenvoycam_Stop(h), 0);
    Zenvoycam_Close(h);

    const std::string saved = ReadText(ini);
    const bool tempTintKey = !IniValue(saved, "pgt").empty();
    const std::string key = tempTintKey ? "pgt" : "pgt@WBRGB";
    const std::string blob = IniValue(saved, key);
    ASSERT_GT(blob.size(), 100u);

    // One changed payload digit: the CRC-32 no longer matches.
    std::string damaged = saved;
    const size_t digit = damaged.find(blob) + blob.size() / 2;
    damaged[digit] = damaged[digit] == '0' ? '1' : '0';
    WriteText(ini, damaged);
    h = Open();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(PresetsOf(h)->get_PresetCount(), 0);
    Zenvoycam_Close(h);

    // The blob of one white-balance mode under the key of the other.
    const std::string otherKey = tempTintKey ? "pgt@WBRGB" : "pgt";
    WriteText(ini, saved + otherKey + "=" + blob + "\n");
    h = Open(tempTintKey ? u"@" : u"");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(PresetsOf(h)->get_PresetCount(), 0);
    Zenvoycam_Close(h);
}

class DeviceData : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(kDataPlugged, 0);
        id = Zc620Id();
        ASSERT_FALSE(id.empty());
        h = Zenvoycam_Open(id.c_str());
        ASSERT_NE(h, nullptr);
    }
    void TearDown() override { Zenvoycam_Close(h); }

    std::u16string id;
    HZenvoycam h = nullptr;
};

TEST_F(DeviceData, EepromAddressSpaces) {
    const std::string name(63, 'q');
    ASSERT_EQ(Zenvoycam_put_Name(id.c_str(), name.c_str()), 0);
    char back[64] = {};
    EXPECT_EQ(Zenvoycam_get_Name(id.c_str(), back), 0);
    EXPECT_EQ(std::string(back), name);
    EXPECT_EQ(Zenvoycam_put_Name(id.c_str(), std::string(64, 'q').c_str()), kInvalidArg);

    // Bit 31: physical bytes 16-19, inside the name record.
    uint8_t bytes[4] = {};
    EXPECT_EQ(Zenvoycam_read_EEPROM(h, 0x80000010, bytes, 4), 4);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), 4), "qqqq");

    // Without it the address counts from byte 192; the camera window from byte 72.
    const uint8_t marks[4] = {1, 2, 3, 4};
    EXPECT_EQ(Zenvoycam_write_EEPROM(h, 0x80000000 | 208, marks, 4), 4);
    EXPECT_EQ(Zenvoycam_read_EEPROM(h, 0x10, bytes, 4), 4);
    EXPECT_EQ(std::memcmp(bytes, marks, 4), 0);
    EXPECT_EQ(Zenvoycam_write_EEPROM(h, 0x80000000 | 172, marks, 4), 4);
    EXPECT_EQ(DllRdEEPROM(h, 100, bytes, 4), 4);
    EXPECT_EQ(std::memcmp(bytes, marks, 4), 0);
    uint8_t window[20] = {};
    EXPECT_EQ(DllRdEEPROM(h, 100, window, 20), 20);
    EXPECT_EQ(DllRdEEPROM(h, 101, window, 20), kInvalidArg);

    // Refusals before the device is touched, and an access that would wrap past 65535.
    EXPECT_EQ(Zenvoycam_read_EEPROM(h, 0, nullptr, 4), kPointer);
    EXPECT_EQ(Zenvoycam_read_EEPROM(h, 0, bytes, 0), kInvalidArg);
    EXPECT_EQ(Zenvoycam_write_EEPROM(h, 0x8000FFFE, marks, 4), kInvalidArg);
    EXPECT_EQ(Zenvoycam_rwc_Flash(h, 7, 0, 0, nullptr), kInvalidArg);
    EXPECT_EQ(Zenvoycam_rwc_Flash(h, 4, 0, 1024, nullptr), kInvalidArg);
}

// A write that runs past the end of the EEPROM, or a flash block too large or beyond the block address
// field, is refused before anything is written: the bytes stay as they were.
TEST_F(DeviceData, RefusedWritesChangeNothing) {
    constexpr uint32_t kUserBytes = 8192 - 192;
    std::vector<uint8_t> before(kUserBytes), after(kUserBytes), marks(kUserBytes + 100, 0x5C);
    ASSERT_EQ(Zenvoycam_read_EEPROM(h, 0, before.data(), kUserBytes), static_cast<int32_t>(kUserBytes));
    EXPECT_EQ(Zenvoycam_write_EEPROM(h, 0, marks.data(), kUserBytes + 100), kInvalidArg);
    EXPECT_EQ(Zenvoycam_write_EEPROM(h, 0x80000000 | 4000, marks.data(), 4200), kInvalidArg);
    EXPECT_EQ(Zenvoycam_write_EEPROM(h, kUserBytes - 2, marks.data(), 4), kInvalidArg);
    ASSERT_EQ(Zenvoycam_read_EEPROM(h, 0, after.data(), kUserBytes), static_cast<int32_t>(kUserBytes));
    EXPECT_TRUE(before == after);

    uint8_t block[8192] = {};
    EXPECT_EQ(DllWriteFlashBlock(h, 0, 255, block, 100, 0x10000, 4096), kInvalidArg);
    EXPECT_EQ(DllWriteFlashBlock(h, 0, 255, block, 100, 0, sizeof block), kInvalidArg);
}

// The camera has no flash of its own size: its geometry answers, every read, write and erase is refused.
// The defect area is the device's memory and outlives the open; its first bytes are put back at the end.
TEST_F(DeviceData, FlashRefusedAndDefectAreaKeptAcrossOpens) {
    EXPECT_EQ(Zenvoycam_rwc_Flash(h, 0, 0, 0, nullptr), 0);
    EXPECT_EQ(Zenvoycam_rwc_Flash(h, 2, 0, 0, nullptr), 1024);
    uint8_t page[1024] = {};
    EXPECT_EQ(Zenvoycam_rwc_Flash(h, 5, 0x1000, sizeof page, page), kInvalidArg);
    EXPECT_EQ(Zenvoycam_rwc_Flash(h, 4, 0x1000, sizeof page, page), kInvalidArg);

    constexpr int32_t kAreaBytes = 16;
    uint8_t original[kAreaBytes] = {};
    ASSERT_EQ(DllReadPtr(h, "defect", kAreaBytes, reinterpret_cast<int32_t*>(original)), kAreaBytes);
    uint8_t marks[kAreaBytes];
    for (int32_t k = 0; k < kAreaBytes; ++k)
        marks[k] = static_cast<uint8_t>(0xA0 + k);
    ASSERT_EQ(DllWritePtr(h, "defect", kAreaBytes, marks), kAreaBytes);
    Zenvoycam_Close(h);
    h = Zenvoycam_Open(id.c_str());
    ASSERT_NE(h, nullptr);
    uint8_t back[kAreaBytes] = {};
    ASSERT_EQ(DllReadPtr(h, "defect", kAreaBytes, reinterpret_cast<int32_t*>(back)), kAreaBytes);
    EXPECT_EQ(std::memcmp(back, marks, kAreaBytes), 0);
    EXPECT_EQ(DllWritePtr(h, "defect", kAreaBytes, original), kAreaBytes);
}

TEST_F(DeviceData, VersionsAndNamedValues) {
    int32_t unused = 0;
    EXPECT_EQ(Zenvoycam_get_Option(h, ZENVOYCAM_OPTION_EEPROM_SIZE, &unused), 8192);
    EXPECT_EQ(Zenvoycam_get_Option(h, ZENVOYCAM_OPTION_SETTINGS_VALID, &unused), kNotImpl);
    EXPECT_EQ(Zenvoycam_get_Option(h, ZENVOYCAM_OPTION_DUMP_CFG, &unused), kNotImpl);  // no settings store
    char text[64] = {};
    EXPECT_EQ(DllReadPtr(h, "mcuversion", 0, reinterpret_cast<int32_t*>(text)), 0);
    EXPECT_STREQ(text, "1.2.3.20251012");
    EXPECT_EQ(DllReadPtr(h, "cls", 0, reinterpret_cast<int32_t*>(text)), 0);
    EXPECT_GT(std::strlen(text), 0u);
    EXPECT_EQ(DllReadPtr(h, "nosuchname", 0, reinterpret_cast<int32_t*>(text)), kNotImpl);

    void* out = nullptr;
    ASSERT_EQ(h->QueryInterface(ZenvoycamIid::SerialNumber, &out), 0);
    char model[64];
    std::memset(model, 0x55, sizeof model);
    EXPECT_EQ(static_cast<ISerialNumber*>(out)->get_ModelName(model), 0);
    EXPECT_STREQ(model, "ZC620");
    ASSERT_EQ(h->QueryInterface(ZenvoycamIid::Version, &out), 0);
    char version[16] = {};
    EXPECT_EQ(static_cast<IVersion*>(out)->get_FwVersion(version), 0);
    EXPECT_GT(std::strlen(version), 0u);
    EXPECT_EQ(static_cast<IVersion*>(out)->get_FpgaVersion(version), 0);
    EXPECT_STREQ(version, "1.5");
    EXPECT_EQ(static_cast<IVersion*>(out)->get_FwVersion(nullptr), kPointer);
}

}  // namespace

namespace {

// The AD-offset record at EEPROM byte 72 (camera window address 0), read back as the camera holds it.
std::vector<uint8_t> AdOffsetRecordOf(HZenvoycam h) {
    std::vector<uint8_t> record(20, 0);
    EXPECT_EQ(DllRdEEPROM(h, 0, record.data(), 20), 20);
    return record;
}

std::vector<uint8_t> AdOffsetRecordWith(const std::vector<uint8_t>& data) {
    std::vector<uint8_t> record{'$', '1', 'A'};
    record.insert(record.end(), data.begin(), data.end());
    record.insert(record.end(), {'#', '2', 'D'});
    record.resize(20, 0);
    return record;
}

TEST_F(DeviceData, AdOffsetRecordWritesReadsBackAndTheTildeFormAsksTheSensor) {
    std::vector<uint8_t> full(14);
    for (size_t i = 0; i < full.size(); ++i)
        full[i] = uint8_t(0xA0 + i);
    EXPECT_GE(DllWritePtr(h, "adoffset", 14, full.data()), 0);
    EXPECT_EQ(AdOffsetRecordOf(h), AdOffsetRecordWith(full));
    std::vector<uint8_t> back(16, 0x55);
    EXPECT_EQ(DllReadPtr(h, "adoffset", 14, reinterpret_cast<int32_t*>(back.data())), 0);
    EXPECT_TRUE(std::equal(full.begin(), full.end(), back.begin()));
    EXPECT_EQ(back[14], 0x55);

    // A count that does not put the tail mark where it stands is a damaged record; the buffer keeps its
    // bytes.
    const int32_t kCrcError = static_cast<int32_t>(0x80070017);
    std::vector<uint8_t> untouched(16, 0x55);
    for (int32_t count : {13, 15, 255})
        EXPECT_EQ(DllReadPtr(h, "adoffset", count, reinterpret_cast<int32_t*>(untouched.data())), kCrcError)
            << count;
    EXPECT_EQ(untouched, std::vector<uint8_t>(16, 0x55));

    // Fifteen data bytes do not fit: refused, and the record stays.
    std::vector<uint8_t> tooLong(15, 1);
    EXPECT_EQ(DllWritePtr(h, "adoffset", 15, tooLong.data()), kInvalidArg);
    EXPECT_EQ(AdOffsetRecordOf(h), AdOffsetRecordWith(full));

    // "~adoffset" stores the record first; with two bytes it then asks the sensor to apply them, which no
    // camera of this library can do.
    const int16_t none = -32768;
    EXPECT_EQ(DllWritePtr(h, "~adoffset", 2, const_cast<int16_t*>(&none)), kNotImpl);
    EXPECT_EQ(AdOffsetRecordOf(h), AdOffsetRecordWith({0x00, 0x80}));
    uint8_t three[3] = {7, 8, 9};
    EXPECT_EQ(DllWritePtr(h, "~adoffset", 3, three), 0);
    EXPECT_EQ(AdOffsetRecordOf(h), AdOffsetRecordWith({7, 8, 9}));
}

}  // namespace
