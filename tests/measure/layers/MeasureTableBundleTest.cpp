// The ".jmt" bundle: a round trip of lists and layout, incomplete and damaged files, byte values.
#include "measure/layers/MeasureTableBundle.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>

#include "measure/settings/SettingsLists.h"
#include "measure/settings/UserDataPath.h"
#include "tests/TestFiles.h"
#include "tests/support/TestDataHome.h"

namespace {

// Exports the measure table to a bundle, edits or damages the bundle, and checks what an import
// does to the lists in memory, their files and the column layout. A bundle is this 16-byte
// signature followed by a JSON document; Document and WriteDocument take it apart and put it
// together so that a test can change a single member. The fixture sends the user data to a
// temporary folder and fills the shared lists and column table, which the teardown clears or
// restores.
const std::string kBundleSig("\x80\xA5\x90\x16\x2D\xB6\xCC\x43\x9A\x64\x6F\x2B\x53\x30\xF7\x66", 16);

class MeasureTableBundleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Set before any user data path is asked for, so the list files land in the test folder.
        setenv("XDG_DATA_HOME", (folder_ / "data").c_str(), 1);
        SetUserDataNames("Zenvoy", "Vireon");
        UserColumnList = std::make_unique<std::list<UserColumnDef>>();
        // Four columns with ids ending in 0 to 3 and captions ColA to ColD.
        for (int i = 0; i < 4; ++i)
            UserColumnList->push_back({"c0ffee00-0000-4000-8000-00000000000" + std::to_string(i),
                                       u"Col" + std::u16string(1, char16_t('A' + i)), false});
        LuaMeasureDefList = std::make_unique<std::list<LuaMeasureDef>>();
        // The definition names the column ending in 3, so the Lua list and the column list depend
        // on each other.
        LuaMeasureDefList->push_back({LUA_LENGTH, "c0ffee00-0000-4000-8000-0000000000aa", "return 1", 0, 5,
                                      "c0ffee00-0000-4000-8000-000000000003", "", ""});
        saved_ = GetColumnTable();
        GetColumnTable() = DefaultColumnTable(96);
        ColumnTable& table = GetColumnTable();
        // Column 3 comes first at position 27 and columns 0 to 2 follow. Position and list index
        // thus differ, and mixing them up would show.
        table.key[27] = ColumnKey::User("c0ffee00-0000-4000-8000-000000000003");
        table.visible[27] = 1;
        table.width[27] = 150;
        for (int k = 28; k < 31; ++k) {
            table.key[size_t(k)] =
                ColumnKey::User("c0ffee00-0000-4000-8000-00000000000" + std::to_string(k - 28));
            table.width[size_t(k)] = 96;
        }
        std::swap(table.key[5], table.key[6]);
    }
    void TearDown() override {
        UserColumnList.reset();
        LuaMeasureDefList.reset();
        // An import can also create lists that SetUp never made, so all of them are cleared.
        UserMeasureTypeList.reset();
        SheetRowList.reset();
        ColumnPresetList.reset();
        GetColumnTable() = saved_;
        RestoreStartDataHome();
    }
    std::string Path(const char* name) const { return (folder_ / name).string(); }
    nlohmann::json Document(const std::string& path) const {
        return nlohmann::json::parse(ReadAll(path).substr(16));
    }
    void WriteDocument(const std::string& path, const nlohmann::json& document) const {
        // dump() without arguments writes compact JSON, the same form the export uses.
        WriteAll(path, kBundleSig + document.dump());
    }

    TestFolder folder_{"jmt"};
    ColumnTable saved_;
};

}  // namespace

