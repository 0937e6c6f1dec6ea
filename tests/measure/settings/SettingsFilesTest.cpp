// SettingsFilesTest.cpp - the per-user settings files: paths, signatures, JSON, UTF-8 and whole documents.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "measure/settings/MagicJsonFile.h"
#include "measure/settings/SettingsJson.h"
#include "measure/settings/SettingsLists.h"
#include "measure/settings/UserDataPath.h"
#include "measure/settings/Utf8Text.h"
#include "tests/TestFiles.h"
#include "tests/support/TestDataHome.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kColumnGuid = "0b7d2a58-0a0c-4f4e-9d0e-8a6f0c1b2d3e";
constexpr const char* kLuaGuid = "5e0f3c2a-7b1d-4c9e-8f6a-1d2c3b4a5f6e";

// Each test gets its own data folder and starts with every list absent and every switch off.
class SettingsFilesTest : public ::testing::Test {
  protected:
    // The variable has to be set before any path is asked for, and the final 1 replaces a value
    // that is already there. Reset then clears what an earlier test may have left in the globals.
    void SetUp() override {
        setenv("XDG_DATA_HOME", data_.c_str(), 1);
        SetUserDataNames("Zenvoy", "Vireon");
        Reset();
    }
    void TearDown() override {
        Reset();
        RestoreStartDataHome();
    }
    // Resetting leaves null pointers, which mean that no list was loaded; the tests tell this
    // apart from a list that exists but is empty.
    static void Reset() {
        LabelDefaultsList.reset();
        UserMeasureTypeList.reset();
        UserColumnList.reset();
        SheetRowList.reset();
        LuaMeasureDefList.reset();
        ColumnPresetList.reset();
        statisticSwitches = {};
    }
    // Dereferences the optional path unchecked, so the folder names must be valid whenever this is
    // called. Asking for the path also creates the folder, which lets tests write a file straight
    // away.
    fs::path File(SettingsFile kind) const { return fs::path(*GetUserDataPath(SettingsFileExtension(kind))); }
    // Puts the right signature in front, so a load that fails after this call fails because of the
    // JSON. Tests of the signature itself use WriteAll.
    void WriteJson(SettingsFile kind, const std::string& json) {
        WriteAll(File(kind), SettingsFileSignature(kind) + json);
    }

    // Must stay declared before data_, which is initialised from its path.
    TestFolder folder_{"zvdata"};
    const fs::path data_ = folder_.path();
};

TEST_F(SettingsFilesTest, UserDataPathLiesInTheCompanyAndApplicationFolder) {
    const auto path = GetUserDataPath(".jdw");
    ASSERT_TRUE(path);
    const fs::path expected = data_ / "Zenvoy" / "Vireon" / "measure_settings_tests.jdw";
    EXPECT_EQ(*path, expected.string());
    // The folder exists although nothing has been saved: looking up the path is enough to create
    // it.
    EXPECT_TRUE(fs::is_directory(expected.parent_path()));
    // A name that would lead out of the data folder gives no path at all, not a corrected one.
    SetUserDataNames("Zenvoy", "../elsewhere");
    EXPECT_FALSE(GetUserDataPath(".jdw"));
    // The names are global state, so the usable pair is put back.
    SetUserDataNames("Zenvoy", "Vireon");
}

