// CfgStoreTest.cpp - tests of the settings store over files, registry and EEPROM, and its damage.
#include "driver/core/CfgStore.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "driver/core/AppName.h"
#include "driver/core/CfgText.h"
#include "driver/core/Log.h"
#include "driver/core/ModelTable.h"
#include "driver/core/Options.h"

#include "tests/TestFiles.h"

namespace fs = std::filesystem;

namespace {

// Checks that CfgStore returns the values put into it through INI and JSON files, the registry and
// an EEPROM block, and that damaged input gives defaults instead of wrong values. The round-trip
// tests write and dump with one store and read with a second on the same backing, because the
// first would answer from its own tree. Readers look in the tree first, then in the registry, and
// copy what they take from there into the tree. The options are process-wide, so the fixture sets
// them to known values before each test.
const ModelInfo* Model(const std::u16string& name) {
    const ModelInfo* const* infos = ModelTable::Instance().Infos();
    // The table may have empty slots, so the scan runs over its whole capacity and skips nulls; an
    // unknown name gives null.
    for (int i = 0; i < ModelTable::kCapacity; ++i)
        if (infos[i] && infos[i]->name == name) return infos[i];
    return nullptr;
}

// Each char becomes one code unit without decoding, so this suits ASCII text only.
std::u16string Wide(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

// The user EEPROM of a camera: reads past its end come back short, as a device answers them.
class MemoryEeprom final : public EepromAccess {
  public:
    // The 0xFF fill lets a test see which bytes were never written.
    std::vector<uint8_t> bytes = std::vector<uint8_t>(8192, 0xFF);
    int writes = 0;

    int32_t read_EEPROM(uint32_t address, uint8_t* buffer, uint32_t length) override {
        if (address >= bytes.size()) return 0;
        // A read that crosses the end is shortened: 10 bytes asked for at address 8190 return 2.
        const uint32_t n = std::min<uint32_t>(length, static_cast<uint32_t>(bytes.size()) - address);
        memcpy(buffer, bytes.data() + address, n);
        return static_cast<int32_t>(n);
    }
    HRESULT write_EEPROM(uint32_t address, const uint8_t* data, uint32_t length) override {
        // Unlike a read, a write past the end is refused whole. The sum is taken in 64 bits,
        // because in 32 bits 0xFFFFFFFF + 2 would wrap to 1 and pass.
        if (static_cast<uint64_t>(address) + length > bytes.size()) return E_INVALIDARG;
        memcpy(bytes.data() + address, data, length);
        ++writes;
        return S_OK;
    }
};

class CfgStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        registry::SetUserConfigRoot((dir_ / "user").string());
        logFlags = 0;
        optCfgEEPROM = false;
        optAddrEEPROM = 0;
        optCfgIni.clear();
        optTempTint = true;
        optVFlip = false;
        // With no name set, registry locations use the default "zodi" seen in the tests below.
        SetAppName(nullptr);
        model_ = Model(u"ZC620");
        // A fatal failure in SetUp keeps the test body from running, so the tests can use model_
        // without a check of their own.
        ASSERT_NE(model_, nullptr);
    }
    void TearDown() override {
        registry::SetUserConfigRoot({});
        optCfgEEPROM = false;
        optAddrEEPROM = 0;
        optCfgIni.clear();
        logFlags = 0;
        SetAppName(nullptr);
    }
    // The wide text is a temporary, so its pointer is valid only while the constructor runs.
    CfgStore Open(const std::string& args) { return CfgStore(model_, Wide(args).c_str()); }

    // Must stay declared before dir_, which is initialised from it; members are initialised in
    // order of declaration.
    TestFolder folder_{"zvcfg"};
    const fs::path dir_ = folder_.path();
    const ModelInfo* model_ = nullptr;
};