TEST_F(MeasureTableBundleTest, ExportedBundleImportsBackTheListsAndLayout) {
    // Copied because the program's table is replaced before the comparison.
    const ColumnTable exported = GetColumnTable();
    ASSERT_TRUE(ExportMeasureTable(exported, Path("setup.jmt")));
    const std::string bytes = ReadAll(Path("setup.jmt"));
    ASSERT_EQ(bytes.substr(0, 16), kBundleSig);
    // Compact JSON with the keys in ascending order.
    EXPECT_EQ(bytes.substr(16, 14), "{\"colpreset\":[");
    // The Lua text "return 1" contains a blank, but the lists are stored as arrays of byte values,
    // so none shows up in the file.
    EXPECT_EQ(bytes.find(' ', 16), std::string::npos);
    const nlohmann::json doc = Document(Path("setup.jmt"));
    // 2147483651 is 0x80000000 plus 3: the mark of a user column and its index in the list, not
    // its id.
    EXPECT_EQ(doc["order"][27], 2147483651u);
    EXPECT_EQ(doc["order"][5], 6);
    EXPECT_EQ(doc["width"][27], 150);
    // A list that does not exist is exported as an empty array; the existing Lua list gives bytes.
    EXPECT_TRUE(doc["meatype"].empty());
    EXPECT_FALSE(doc["luaobj"].empty());

    // Another installation: other lists, the default layout.
    UserColumnList.reset();
    LuaMeasureDefList.reset();
    GetColumnTable() = DefaultColumnTable(96);
    ASSERT_EQ(ImportMeasureTable(Path("setup.jmt")), MeasureTableImport::kDone);
    ASSERT_TRUE(UserColumnList);
    EXPECT_EQ(UserColumnList->size(), 4u);
    ASSERT_TRUE(LuaMeasureDefList);
    EXPECT_EQ(LuaMeasureDefList->front().column, "c0ffee00-0000-4000-8000-000000000003");
    EXPECT_TRUE(std::filesystem::exists(*GetUserDataPath(".jlu")));
    EXPECT_TRUE(std::filesystem::exists(*GetUserDataPath(".jco")));
    const ColumnTable& imported = GetColumnTable();
    EXPECT_EQ(imported.key[27], exported.key[27]);
    // The caption is not taken from the old table: index 3 leads to the fourth column of the
    // imported list, ColD.
    EXPECT_EQ(imported.caption[27], u"ColD");
    EXPECT_EQ(imported.width[27], 150);
    EXPECT_EQ(imported.key[5].quantity, 6);
    EXPECT_EQ(imported.visible, exported.visible);
}

TEST_F(MeasureTableBundleTest, IncompleteOrDamagedBundlesChangeNothing) {
    ASSERT_TRUE(ExportMeasureTable(GetColumnTable(), Path("good.jmt")));
    const nlohmann::json good = Document(Path("good.jmt"));
    // Taken after the export, together with the .jlu file, so that any later difference is due to
    // an import.
    const ColumnTable before = GetColumnTable();
    const std::string jluBefore = ReadAll(*GetUserDataPath(".jlu"));

    nlohmann::json shortWidth = good;
    shortWidth["width"].erase(shortWidth["width"].size() - 1);  // 127 widths
    WriteDocument(Path("short.jmt"), shortWidth);
    nlohmann::json objectVisible = good;
    // The member is present but is an object where an array is needed.
    objectVisible["visible"] = nlohmann::json::object();
    WriteDocument(Path("object.jmt"), objectVisible);
    nlohmann::json noRows = good;
    noRows.erase("rowtype");
    WriteDocument(Path("norows.jmt"), noRows);
    nlohmann::json text = good;
    // A byte list may hold nothing but numbers; the one string spoils it.
    text["meatype"] = {1, "x"};
    WriteDocument(Path("text.jmt"), text);
    // The document is intact and the wrong signature has the right length, so only the signature
    // can cause the refusal.
    WriteAll(Path("badsig.jmt"), std::string(16, 'x') + good.dump());
    // A signature with nothing behind it counts as unreadable, like a missing file, and not as a
    // wrong bundle.
    WriteAll(Path("tiny.jmt"), kBundleSig);
    const std::string whole = ReadAll(Path("good.jmt"));
    WriteAll(Path("cut.jmt"), whole.substr(0, whole.size() / 2));
    std::string flipped = whole;
    // Offset 40 lies inside the JSON text, and the byte 0xff cannot occur in valid UTF-8.
    flipped[40] = char(0xff);
    WriteAll(Path("flipped.jmt"), flipped);

    const std::pair<const char*, MeasureTableImport> cases[] = {
        {"short.jmt", MeasureTableImport::kNotABundle},   {"object.jmt", MeasureTableImport::kNotABundle},
        {"norows.jmt", MeasureTableImport::kNotABundle},  {"text.jmt", MeasureTableImport::kNotABundle},
        {"badsig.jmt", MeasureTableImport::kNotABundle},  {"tiny.jmt", MeasureTableImport::kUnreadable},
        {"missing.jmt", MeasureTableImport::kUnreadable}, {"cut.jmt", MeasureTableImport::kNotABundle},
        {"flipped.jmt", MeasureTableImport::kNotABundle},
    };
    // Every cut of the file is refused the same way.
    for (size_t size = 0; size < whole.size(); size += 97) {
        // Steps of 97 bytes begin with an empty file. The check asks only that the import is not
        // done, since the shortest cuts need not give the same result as the longer ones.
        WriteAll(Path("cut.jmt"), whole.substr(0, size));
        EXPECT_NE(ImportMeasureTable(Path("cut.jmt")), MeasureTableImport::kDone) << size;
    }
    // The loop left a cut of another size in this file, so the half-length one is written again
    // for the table of cases.
    WriteAll(Path("cut.jmt"), whole.substr(0, whole.size() / 2));
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(ImportMeasureTable(Path(name)), expected) << name;
        // A refusal must come before anything is replaced: the list in memory, the layout and the
        // file on disk are each compared.
        EXPECT_EQ(UserColumnList->size(), 4u) << name;
        EXPECT_TRUE(GetColumnTable().key == before.key) << name;
        EXPECT_EQ(ReadAll(*GetUserDataPath(".jlu")), jluBefore) << name;
    }
}