TEST_F(SettingsFilesTest, LabelDefaultsFileIsSignatureAndSortedIndentedJson) {
    LabelDefaultsList = std::make_unique<std::list<TypeLabelDefaults>>();
    // The codes are held in memory only. They do not appear in the expected text below, and they
    // are empty after the reload.
    LabelDefaultsList->push_back({"point", {2}, {{kLuaGuid, true}, {"name", false}}});
    LabelDefaultsList->push_back({"line", {5, 20, 19}, {}});
    SaveLabelDefaultsFile();

    const std::string bytes = ReadAll(File(SettingsFile::LabelDefaults));
    // Signatures are 16 bytes long, so the JSON text starts at offset 16 throughout these tests.
    const std::string signature("\x6F\x30\x3C\x67\x47\x3A\x81\x42\x84\x52\x3E\xE1\x5C\x81\x32\x35", 16);
    ASSERT_EQ(bytes.substr(0, 16), signature);
    // Keys are in alphabetical order whatever the order in the struct, the indent is four blanks,
    // an empty array stays on one line, and no line break follows the last bracket.
    const std::string expected =
        "[\n"
        "    {\n"
        "        \"label\": [\n"
        "            {\n"
        "                \"enable\": true,\n"
        "                \"guid\": \"5e0f3c2a-7b1d-4c9e-8f6a-1d2c3b4a5f6e\"\n"
        "            },\n"
        "            {\n"
        "                \"enable\": false,\n"
        "                \"guid\": \"name\"\n"
        "            }\n"
        "        ],\n"
        "        \"type\": \"point\"\n"
        "    },\n"
        "    {\n"
        "        \"label\": [],\n"
        "        \"type\": \"line\"\n"
        "    }\n"
        "]";
    EXPECT_EQ(bytes.substr(16), expected);

    // An independent reader and writer give back the same text.
    const std::string command =
        "python3 -c \"import json,sys; d=open(sys.argv[1],'rb').read()[16:]; "
        "sys.stdout.write(json.dumps(json.loads(d), indent=4, sort_keys=True, "
        "ensure_ascii=False))\" " +
        File(SettingsFile::LabelDefaults).string();
    // Needs python3 on the search path. The command skips the signature and prints the parsed
    // document with the same indent and key order.
    FILE* python = popen(command.c_str(), "r");
    ASSERT_NE(python, nullptr);
    std::string echoed;
    char chunk[4096];
    while (size_t n = fread(chunk, 1, sizeof chunk, python))
        echoed.append(chunk, n);
    // The exit status is checked before the text, so a document that Python cannot parse fails
    // here and not as a confusing difference between strings.
    ASSERT_EQ(pclose(python), 0);
    EXPECT_EQ(echoed, expected);

    LabelDefaultsList.reset();
    LoadLabelDefaultsFile();
    ASSERT_TRUE(LabelDefaultsList);
    ASSERT_EQ(LabelDefaultsList->size(), 2u);
    EXPECT_EQ(LabelDefaultsList->front().label.size(), 2u);
    EXPECT_TRUE(LabelDefaultsList->front().codes.empty());

    // The entries stay in the list, but with no items in any of them there is nothing to store,
    // and saving removes the existing file.
    for (auto& entry : *LabelDefaultsList)
        entry.label.clear();
    SaveLabelDefaultsFile();
    EXPECT_FALSE(fs::exists(File(SettingsFile::LabelDefaults)));
}

TEST_F(SettingsFilesTest, SignatureAloneOrAnotherSignatureLoadsNothing) {
    WriteAll(File(SettingsFile::LabelDefaults), SettingsFileSignature(SettingsFile::LabelDefaults));
    LoadLabelDefaultsFile();
    EXPECT_FALSE(LabelDefaultsList);
    // This text loads with its own signature, which shows that the next load of the same text
    // fails on the signature alone. It also shows that an empty label array is accepted.
    WriteJson(SettingsFile::LabelDefaults, "[{\"label\": [], \"type\": \"point\"}]");
    LoadLabelDefaultsFile();
    EXPECT_TRUE(LabelDefaultsList);
    LabelDefaultsList.reset();
    WriteAll(File(SettingsFile::LabelDefaults),
             SettingsFileSignature(SettingsFile::UserColumns) + "[{\"label\": [], \"type\": \"point\"}]");
    LoadLabelDefaultsFile();
    EXPECT_FALSE(LabelDefaultsList);
    // "enable" must be a real boolean. The number 1 is refused, and with it the whole document.
    WriteJson(SettingsFile::LabelDefaults,
              "[{\"label\": [{\"enable\": 1, \"guid\": \"name\"}], \"type\": \"point\"}]");
    LoadLabelDefaultsFile();
    EXPECT_FALSE(LabelDefaultsList);
}