// Every writer, then every reader of the same keys on a fresh store of the same backing.
void PutTypedValues(CfgStore& store) {
    // The zero in the middle shows that the length, not a terminator, decides how much is stored.
    const uint8_t bytes[] = {0x01, 0xAB, 0x00, 0xFF};
    const uint16_t low[4] = {1, 2, 3, 4};
    const uint16_t high[4] = {250, 251, 252, 255};
    store.PutUChar("UChar", 200);
    store.PutUShort("UShort", 60000);
    // Larger than the greatest signed 32-bit number, so a detour through int would show.
    store.PutUInt("UInt", 4000000000u);
    store.PutInt("Int", -123456);
    store.PutHex("Hex", bytes, sizeof bytes);
    store.PutPrecise(33333, 3, 2);
    store.PutLevelRange(7, low, high);
}

void ExpectTypedValues(CfgStore& store) {
    EXPECT_EQ(store.GetUChar("UChar", 0, 0, 255), 200);
    EXPECT_EQ(store.GetUShort("UShort", 0, 0, 65535), 60000);
    EXPECT_EQ(store.GetUInt("UInt", 0, 0, UINT32_MAX), 4000000000u);
    EXPECT_EQ(store.GetInt("Int", 0), -123456);
    // A stored number outside the caller's range is clamped to the nearer bound: -123456 becomes
    // -100.
    EXPECT_EQ(store.GetIntRange("Int", 0, -100, 100), -100);
    EXPECT_EQ(store.GetHex("Hex"), (std::vector<uint8_t>{0x01, 0xAB, 0x00, 0xFF}));
    // Starts at another number, so a reader that finds nothing does not pass by chance.
    uint32_t precise = 5;
    store.GetPrecise(precise, 3, 2);
    EXPECT_EQ(precise, 33333u);
    EXPECT_EQ(store.GetUShort("LevelRange", 0, 0, 65535), 7);
    // Four levels are packed one byte each, the first in the lowest byte: 1, 2, 3, 4 give
    // 0x04030201.
    EXPECT_EQ(store.GetInt("LevelRangeLow", 0), 0x04030201);
    // 250, 251, 252, 255 are FA, FB, FC, FF; the top byte makes the int negative, hence the cast.
    EXPECT_EQ(static_cast<uint32_t>(store.GetInt("LevelRangeHigh", 0)), 0xFFFCFBFAu);
}

TEST_F(CfgStoreTest, TypedValuesRoundTripThroughIniAndJsonFiles) {
    for (const char* kind : {"ini", "json"}) {
        SCOPED_TRACE(kind);
        const fs::path file = dir_ / (std::string("cam.") + kind);
        const std::string args = std::string(kind) + "=" + file.string();
        {
            CfgStore store = Open(args);
            ASSERT_TRUE(store.tree);
            PutTypedValues(store);
            EXPECT_EQ(store.dump(nullptr), S_OK);
        }
        const std::string text = ReadAll(file);
        if (kind[0] == 'j') {
            // Searching backwards from position 0 can only match at the start, so this is a prefix
            // test. It also fixes the key order, the indent and numbers written as quoted text.
            EXPECT_EQ(text.rfind("{\n    \"UChar\": \"200\",\n", 0), 0u) << text;
        } else {
            EXPECT_NE(text.find("UChar=200\n"), std::string::npos) << text;
            EXPECT_NE(text.find("Hex=x01ab00ff\n"), std::string::npos) << text;
            EXPECT_NE(text.find("Precise32=33333\n"), std::string::npos) << text;
        }
        CfgStore again = Open(args);
        ExpectTypedValues(again);
    }
}