TEST_F(MeasureTableBundleTest, ListImagesAreTakenAsTheyStand) {
    ASSERT_TRUE(ExportMeasureTable(GetColumnTable(), Path("good.jmt")));
    nlohmann::json doc = Document(Path("good.jmt"));
    // Column bytes that are a rows file fail their signature: the columns go, their file too, and
    // the layout naming them is refused while the kept table drops them.
    doc["coltype"] = nlohmann::json::array();
    // An empty array stands for a list that is not there, so the import removes the Lua list and
    // its file as well.
    doc["luaobj"] = nlohmann::json::array();
    nlohmann::json order = doc["order"];
    // The user columns are about to vanish, and an order still naming them would be refused, so
    // their positions are set free.
    for (int k = 27; k < 31; ++k)
        order[size_t(k)] = 0;
    order[5] = order[6] = 0;  // positions 5 and 6 take their own numbers
    doc["order"] = order;
    // 300 cut to its low eight bits is 44 (","); one byte of a preset image is enough to fail it.
    doc["colpreset"] = {300};
    WriteDocument(Path("edited.jmt"), doc);
    // The bad preset image does not stop the import: a list that cannot be read is left out and
    // the rest is still taken.
    ASSERT_EQ(ImportMeasureTable(Path("edited.jmt")), MeasureTableImport::kDone);
    EXPECT_FALSE(UserColumnList);
    EXPECT_FALSE(LuaMeasureDefList);
    EXPECT_FALSE(std::filesystem::exists(*GetUserDataPath(".jco")));
    EXPECT_FALSE(std::filesystem::exists(*GetUserDataPath(".jlu")));
    // The table had 5 and 6 swapped; the zeros in the order put both back in their own places.
    EXPECT_EQ(GetColumnTable().key[5].quantity, 5);
    EXPECT_TRUE(GetColumnTable().key[27].IsZero());

    // A layout naming a user column the imported list lacks is refused; the kept table drops the
    // positions of the columns that are gone.
    doc["order"][27] = 2147483648u;
    // 2147483648 is 0x80000000, the first user column, but the column list in this bundle is
    // empty.
    WriteDocument(Path("refused.jmt"), doc);
    GetColumnTable().key[27] = ColumnKey::User("c0ffee00-0000-4000-8000-000000000003");
    // A built-in quantity is put right behind the vanished column, to show how the gap is closed.
    GetColumnTable().key[28] = ColumnKey::Quantity(7);
    ASSERT_EQ(ImportMeasureTable(Path("refused.jmt")), MeasureTableImport::kDone);
    // The user column at 27 was dropped and quantity 7 moved up from 28. The import still reports
    // kDone, although the layout itself was refused.
    EXPECT_EQ(GetColumnTable().key[27].quantity, 7);
}