TEST_F(SettingsFilesTest, NamesTravelAsUtf8IncludingSupplementaryCharacters) {
    UserColumnList = std::make_unique<std::list<UserColumnDef>>();
    // The shown flag is set here on purpose: it is not written to the file, so the column comes
    // back with the flag off.
    UserColumnList->push_back({kColumnGuid, u"Dur\u00e9e \U0001F600", true});
    SaveUserColumnFile();
    const std::string bytes = ReadAll(File(SettingsFile::UserColumns));
    // The literal is split because a hex escape takes in every hex digit that follows; without the
    // break, the letter e would become part of \xA9.
    EXPECT_NE(bytes.find("\"Dur\xC3\xA9"
                         "e \xF0\x9F\x98\x80\""),
              std::string::npos);
    EXPECT_EQ(bytes.find("\"shown\""), std::string::npos);

    UserColumnList.reset();
    LoadUserColumnFile();
    ASSERT_TRUE(UserColumnList);
    EXPECT_EQ(UserColumnList->front().name, u"Dur\u00e9e \U0001F600");
    EXPECT_FALSE(UserColumnList->front().shown);

    // A lone surrogate cannot be written: the earlier file stays as it was.
    UserColumnList->front().name = std::u16string(u"bad ") + char16_t(0xD800);
    SaveUserColumnFile();
    EXPECT_EQ(ReadAll(File(SettingsFile::UserColumns)), bytes);
    // A single entry in the folder means that the failed save left no partial or temporary file
    // beside the earlier one.
    EXPECT_EQ(std::distance(fs::directory_iterator(File(SettingsFile::UserColumns).parent_path()),
                            fs::directory_iterator()),
              1);
}

TEST_F(SettingsFilesTest, Utf8ConversionsRefuseMalformedText) {
    EXPECT_EQ(WideToUtf8(u"\u00e9"), "\xC3\xA9");
    EXPECT_EQ(Utf8ToWide("\xC3\xA9"), u"\u00e9");
    // These four bytes encode the highest code point there is; the last entry of the list below is
    // the next value up and is refused.
    EXPECT_EQ(Utf8ToWide("\xF4\x8F\xBF\xBF"), u"\U0010FFFF");
    // In order: a continuation byte without a start, a cut sequence, a wrong second byte, overlong
    // forms of two and three bytes, an encoded surrogate, and a value beyond U+10FFFF.
    for (const char* bad :
         {"\x80", "\xC3", "\xC3(", "\xC0\xAF", "\xE0\x80\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80"})
        EXPECT_FALSE(Utf8ToWide(bad)) << bad;
    // A second surrogate half on its own is refused, as is a first half followed by an ordinary
    // letter in the next check.
    EXPECT_FALSE(WideToUtf8(std::u16string(1, char16_t(0xDC00))));
    EXPECT_FALSE(WideToUtf8(std::u16string{char16_t(0xD800), u'a'}));
    // This conversion stops at the first zero unit, so "cd" is lost, unlike in text handled by its
    // full length.
    EXPECT_EQ(CStringToUtf8(u"ab\0cd"), "ab");
}

TEST_F(SettingsFilesTest, ColumnFileEndsAtItsFirstZeroByte) {
    static const char kText[] = "[{\"guid\": \"g1\", \"name\": \"A\"}]\0garbage]";
    // The size is passed explicitly, so the inner zero and the garbage after it reach the file;
    // minus 1 leaves out just the literal's own terminator. The part before the zero is a complete
    // document.
    WriteAll(File(SettingsFile::UserColumns),
             SettingsFileSignature(SettingsFile::UserColumns) + std::string(kText, sizeof kText - 1));
    LoadUserColumnFile();
    ASSERT_TRUE(UserColumnList);
    EXPECT_EQ(UserColumnList->size(), 1u);
}