TEST_F(CfgStoreTest, TypedValuesRoundTripThroughTheRegistry) {
    SetAppName("viewer");
    {
        CfgStore store = Open("registry");
        EXPECT_EQ(store.location, "Software\\Zenvoy\\viewer\\ZC620");
        ASSERT_TRUE(store.regKey);
        PutTypedValues(store);
        // A text with no numeric or hex form does not make the dump fail; it is simply absent from
        // the registry afterwards.
        store.tree->put("Name", "text is not a number");
        EXPECT_EQ(store.dump(nullptr), S_OK);
    }
    auto key = registry::RegKey::Open(registry::Hive::CurrentUser, "Software\\Zenvoy\\viewer\\ZC620");
    ASSERT_TRUE(key);
    // A negative int is kept as the DWORD with the same 32 bits.
    EXPECT_EQ(key->QueryDword("Int"), static_cast<uint32_t>(-123456));
    EXPECT_EQ(key->Query("Hex")->type, registry::REG_BINARY);
    EXPECT_FALSE(key->Query("Name"));

    CfgStore again = Open("registry");
    ASSERT_TRUE(again.tree);
    // Opening a registry store loads nothing up front; each value is fetched when a reader asks
    // for it.
    EXPECT_TRUE(again.tree->empty());
    ExpectTypedValues(again);
    // What the readers found in the registry is now in the tree as text.
    EXPECT_EQ(again.tree->get<std::string>("UChar"), "200");
    EXPECT_EQ(again.tree->get<std::string>("Hex"), "x01ab00ff");
}