TEST_F(SettingsFilesTest, CompoundTypesReadAsWholeDocuments) {
    // The second entry has no "name", so the complete first entry is not loaded either.
    WriteJson(
        SettingsFile::UserMeasureTypes,
        "[{\"guid\": \"a\", \"name\": \"A\", \"vec\": [\"POINT\"]}, {\"guid\": \"b\", \"vec\": [\"LINE\"]}]");
    LoadUserMeasureTypeFile();
    EXPECT_FALSE(UserMeasureTypeList);

    // Less serious faults cost only a part. Entry "b" has no parts and is dropped, "SQUARE" and 7
    // in "a" become code 0, and the bad "enable" in "c" costs that entry its labels.
    WriteJson(SettingsFile::UserMeasureTypes,
              "[{\"guid\": \"a\", \"name\": \"A\", \"vec\": [\"POINT\", \"SQUARE\", 7]},"
              " {\"guid\": \"b\", \"name\": \"B\", \"vec\": []},"
              " {\"guid\": \"c\", \"name\": \"C\", \"vec\": [\"LINE\"], \"showsublabel\": false,"
              "  \"label\": [{\"enable\": \"yes\", \"guid\": \"name\"}]},"
              " {\"guid\": \"d\", \"name\": \"D\", \"vec\": [\"ELLIPSE5P\"], \"showsublabel\": false,"
              "  \"label\": [{\"enable\": true, \"guid\": \"name\"}]}]");
    LoadUserMeasureTypeFile();
    ASSERT_TRUE(UserMeasureTypeList);
    ASSERT_EQ(UserMeasureTypeList->size(), 3u);
    auto it = UserMeasureTypeList->begin();
    EXPECT_EQ(it->parts, (std::vector<int32_t>{2, 0, 0}));
    EXPECT_TRUE(it->label.empty());
    EXPECT_TRUE(it->showsublabel);
    ++it;
    EXPECT_EQ(it->guid, "c");
    EXPECT_TRUE(it->label.empty());
    // The file says false, but the unreadable label array also discards this setting, which falls
    // back to true. Entry "d" has a good array and keeps its false.
    EXPECT_TRUE(it->showsublabel);
    ++it;
    EXPECT_EQ(it->parts, (std::vector<int32_t>{31}));
    EXPECT_EQ(it->label.size(), 1u);
    EXPECT_FALSE(it->showsublabel);

    // Code 45 has no name of its own, so it is written as "NONE" and read back as 0. Saving and
    // loading does not preserve such a code.
    it->parts = {45};
    SaveUserMeasureTypeFile();
    EXPECT_NE(ReadAll(File(SettingsFile::UserMeasureTypes)).find("\"NONE\""), std::string::npos);
    UserMeasureTypeList.reset();
    LoadUserMeasureTypeFile();
    EXPECT_EQ(UserMeasureTypeList->back().parts, std::vector<int32_t>{0});
}

TEST_F(SettingsFilesTest, StatisticRowsAreRegeneratedFromTheSwitches) {
    // With no file and every switch off there is nothing to list, so the pointer stays null.
    LoadSheetRowFile();
    EXPECT_FALSE(SheetRowList);

    // The first row carries a built-in statistic's id, the second is the user's own. Count is
    // switched off, so its stored row must disappear while "Mine" stays.
    WriteJson(SettingsFile::SheetRows,
              "[{\"guid\": \"d03e285c-b110-44b0-b434-d05b24832546\", \"name\": \"Count\"},"
              " {\"guid\": \"u1\", \"name\": \"Mine\"}]");
    statisticSwitches.mean = true;
    // The prefix shows that the row's name is looked up from its key at load time and not taken
    // from the file.
    SetSettingsLocaliser(
        [](const char* key) { return std::u16string(u"T:") + std::u16string(key, key + strlen(key)); });
    LoadSheetRowFile();
    // Put back before the checks, because the localiser is global. Rows built after this point
    // show the bare key, as the later name checks expect.
    SetSettingsLocaliser(nullptr);
    ASSERT_TRUE(SheetRowList);
    ASSERT_EQ(SheetRowList->size(), 2u);
    EXPECT_EQ(SheetRowList->front().guid, "90b9e544-33fa-4be6-9a79-63098687fa88");
    EXPECT_EQ(SheetRowList->front().name, u"T:ids_mean");
    EXPECT_EQ(SheetRowList->back().name, u"Mine");

    // Six statistic rows and "Mine" make seven. The mean row from the load above is replaced, not
    // doubled.
    statisticSwitches = {true, true, true, true, true, true};
    RebuildStatisticRows();
    ASSERT_EQ(SheetRowList->size(), 7u);
    EXPECT_EQ(SheetRowList->front().name, u"ids_count");
    // Position 5 is the last of the six statistic rows, just before the user's row.
    EXPECT_EQ(std::next(SheetRowList->begin(), 5)->name, u"ids_samstarddev");

    // Removes "Mine". Only rows that the switches can produce again are left, so saving deletes
    // the file written earlier in this test.
    SheetRowList->pop_back();
    SaveSheetRowFile();
    EXPECT_FALSE(fs::exists(File(SettingsFile::SheetRows)));
}