TEST_F(CfgStoreTest, RegistryDwordIsNarrowedToTheReadersType) {
    auto key = registry::RegKey::Create(registry::Hive::CurrentUser, "Software\\Zenvoy\\zodi\\ZC620");
    ASSERT_TRUE(key);
    key->SetDword("Gain", 300);
    key->SetDword("Wide", 0x12345);
    key->SetDword("Pseudo", 0xFFFFFFFF);
    key->SetDword("PseudoEnable", 40);
    key->SetStringUtf8("Text", "300");
    const uint8_t three[3] = {1, 2, 3};
    // Typed as a DWORD but one byte short, to see how readers treat a value whose size does not
    // fit its type.
    key->Set("Short", registry::REG_DWORD, three, sizeof three);

    CfgStore store = Open("registry");
    EXPECT_EQ(store.location, "Software\\Zenvoy\\zodi\\ZC620");
    // Only the low byte is kept: 300 is 0x12C, which leaves 0x2C, or 44. The narrowed number, not
    // 300, is what goes into the tree.
    EXPECT_EQ(store.GetUChar("Gain", 0, 0, 255), 44);
    EXPECT_EQ(store.tree->get<std::string>("Gain"), "44");
    EXPECT_EQ(store.GetUShort("Wide", 0, 0, 65535), 0x2345);
    EXPECT_EQ(store.GetByte("Wide"), 0x45);
    EXPECT_EQ(store.GetInt("Pseudo", 0), -1);
    // The upper bound is 26, so the stored 40 is clamped.
    EXPECT_EQ(store.GetPseudoEnable(), 26);
    // A registry string is not converted, even when it spells a number; the default is returned.
    EXPECT_EQ(store.GetUInt("Text", 9, 0, 1000), 9u);
    EXPECT_EQ(store.GetUInt("Short", 9, 0, 1000), 9u);
    // The hex reader takes the raw bytes whatever their registry type, so the short value that the
    // number reader refused is returned here.
    EXPECT_EQ(store.GetHex("Short"), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(store.GetUInt("Missing", 9, 0, 1000), 9u);

    // A tree text that is not a whole number counts as missing, so the registry value is used.
    key->SetDword("Expo", 7);
    store.tree->put("Expo", "12abc");
    EXPECT_EQ(store.GetUInt("Expo", 9, 0, 1000), 7u);
    // The registry value has replaced the unusable text in the tree.
    EXPECT_EQ(store.tree->get<std::string>("Expo"), "7");
}

TEST_F(CfgStoreTest, StrictReaderRefusesOutOfRangeAndCopiesOnlyDwords) {
    auto key = registry::RegKey::Create(registry::Hive::CurrentUser, "Software\\Zenvoy\\zodi\\ZC620");
    ASSERT_TRUE(key);
    key->SetDword("Expo", 40000);
    key->SetDword("Long", 6000000);
    key->SetStringUtf8("Text", "300");
    CfgStore store = Open("registry");
    // A value no case expects, so a refusal that still wrote to it would be seen.
    uint32_t out = 9;
    EXPECT_TRUE(store.GetUIntStrict("Expo", out, 100, 5000000));
    EXPECT_EQ(out, 40000u);
    EXPECT_EQ(store.tree->get<std::string>("Expo"), "40000");
    // Out of range: refused and left as it was, but still copied into the tree.
    out = 9;
    EXPECT_FALSE(store.GetUIntStrict("Long", out, 100, 5000000));
    EXPECT_EQ(out, 9u);
    EXPECT_EQ(store.tree->get<std::string>("Long"), "6000000");
    EXPECT_FALSE(store.GetUIntStrict("Text", out, 0, 1000));
    // A value of the wrong type is not copied, unlike the out-of-range DWORD above.
    EXPECT_FALSE(store.tree->get_child_optional("Text"));
    EXPECT_FALSE(store.GetUIntStrict("Missing", out, 0, 1000));
    // The bounds themselves are in range.
    store.PutUInt("Edge", 100);
    EXPECT_TRUE(store.GetUIntStrict("Edge", out, 100, 5000000));
    EXPECT_EQ(out, 100u);
}

TEST_F(CfgStoreTest, AeMaxGainTakesOnlyGainsFrom100To5000) {
    auto key = registry::RegKey::Create(registry::Hive::CurrentUser, "Software\\Zenvoy\\zodi\\ZC620");
    ASSERT_TRUE(key);
    key->SetStringUtf8("AeMaxGain", "300");
    CfgStore store = Open("registry");
    uint16_t gain = 7;
    EXPECT_FALSE(store.GetAeMaxGain(gain));  // a value of another type is refused and not copied
    EXPECT_FALSE(store.tree->get_child_optional("AeMaxGain"));
    for (const auto& [stored, taken] :
         std::vector<std::pair<uint16_t, bool>>{{99, false}, {100, true}, {5000, true}, {5001, false}}) {
        // Reset for each row, because an accepted gain from the row before would hide a refusal
        // that changed it.
        gain = 7;
        // The tree is read before the registry, so the string stored there no longer matters.
        store.PutUShort("AeMaxGain", stored);
        EXPECT_EQ(store.GetAeMaxGain(gain), taken) << stored;
        EXPECT_EQ(gain, taken ? stored : 7) << stored;
    }
    // A registry DWORD gives its low 16 bits: 0x10000 + 300 is 300.
    key->SetDword("AeMaxGain", 0x10000 + 300);
    // A fresh store is needed: the tree of the first still holds 5001 and would answer before the
    // registry.
    CfgStore again = Open("registry");
    EXPECT_TRUE(again.GetAeMaxGain(gain));
    EXPECT_EQ(gain, 300);
}

TEST_F(CfgStoreTest, TreeReadersAcceptOnlyWholeNumbersOfTheirType) {
    // The file does not exist, which still gives a usable, empty tree.
    CfgStore store = Open("json=" + (dir_ / "none.json").string());
    ASSERT_TRUE(store.tree);
    for (const auto& [key, text] : std::vector<std::pair<const char*, const char*>>{{"Bad", "12abc"},
                                                                                    {"Big", "300"},
                                                                                    {"Low", "5"},
                                                                                    {"Neg", "-5"},
                                                                                    {"Huge", "20000000"},
                                                                                    {"Plus", "+5"},
                                                                                    {"Blank", " 5"},
                                                                                    {"PseudoEnable", "-7"}})
        store.tree->put(key, text);
    EXPECT_EQ(store.GetUInt("Bad", 77, 0, 1000), 77u);
    // 300 does not fit the reader's type, so it counts as missing and gives the default 1, not the
    // bound 255.
    EXPECT_EQ(store.GetUChar("Big", 1, 0, 255), 1);
    // The same text fits 16 bits, so here it is a number and is clamped to 100.
    EXPECT_EQ(store.GetUShort("Big", 1, 0, 100), 100);
    EXPECT_EQ(store.GetUChar("Low", 1, 10, 20), 10);
    EXPECT_EQ(store.GetUInt("Neg", 1, 0, 100), 1u);
    // Coordinates are read as signed and clamped to 0 through 10000000, so -5 becomes 0 and not
    // the default 3.
    EXPECT_EQ(store.GetRectCoord("Neg", 3), 0);
    EXPECT_EQ(store.GetRectCoord("Huge", 3), 10000000);
    // A plus sign or a leading blank already makes the text no number.
    EXPECT_EQ(store.GetUInt("Plus", 1, 0, 100), 1u);
    EXPECT_EQ(store.GetUInt("Blank", 1, 0, 100), 1u);
    // The lower bound is -1, so the stored -7 is raised to it.
    EXPECT_EQ(store.GetPseudoEnable(), -1);
    // Clamped on the way out, never rewritten.
    EXPECT_EQ(store.tree->get<std::string>("Low"), "5");
}

TEST_F(CfgStoreTest, HexTextRules) {
    CfgStore store = Open("ini=" + (dir_ / "hex.ini").string());
    const uint8_t bytes[] = {0x01, 0xAB};
    store.PutHex("A", bytes, sizeof bytes);
    EXPECT_EQ(store.tree->get<std::string>("A"), "x01ab");
    store.PutHex("Empty", nullptr, 0);
    // The prefix alone stands for a value of no bytes, which differs from a missing key.
    EXPECT_EQ(store.tree->get<std::string>("Empty"), "x");
    const std::vector<uint8_t> expected{0x01, 0xAB};
    // The prefix is optional and digits may be of either case. An odd number of digits or a
    // character that is no hex digit gives no bytes at all, not the part before it.
    for (const auto& [text, decoded] : std::vector<std::pair<const char*, std::vector<uint8_t>>>{
             {"01ab", expected}, {"x01AB", expected}, {"x1", {}}, {"x0g", {}}, {"01a", {}}, {"", {}}}) {
        store.tree->put("H", text);
        EXPECT_EQ(store.GetHex("H"), decoded) << text;
    }
}

TEST_F(CfgStoreTest, ArgumentTextSetsTheSwitches) {
    CfgStore a = Open("wb=temptint;ae=false;vflip=0;usbblocksize=150.7;cpulatency=-3;a=b=c;god");
    EXPECT_TRUE(a.tempTint);
    EXPECT_FALSE(a.aeDefault);
    // The switch goes on because the key is followed by an equals sign; the value 0 does not turn
    // it off.
    EXPECT_TRUE(a.vFlip);
    // A bare word sets nothing here, while the same word with an equals sign and no value does in
    // the second store.
    EXPECT_FALSE(a.extendedMode);
    // The fraction is cut off, not rounded.
    EXPECT_EQ(a.usbBlockPercent, 150u);
    EXPECT_EQ(a.cpuLatency, -3);
    EXPECT_FALSE(a.tree);

    CfgStore b = Open("wb=rgb;ae=2;tecfan=0;god=;disableaf=x;hflip=1;usbblocksize=5");
    EXPECT_FALSE(b.tempTint);
    // A number other than zero counts as true.
    EXPECT_TRUE(b.aeDefault);
    EXPECT_FALSE(b.tecFan);
    EXPECT_TRUE(b.extendedMode);
    EXPECT_TRUE(b.disableAf);
    EXPECT_TRUE(b.hFlip);
    // The 5 asked for comes out as 100.
    EXPECT_EQ(b.usbBlockPercent, 100u);
}

TEST_F(CfgStoreTest, BackingComesFromArgumentsThenOptions) {
    // A kind without a path, and no option to supply one, leaves the store without a tree: reads
    // give their defaults, writes are dropped and both dumps are refused without creating a file.
    CfgStore none = Open("ini");
    EXPECT_EQ(none.kind, 'i');
    EXPECT_FALSE(none.tree);
    EXPECT_EQ(none.GetUInt("X", 5, 0, 10), 5u);
    none.PutUInt("X", 1);
    EXPECT_EQ(none.dump(nullptr), E_INVALIDARG);
    EXPECT_EQ(none.dump_to_file((dir_ / "out.ini").string()), E_INVALIDARG);
    EXPECT_FALSE(fs::exists(dir_ / "out.ini"));

    optCfgIni = dir_.string();
    CfgStore fromFolder = Open(";wb=rgb");
    EXPECT_EQ(fromFolder.kind, 'i');
    // When the option names a folder, the file in it is named after the model.
    EXPECT_EQ(fromFolder.location, (dir_ / "ZC620.ini").string());
    ASSERT_TRUE(fromFolder.tree);

    // The INI option is still set at this point, so this also shows that the EEPROM option wins
    // over it.
    optCfgEEPROM = true;
    optAddrEEPROM = 512;
    CfgStore fromEeprom = Open("");
    EXPECT_EQ(fromEeprom.kind, 'e');
    EXPECT_EQ(fromEeprom.location, "512");

    // This flag leaves the store without a tree even though the arguments name a file.
    logFlags = BARE_DEVICE;
    CfgStore bare = Open("json=" + (dir_ / "x.json").string());
    EXPECT_FALSE(bare.tree);

    logFlags = 0;
    // A key path of two parts is refused and one of three parts is accepted.
    CfgStore shortKey = Open("registry=Software\\Foo");
    EXPECT_FALSE(shortKey.tree);
    CfgStore ownKey = Open("registry=Software\\Foo\\Bar");
    EXPECT_TRUE(ownKey.regKey);
}

TEST_F(CfgStoreTest, DumpToFileChoosesJsonBySuffix) {
    CfgStore store = Open("ini=" + (dir_ / "a.ini").string());
    store.PutUInt("Expo", 1000);
    // Only the end of the name counts, in either case: "cfg.json.bak" is written as INI.
    for (const auto& [name, json] : std::vector<std::pair<const char*, bool>>{{"cfg.JSON", true},
                                                                              {"cfg.json", true},
                                                                              {"cfg", false},
                                                                              {"cfg.txt", false},
                                                                              {"cfg.json.bak", false}}) {
        ASSERT_EQ(store.dump_to_file((dir_ / name).string()), S_OK) << name;
        EXPECT_EQ(ReadAll(dir_ / name).front() == '{', json) << name;
    }
}

TEST_F(CfgStoreTest, FailedWriteKeepsThePreviousFile) {
    const fs::path file = dir_ / "cam.ini";
    WriteAll(file, "Expo=5\n");
    CfgStore store = Open("ini=" + file.string());
    EXPECT_EQ(store.GetUInt("Expo", 0, 0, 100), 5u);
    // INI has sections and keys only, so a third level cannot be written and the dump fails after
    // the file has been read.
    store.tree->put("Section.Sub.Leaf", "too deep for INI");
    EXPECT_EQ(store.dump(nullptr), E_INVALIDARG);
    EXPECT_EQ(ReadAll(file), "Expo=5\n");
    // One entry in the folder means that the failed dump left no temporary file beside the old
    // one.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);

    CfgStore elsewhere = Open("ini=" + (dir_ / "missing" / "cam.ini").string());
    elsewhere.PutUInt("Expo", 1);
    EXPECT_EQ(elsewhere.dump(nullptr), E_INVALIDARG);
    // For a missing folder the two dumps report different codes: E_INVALIDARG for the store's own
    // file, E_FAIL for a named one.
    EXPECT_EQ(elsewhere.dump_to_file((dir_ / "missing" / "x.ini").string()), E_FAIL);
}

TEST_F(CfgStoreTest, DamagedFilesLoadAsAnEmptyTree) {
    const std::string good = "{\n    \"Expo\": \"100\",\n    \"Gain\": \"200\"\n}\n";
    // The text is 41 characters long and the last cut is at 39, just before the closing brace, so
    // every prefix is incomplete JSON.
    for (size_t cut = 0; cut < good.size(); cut += 3) {
        const fs::path file = dir_ / "cam.json";
        WriteAll(file, good.substr(0, cut));
        CfgStore store = Open("json=" + file.string());
        ASSERT_TRUE(store.tree);
        EXPECT_TRUE(store.tree->empty()) << cut;
        // Loading a damaged file must not rewrite it.
        EXPECT_EQ(ReadAll(file), good.substr(0, cut));
    }
    const fs::path ini = dir_ / "cam.ini";
    // An unclosed section, a repeated key and raw bytes. The length 4 keeps the final zero byte in
    // the string. Where A=1 can be read before or after the fault, it is still not used.
    for (const std::string& bad :
         {std::string("[open\nA=1\n"), std::string("A=1\nA=2\n"), std::string("\xff\xfe=\0", 4)}) {
        WriteAll(ini, bad);
        CfgStore store = Open("ini=" + ini.string());
        ASSERT_TRUE(store.tree);
        EXPECT_EQ(store.GetUInt("A", 9, 0, 10), 9u);
    }
}

TEST_F(CfgStoreTest, DeeplyNestedFilesLoadAsAnEmptyTree) {
    const fs::path file = dir_ / "deep.json";
    // The enclosing object adds a level, so 63 arrays make 64. Expo stands before the nesting, so
    // getting the default for the deeper file shows that members already read are thrown away.
    for (const size_t depth : {size_t(63), size_t(100000)}) {
        WriteAll(file, "{\"Expo\": \"7\", \"x\": " + std::string(depth, '[') + std::string(depth, ']') + "}");
        CfgStore store = Open("json=" + file.string());
        ASSERT_TRUE(store.tree);
        EXPECT_EQ(store.GetUInt("Expo", 9, 0, 10), depth < 64 ? 7u : 9u) << depth;
    }
}

TEST_F(CfgStoreTest, WideFilesReadWholeUpToTheLimit) {
    const fs::path file = dir_ / "wide.json";
    // Names "Expo" twice and adds "List", so the result has members + 1 distinct names: Expo, K1
    // to K(members - 1), and List.
    auto wide = [](size_t members, size_t elements) {
        std::string text = "{\"Expo\": \"1\"";
        for (size_t i = 1; i < members; ++i)
            text += ", \"K" + std::to_string(i) + "\": " + std::to_string(i);
        text += ", \"Expo\": 7, \"List\": [";
        for (size_t i = 0; i < elements; ++i)
            text += (i ? ", " : "") + std::to_string(i);
        return text + "]}";
    };
    // The first member is named twice: it keeps its place and takes the later value.
    WriteAll(file, wide(kCfgJsonMaxEntries - 1, kCfgJsonMaxEntries));
    CfgStore store = Open("json=" + file.string());
    ASSERT_TRUE(store.tree);
    // The limit minus one was passed to the helper, which makes exactly the limit in distinct
    // names; the repeated one is not counted twice.
    ASSERT_EQ(store.tree->size(), kCfgJsonMaxEntries);
    EXPECT_EQ(store.tree->front().first, "Expo");
    EXPECT_EQ(store.GetUInt("Expo", 0, 0, 10), 7u);
    EXPECT_EQ(store.GetIntRange("K9998", 0, 0, 10000), 9998);
    const auto& list = store.tree->get_child("List");
    ASSERT_EQ(list.size(), kCfgJsonMaxEntries);
    EXPECT_EQ(list.back().second.data(), std::to_string(kCfgJsonMaxEntries - 1));

    // One more member, or one more element, and the file is malformed: the tree stays empty.
    for (const auto& [members, elements] :
         {std::pair{kCfgJsonMaxEntries, size_t(1)}, std::pair{size_t(1), kCfgJsonMaxEntries + 1}}) {
        WriteAll(file, wide(members, elements));
        CfgStore over = Open("json=" + file.string());
        ASSERT_TRUE(over.tree);
        EXPECT_TRUE(over.tree->empty()) << members << " " << elements;
    }
}

TEST_F(CfgStoreTest, EepromBlockRoundTripsAtOneAddressRule) {
    // "0x100" and "256" name the same address for the loader and the writer alike.
    MemoryEeprom eeprom;
    CfgStore writer = Open("eeprom=0x100");
    ASSERT_TRUE(writer.tree);
    PutTypedValues(writer);
    ASSERT_EQ(writer.dump(&eeprom), S_OK);
    EXPECT_EQ(memcmp(eeprom.bytes.data() + 256, "CFBZ", 4), 0);
    // Nothing is written below the given address.
    EXPECT_EQ(eeprom.bytes[0], 0xFF);

    for (const char* args : {"eeprom=0x100", "eeprom=256"}) {
        CfgStore reader = Open(args);
        // The constructor only notes the address; the block is read by this call, so it must come
        // before the readers.
        reader.init_eeprom(eeprom);
        ExpectTypedValues(reader);
    }
    // The trailing letter makes the address unreadable: the store gets a tree, but neither loads
    // nor dumps through it.
    CfgStore wrongPlace = Open("eeprom=0100x");
    wrongPlace.init_eeprom(eeprom);
    EXPECT_TRUE(wrongPlace.tree->empty());
    wrongPlace.PutUInt("A", 1);
    EXPECT_EQ(wrongPlace.dump(&eeprom), E_INVALIDARG);

    CfgStore explicitAddress = Open("eeprom");
    explicitAddress.PutUInt("A", 1);
    // The address passed here stands in for the one the arguments do not give.
    EXPECT_EQ(explicitAddress.dump_to_eeprom(eeprom, 4096), S_OK);
    EXPECT_EQ(memcmp(eeprom.bytes.data() + 4096, "CFBZ", 4), 0);
    CfgStore empty = Open("eeprom");
    // A tree without entries is not written as an empty block; the dump fails.
    EXPECT_EQ(empty.dump(&eeprom), E_FAIL);
}

TEST_F(CfgStoreTest, DamagedEepromBlocksLoadNothing) {
    MemoryEeprom source;
    CfgStore writer = Open("eeprom=0");
    PutTypedValues(writer);
    ASSERT_EQ(writer.dump(&source), S_OK);
    // The header takes 12 bytes, and bytes 4 and 5 hold the length of what follows, low byte
    // first: 0x2C, 0x01 would mean 300, so 312 in all.
    const uint32_t blockLength = 12 + (source.bytes[4] | source.bytes[5] << 8);

    auto loads = [this](const MemoryEeprom& eeprom) {
        // Works on a copy, so one damaged block cannot affect the next, and compares the write
        // counts to show that loading never writes.
        MemoryEeprom copy = eeprom;
        CfgStore reader = Open("eeprom=0");
        reader.init_eeprom(copy);
        EXPECT_EQ(copy.writes, eeprom.writes);
        return !reader.tree->empty();
    };
    EXPECT_TRUE(loads(source));
    for (uint32_t offset = 0; offset < blockLength; offset += 5) {
        MemoryEeprom flipped = source;
        flipped.bytes[offset] ^= 0x5A;
        // A changed signature or text length loads nothing; elsewhere only a crash or a write would be wrong.
        const bool loaded = loads(flipped);
        // Bytes 0 to 3 are the signature and 8 to 11 the text length. In steps of 5 the loop meets
        // these ranges at offsets 0 and 10.
        if (offset < 4 || (offset >= 8 && offset < 12)) {
            EXPECT_FALSE(loaded) << offset;
        }
    }
    MemoryEeprom cut = source;
    // With the last byte gone the read comes back short, and a partial block must not be loaded.
    cut.bytes.resize(blockLength - 1);
    EXPECT_FALSE(loads(cut));
    MemoryEeprom tooLong = source;
    tooLong.bytes[10] = 1;  // text length 0x10000 or more
    EXPECT_FALSE(loads(tooLong));
}

}  // namespace