TEST_F(SettingsFilesTest, LuaDefinitionsResolveTheirReferences) {
    UserColumnList = std::make_unique<std::list<UserColumnDef>>();
    UserColumnList->push_back({kColumnGuid, u"Col", false});
    // Used as a printf format with the arguments in this order. The last placeholder has no quotes
    // because mtype is a JSON number.
    const std::string entry =
        "{\"cguid\": \"%s\", \"code\": \"function main() return 1 end\", \"draw\": \"%s\","
        " \"e\": \"%s\", \"guid\": \"%s\", \"mtype\": %s}";
    auto one = [&entry](const char* cguid, const char* draw, const char* e, const char* guid,
                        const char* mtype) {
        // snprintf cuts longer text silently, which would leave broken JSON, so a longer template
        // needs a larger buffer.
        char text[512];
        snprintf(text, sizeof text, entry.c_str(), cguid, draw, e, guid, mtype);
        return std::string(text);
    };
    // "g1" names an unknown column and has mtype 0, so it is dropped; "g2" has the same column but
    // mtype 9 and stays, with its column cleared. "g3" stays because the unknown kind "weight" is
    // read as LUA_REAL. "g4" is dropped for mtype 7 although its column is known.
    WriteJson(SettingsFile::LuaMeasureDefs, "[" + one("unknown", "LINE", "length", "g1", "0") + "," +
                                                one("unknown", "LINE", "length", "g2", "9") + "," +
                                                one(kColumnGuid, "CIRCLE1", "weight", "g3", "0") + "," +
                                                one(kColumnGuid, "LINE", "real", "g4", "7") + "]");
    LoadLuaMeasureFile();
    ASSERT_TRUE(LuaMeasureDefList);
    ASSERT_EQ(LuaMeasureDefList->size(), 2u);
    EXPECT_EQ(LuaMeasureDefList->front().guid, "g2");
    EXPECT_EQ(LuaMeasureDefList->front().valueType, LUA_LENGTH);
    EXPECT_TRUE(LuaMeasureDefList->front().column.empty());
    EXPECT_EQ(LuaMeasureDefList->back().column, kColumnGuid);
    // 13 is the code for CIRCLE1, which identifies the last entry as "g3".
    EXPECT_EQ(LuaMeasureDefList->back().draw, 13);
    EXPECT_EQ(LuaMeasureDefList->back().valueType, LUA_REAL);

    // A draw name without its final P matches nothing, so the definition needs a sheet row; a compound
    // type's definition needs "mguid". Either missing key fails the whole document.
    for (const char* draw : {"ELLIPSE5", "MEAOBJ"}) {
        WriteJson(SettingsFile::LuaMeasureDefs, "[" + one(kColumnGuid, "LINE", "real", "g5", "9") + "," +
                                                    one(kColumnGuid, draw, "real", "g6", "9") + "]");
        // The list of the previous load must go first; otherwise a refused document could not be
        // told from one that loaded.
        LuaMeasureDefList.reset();
        LoadLuaMeasureFile();
        EXPECT_FALSE(LuaMeasureDefList) << draw;
    }

    LuaMeasureDefList = std::make_unique<std::list<LuaMeasureDef>>();
    // The column, row and compound references stay empty. The file stores each of them as the text
    // "null", so the keys are present when the definition is read back.
    LuaMeasureDef def;
    def.guid = kLuaGuid;
    def.code = "function main() return 'caf\xC3\xA9' end";
    def.mtype = 9;
    def.draw = 5;
    LuaMeasureDefList->push_back(def);
    SaveLuaMeasureFile();
    const std::string bytes = ReadAll(File(SettingsFile::LuaMeasureDefs));
    for (const char* text : {"\"cguid\": \"null\"", "\"mguid\": \"null\"", "\"rguid\": \"null\"",
                             "\"draw\": \"LINE\"", "\"e\": \"real\"", "\"mtype\": 9", "caf\xC3\xA9"})
        EXPECT_NE(bytes.find(text), std::string::npos) << text;
    LuaMeasureDefList.reset();
    LoadLuaMeasureFile();
    ASSERT_TRUE(LuaMeasureDefList);
    EXPECT_EQ(LuaMeasureDefList->front().code, def.code);
}

TEST_F(SettingsFilesTest, ColumnPresetsDropBadColumnsThenEmptyPresets) {
    // In "Mixed", width 120.7 becomes 120 and true becomes 1. Type 129 is dropped with an empty
    // guid and also with "u", for which there is no user column here; -4 is dropped too. "Only
    // bad" loses its one column and then goes itself, and the last preset goes because its name is
    // empty.
    WriteJson(
        SettingsFile::ColumnPresets,
        "[{\"name\": \"Only bad\", \"vec\": [{\"guid\": \"\", \"mtype\": 3, \"visible\": 1, \"width\": -1}]},"
        " {\"name\": \"Mixed\", \"vec\": ["
        "   {\"guid\": \"\", \"mtype\": 128, \"visible\": true, \"width\": 120.7},"
        "   {\"guid\": \"\", \"mtype\": 129, \"visible\": 1, \"width\": 50},"
        "   {\"guid\": \"u\", \"mtype\": 129, \"visible\": 1, \"width\": 50},"
        "   {\"guid\": \"\", \"mtype\": 0, \"visible\": 1, \"width\": 50},"
        "   {\"guid\": \"\", \"mtype\": -4, \"visible\": false, \"width\": 0}]},"
        " {\"name\": \"\", \"vec\": [{\"guid\": \"\", \"mtype\": 3, \"visible\": 1, \"width\": 5}]}]");
    LoadColumnPresetFile();
    ASSERT_TRUE(ColumnPresetList);
    ASSERT_EQ(ColumnPresetList->size(), 1u);
    const ColumnPreset& preset = ColumnPresetList->front();
    EXPECT_EQ(preset.name, u"Mixed");
    ASSERT_EQ(preset.columns.size(), 2u);
    EXPECT_EQ(preset.columns[0].visible, 1);
    EXPECT_EQ(preset.columns[0].width, 120);
    EXPECT_EQ(preset.columns[1].mtype, 0);

    // The text function returns the whole file content including the signature, so it can be
    // compared with the bytes on disk.
    const std::string text = ColumnPresetFileText(*ColumnPresetList);
    SaveColumnPresetFile();
    EXPECT_EQ(ReadAll(File(SettingsFile::ColumnPresets)), text);
    // A flag read as true is written as the number 1, so both forms in a file end up the same
    // after saving.
    EXPECT_NE(text.find("\"visible\": 1"), std::string::npos);
    ColumnPresetList->clear();
    SaveColumnPresetFile();
    EXPECT_FALSE(fs::exists(File(SettingsFile::ColumnPresets)));
}

TEST_F(SettingsFilesTest, TruncatedOrCorruptedFilesLoadAllOrNothing) {
    UserMeasureTypeList = std::make_unique<std::list<UserMeasureType>>();
    UserMeasureTypeList->push_back({"a", u"First", {2, 5}, {{"name", true}}, false});
    UserMeasureTypeList->push_back({"b", u"Second \u00e9", {13}, {}, true});
    SaveUserMeasureTypeFile();
    const fs::path file = File(SettingsFile::UserMeasureTypes);
    const std::string good = ReadAll(file);
    // Tries every shorter length, from an empty file through cuts inside the signature to a
    // document that lacks just its final bracket. None may leave entries behind.
    for (size_t cut = 0; cut < good.size(); ++cut) {
        std::list<UserMeasureType> target;
        ReadUserMeasureTypes(target, good.substr(0, cut));
        EXPECT_TRUE(target.empty()) << cut;
    }
    // Starts after the signature and damages one byte in seven, a single byte per pass; the XOR
    // always changes the byte.
    for (size_t i = 16; i < good.size(); i += 7) {
        std::string bad = good;
        bad[i] = static_cast<char>(bad[i] ^ 0xA5);
        std::list<UserMeasureType> target{{"keep", u"Keep", {2}, {}, true}};
        ReadUserMeasureTypes(target, bad);
        // Either the old entry stays or the file's list replaces it. A size of 3 would mean that
        // file entries were added beside the old one.
        EXPECT_TRUE(target.size() == 1 || target.size() == 2) << i;
    }
    // Reading damaged copies must not rewrite the file on disk.
    EXPECT_EQ(ReadAll(file), good);
}

TEST_F(SettingsFilesTest, DeeplyNestedFilesAreRefusedWhole) {
    const std::string element = R"({"key": "a", "name": "A", "types": [2], "columns": [], "show": false})";
    for (const size_t depth : {size_t(100000)}) {
        // The brackets balance, so the difficulty is depth and not syntax: a reader that calls
        // itself for each level would need 100000 nested calls.
        const std::string nested = std::string(depth, '[') + std::string(depth, ']');
        std::list<UserMeasureType> target{{"keep", u"Keep", {2}, {}, true}};
        ReadUserMeasureTypes(target, SettingsFileSignature(SettingsFile::UserMeasureTypes) + "[" + element +
                                         ", " + nested + "]");
        // The target keeps its earlier entry, so nothing from the document was added and nothing
        // was cleared.
        ASSERT_EQ(target.size(), 1u) << depth;
        EXPECT_EQ(target.front().guid, "keep") << depth;
    }
}

// A list is read in one pass over its text: the longest list allowed loads whole and in order, and a
// megabyte of entries beyond it is refused without building any of them.
TEST_F(SettingsFilesTest, LongListsLoadUpToTheirLimitAndLongerOnesAreRefusedWhole) {
    // Builds a complete document with the given number of small entries. The comma comes before
    // each entry except the first, and numbering the ids lets the order be checked at both ends.
    const auto columns = [](size_t count) {
        std::string text = SettingsFileSignature(SettingsFile::UserColumns) + "[";
        for (size_t i = 0; i < count; ++i)
            text += (i ? ",{\"guid\":\"g" : "{\"guid\":\"g") + std::to_string(i) + "\",\"name\":\"n\"}";
        return text + "]";
    };
    std::list<UserColumnDef> target;
    // 10000 is the largest count that still loads.
    ReadUserColumns(target, columns(10000));
    ASSERT_EQ(target.size(), 10000u);
    EXPECT_EQ(target.front().guid, "g0");
    EXPECT_EQ(target.back().guid, "g9999");

    const std::string megabyte = columns(40000);
    // Guards the test's own premise: shorter entry texts could bring the document below the size
    // it is meant to have.
    ASSERT_GT(megabyte.size(), 1000000u);
    // The filled list shows that a refusal leaves earlier entries alone; the empty list below
    // shows that no entries are added.
    std::list<UserColumnDef> kept{{"keep", u"Keep", false}};
    ReadUserColumns(kept, megabyte);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept.front().guid, "keep");
    std::list<UserColumnDef> empties;
    // One entry over the limit is enough for a refusal; the list is not cut down to its first
    // 10000 entries.
    ReadUserColumns(empties, columns(10001));
    EXPECT_TRUE(empties.empty());
}

}  // namespace
