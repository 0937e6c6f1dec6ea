// RegKeyTest.cpp - tests of the file-backed registry: typed values, names, locations, damaged stores.
#include "platform/registry/RegKey.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/registry/RegFileFormat.h"
#include "platform/registry/RegStore.h"

namespace fs = std::filesystem;
using namespace registry;

namespace {

// Gives 0 when the file cannot be examined. Tests that compare inodes first check for 0, so that
// two failed lookups do not pass as an unchanged file.
ino_t ReadInode(const fs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Points both hives at a private folder for each test, so no test touches the real user or machine
// settings, and collects what the registry reports as errors.
class RegKeyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps parallel runs apart and the test name keeps tests apart. The folder
        // is removed first because a process id can come round again after a run that ended early.
        dir_ = fs::temp_directory_path() / ("zvreg-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        SetUserConfigRoot((dir_ / "user").string());
        SetMachineStorePath((dir_ / "machine" / "machine.reg").string());
        // The sink captures this fixture, so TearDown has to clear it before the fixture is
        // destroyed; a later report would otherwise reach a dead object.
        SetErrorSink([this](const std::string& message) { errors_.push_back(message); });
    }
    void TearDown() override {
        SetErrorSink(nullptr);
        SetUserConfigRoot({});
        SetMachineStorePath({});
        fs::remove_all(dir_);
    }
    fs::path dir_;
    std::vector<std::string> errors_;
};

TEST_F(RegKeyTest, TypedValuesSurviveTheFileExactly) {
    // The two names after Software choose the file, here user/Maker/App/settings.reg. The names
    // after them, Camera and Sub, are keys inside that file.
    auto key = RegKey::Create(Hive::CurrentUser, "Software\\Maker\\App\\Camera\\Sub");
    ASSERT_TRUE(key);
    const std::vector<uint8_t> blob(100000, 0x5A);
    const uint8_t threeBytes[3] = {1, 2, 3};
    // A high surrogate without its partner is not valid UTF-16, so a plain conversion to UTF-8
    // would lose or change it. The store has to bring back the same code units.
    const std::u16string loneSurrogate = {u'a', 0xD800, u'b'};
    EXPECT_TRUE(key->SetDword("Dword", 300));
    EXPECT_TRUE(key->SetQword("Qword", 0x123456789ABCDEF0ull));
    EXPECT_TRUE(key->SetString("Text", u"Grüße \u4e16"));
    EXPECT_TRUE(key->SetString("Odd", loneSurrogate));
    EXPECT_TRUE(key->SetBinary("Blob", blob.data(), blob.size()));
    // A null pointer with size 0 stores an empty value, which reads back as present with no data,
    // unlike a name that was never set.
    EXPECT_TRUE(key->SetBinary("Empty", nullptr, 0));
    // Set takes a type and bytes that do not fit each other. They are kept as given, and only the
    // typed query refuses them.
    EXPECT_TRUE(key->Set("Short", REG_DWORD, threeBytes, sizeof threeBytes));

    const fs::path file = dir_ / "user" / "Maker" / "App" / "settings.reg";
    ASSERT_TRUE(fs::exists(file));
    // A second store object on the same file reads only what reached the disk.
    RegKey fresh(std::make_shared<RegStore>(file.string()), {"camera", "SUB"});
    // The key path and the value names are spelled in another case than when written, so these
    // reads also check that lookup ignores case after a reload.
    EXPECT_EQ(fresh.QueryDword("dword"), 300u);
    EXPECT_EQ(fresh.QueryQword("QWORD"), 0x123456789ABCDEF0ull);
    EXPECT_EQ(fresh.QueryString("text"), u"Grüße \u4e16");
    EXPECT_EQ(fresh.QueryStringUtf8("Text"), "Grüße \xe4\xb8\x96");
    EXPECT_EQ(fresh.QueryString("Odd"), loneSurrogate);
    EXPECT_EQ(fresh.Query("Blob")->data, blob);
    EXPECT_EQ(fresh.Query("Empty"), (RegValue{REG_BINARY, {}}));
    EXPECT_EQ(fresh.Query("Short"), (RegValue{REG_DWORD, {1, 2, 3}}));
    // A typed query gives nothing when the type differs or the data has the wrong length: three
    // bytes are no dword, text is no dword, and a dword is no text.
    EXPECT_FALSE(fresh.QueryDword("Short"));
    EXPECT_FALSE(fresh.QueryDword("Text"));
    EXPECT_FALSE(fresh.QueryString("Dword"));
}

// A value set again unchanged leaves the file as it is (a save replaces the file, so its inode tells); a
// change of data or type, or a value another writer changed on the disk meanwhile, is saved.
TEST_F(RegKeyTest, UnchangedValuesAreNotSavedAgain) {
    auto key = RegKey::Create(Hive::CurrentUser, "Software\\Maker\\App\\Recent");
    ASSERT_TRUE(key);
    ASSERT_TRUE(key->SetStringUtf8("File1", "/pictures/a.png"));
    ASSERT_TRUE(key->SetDword("Count", 4));
    const fs::path file = dir_ / "user" / "Maker" / "App" / "settings.reg";
    const auto inode = [&] { return ReadInode(file); };
    const ino_t saved = inode();
    ASSERT_NE(saved, 0u);
    // The name differs in case from the stored one, yet it is the same value with the same data,
    // so nothing is saved.
    EXPECT_TRUE(key->SetStringUtf8("file1", "/pictures/a.png"));
    EXPECT_TRUE(key->SetDword("Count", 4));
    EXPECT_EQ(inode(), saved);

    // These are the bytes of the dword 4 in little-endian order. Only the type changes, from
    // REG_DWORD to REG_BINARY, and that alone has to cause a save.
    const uint8_t four[4] = {4, 0, 0, 0};
    EXPECT_TRUE(key->SetBinary("Count", four, sizeof four));
    EXPECT_NE(inode(), saved);
    EXPECT_EQ(key->Query("Count"), (RegValue{REG_BINARY, {4, 0, 0, 0}}));

    // The second store changes the file behind the first one. The first still remembers a.png, so
    // comparing the new value with memory alone would skip the save and leave b.png on the disk.
    RegKey other(std::make_shared<RegStore>(file.string()), {"Recent"});
    ASSERT_TRUE(other.SetStringUtf8("File1", "/pictures/b.png"));
    EXPECT_TRUE(key->SetStringUtf8("File1", "/pictures/a.png"));
    EXPECT_EQ(RegKey(std::make_shared<RegStore>(file.string()), {"Recent"}).QueryStringUtf8("File1"),
              "/pictures/a.png");
}

// Under a hold, changes are read back from memory and reach the file in one save when the last hold ends.
TEST_F(RegKeyTest, HeldChangesAreSavedOnceWhenTheLastHoldEnds) {
    const fs::path file = dir_ / "user" / "Maker" / "App" / "settings.reg";
    // Each call builds a new store, so the answer comes from the file and not from what the shared
    // store holds in memory.
    const auto onDisk = [&](const char* name) {
        return RegKey(std::make_shared<RegStore>(file.string()), {"Recent"}).QueryStringUtf8(name);
    };
    {
        const RegStore::SaveHold outer;
        {
            // The holds nest: the end of the inner one must not save, which the check for the
            // absent file after its block proves.
            const RegStore::SaveHold inner;
            auto key = RegKey::Create(Hive::CurrentUser, "Software\\Maker\\App\\Recent");
            ASSERT_TRUE(key);
            for (const char* name : {"File1", "File2", "File3"})
                EXPECT_TRUE(key->SetStringUtf8(name, std::string("/pictures/") + name));
            // A value added and removed under the same hold must not show up in the file at all.
            EXPECT_TRUE(key->DeleteValue("File2"));
            EXPECT_EQ(key->QueryStringUtf8("File3"), "/pictures/File3");
            EXPECT_FALSE(key->QueryStringUtf8("File2"));
            // The file does not exist yet, so this open can succeed only if keys opened separately
            // share the held state in memory.
            EXPECT_TRUE(RegKey::Open(Hive::CurrentUser, "Software\\Maker\\App\\Recent"));
        }
        EXPECT_FALSE(fs::exists(file));
    }
    const ino_t inode = ReadInode(file);
    EXPECT_NE(inode, 0u);
    EXPECT_EQ(onDisk("File1"), "/pictures/File1");
    EXPECT_FALSE(onDisk("File2"));
    EXPECT_EQ(onDisk("File3"), "/pictures/File3");
    // Without a hold every change saves again.
    EXPECT_TRUE(RegKey::Create(Hive::CurrentUser, "Software\\Maker\\App\\Recent")->SetDword("Count", 2));
    EXPECT_NE(ReadInode(file), inode);
    EXPECT_TRUE(errors_.empty());
}

// What another writer saved while this process held its changes stays, unless this process changed the
// same value; a value this process removed is removed from what the other wrote.
TEST_F(RegKeyTest, HeldChangesGoOntoWhatAnotherWriterSavedMeanwhile) {
    auto key = RegKey::Create(Hive::CurrentUser, "Software\\Maker\\App\\Recent");
    ASSERT_TRUE(key);
    // These two values are saved before the hold, so the second store also finds them in the file:
    // one will be removed and the other changed.
    ASSERT_TRUE(key->SetStringUtf8("Old", "/pictures/old.png"));
    ASSERT_TRUE(key->SetStringUtf8("Both", "theirs"));
    const fs::path file = dir_ / "user" / "Maker" / "App" / "settings.reg";
    {
        const RegStore::SaveHold hold;
        EXPECT_TRUE(key->SetStringUtf8("Mine", "ours"));
        EXPECT_TRUE(key->SetStringUtf8("Both", "ours"));
        EXPECT_TRUE(key->DeleteValue("Old"));
        // A new key without values is a change as well and has to survive the merge with the other
        // store's keys.
        ASSERT_TRUE(RegKey::Create(Hive::CurrentUser, "Software\\Maker\\App\\Layout"));
        // This store has its own memory of the file and knows none of the held changes. If either
        // side wrote out its whole tree instead of applying its changes to the file, the other's
        // work would be lost.
        RegKey other(std::make_shared<RegStore>(file.string()), {"Recent"});
        ASSERT_TRUE(other.SetStringUtf8("Theirs", "theirs"));
        ASSERT_TRUE(other.CreateSubKey("Other"));
    }
    RegKey reread(std::make_shared<RegStore>(file.string()), {"Recent"});
    EXPECT_EQ(reread.QueryStringUtf8("Mine"), "ours");
    EXPECT_EQ(reread.QueryStringUtf8("Both"), "ours");
    EXPECT_EQ(reread.QueryStringUtf8("Theirs"), "theirs");
    EXPECT_FALSE(reread.QueryStringUtf8("Old"));
    // The other store created this key, and it is found through the shared store, which therefore
    // has to take in what the file gained.
    EXPECT_TRUE(RegKey::Open(Hive::CurrentUser, "Software\\Maker\\App\\Recent\\Other"));
    EXPECT_TRUE(RegKey::Open(Hive::CurrentUser, "Software\\Maker\\App\\Layout"));
}

TEST_F(RegKeyTest, NamesIgnoreCaseAndKeepCreationOrder) {
    auto key = RegKey::Create(Hive::LocalMachine, "SYSTEM");
    ASSERT_TRUE(key);
    key->SetDword("Beta", 1);
    key->SetDword("alpha", 2);
    // The third call finds the value Beta and replaces its data. The first spelling and position
    // stay, so the list is Beta, alpha and the number is 3.
    key->SetDword("BETA", 3);
    // One call creates both levels, but the list of subkeys names only the direct child, Inner.
    ASSERT_TRUE(key->CreateSubKey("Inner\\Deep"));
    EXPECT_EQ(key->ValueNames(), (std::vector<std::string>{"Beta", "alpha"}));
    EXPECT_EQ(key->QueryDword("beta"), 3u);
    EXPECT_TRUE(RegKey::Open(Hive::LocalMachine, "system\\INNER\\deep"));
    EXPECT_FALSE(RegKey::Open(Hive::LocalMachine, "SYSTEM\\Missing"));
    EXPECT_EQ(key->SubKeyNames(), (std::vector<std::string>{"Inner"}));

    EXPECT_TRUE(key->DeleteValue("ALPHA"));
    // The value is already gone, so a second delete reports false.
    EXPECT_FALSE(key->DeleteValue("alpha"));
    // Deleting a key takes everything below it along; Inner is not empty here, as it still holds
    // Deep.
    EXPECT_TRUE(key->DeleteSubKey("inner"));
    EXPECT_FALSE(RegKey::Open(Hive::LocalMachine, "SYSTEM\\Inner\\Deep"));
    EXPECT_EQ(key->ValueNames(), (std::vector<std::string>{"Beta"}));
    EXPECT_TRUE(fs::exists(dir_ / "machine" / "machine.reg"));
}

TEST_F(RegKeyTest, StoreLocations) {
    // A user path needs both a company and an application name, since together they name the
    // settings file.
    EXPECT_FALSE(RegKey::Create(Hive::CurrentUser, "Software\\OnlyCompany"));
    // A part made of two dots would lead out of the configuration root once the names become
    // folders, so the path is refused.
    EXPECT_FALSE(RegKey::Create(Hive::CurrentUser, "Software\\..\\App\\K"));
    EXPECT_FALSE(RegKey::Create(Hive::CurrentUser, "Elsewhere\\Maker\\App"));
    // With the override cleared, the environment variable decides, and without that the fixed
    // system path. The test walks down these three steps in order.
    SetMachineStorePath({});
    setenv("ZENVOYCAM_MACHINE_REGISTRY", (dir_ / "env.reg").c_str(), 1);
    EXPECT_EQ(MachineStorePath(), (dir_ / "env.reg").string());
    unsetenv("ZENVOYCAM_MACHINE_REGISTRY");
    EXPECT_EQ(MachineStorePath(), "/etc/zenvoycam/machine.reg");
    SetUserConfigRoot({});
    setenv("XDG_CONFIG_HOME", (dir_ / "xdg").c_str(), 1);
    EXPECT_EQ(UserConfigRoot(), (dir_ / "xdg").string());
}

TEST_F(RegKeyTest, CorruptFileReadsEmptyAndIsKeptAside) {
    const fs::path file = dir_ / "machine" / "machine.reg";
    fs::create_directories(file.parent_path());
    // The text stops inside the root object. The temporary stream closes at the end of the
    // statement, so the bytes are in the file before the registry reads it.
    std::ofstream(file) << "{\"format\": \"zenvoy-registry\", \"version\": 1, \"root\": {";
    EXPECT_FALSE(RegKey::Open(Hive::LocalMachine, "SYSTEM"));
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("machine.reg"), std::string::npos);
    // Reading alone must not move or rename the damaged file: the folder still lists it under its
    // own name.
    EXPECT_EQ(fs::directory_iterator(file.parent_path())->path(), file);

    auto key = RegKey::Create(Hive::LocalMachine, "SYSTEM");
    ASSERT_TRUE(key);
    // This save replaces the damaged file, and its old content is kept under the same name with
    // .bad added.
    EXPECT_TRUE(key->SetDword("LogLevel", 3));
    // The eleven characters compared are the start of the damaged text, up to and including the
    // space after the first colon.
    EXPECT_EQ(ReadAll(file.string() + ".bad").substr(0, 11), "{\"format\": ");
    EXPECT_EQ(key->QueryDword("LogLevel"), 3u);
}

TEST_F(RegKeyTest, TruncatedOrDamagedTextIsRefused) {
    RegNode root;
    RegNode* key = root.FindOrAddKey("SYSTEM");
    // The three values give the text the fragments that the damage below looks for: the dword 1, a
    // second name S, and the bytes AB CD written as abcd.
    key->SetValue("D", RegValue{REG_DWORD, {1, 0, 0, 0}});
    key->SetValue("S", RegValue{REG_SZ, {'a', 0, 0, 0}});
    key->SetValue("B", RegValue{REG_BINARY, {0xAB, 0xCD}});
    const std::string text = StoreToText(root);
    // The last cut is at size - 3, so every tested text lacks at least its final three characters.
    for (size_t cut = 0; cut + 2 < text.size(); ++cut) {
        RegNode parsed;
        std::string error;
        EXPECT_FALSE(StoreFromText(text.substr(0, cut), parsed, error)) << cut;
        EXPECT_FALSE(error.empty());
    }
    // In order: an odd number of hex digits, letters that are not hex, a foreign format name, a
    // dword below 0 and one of 2^32, a name used twice in the same and in another case, and a type
    // that is not a number.
    for (const auto& [from, to] :
         std::vector<std::pair<std::string, std::string>>{{"\"abcd\"", "\"abc\""},
                                                          {"\"abcd\"", "\"abzz\""},
                                                          {"zenvoy-registry", "other"},
                                                          {"\"dword\": 1", "\"dword\": -1"},
                                                          {"\"dword\": 1", "\"dword\": 4294967296"},
                                                          {"\"name\": \"S\"", "\"name\": \"D\""},
                                                          {"\"name\": \"S\"", "\"name\": \"d\""},
                                                          {"\"type\": 4", "\"type\": \"x\""}}) {
        std::string damaged = text;
        const size_t at = damaged.find(from);
        // Without this check a change in how the text is written could leave a pair with nothing
        // to replace.
        ASSERT_NE(at, std::string::npos) << from;
        damaged.replace(at, from.size(), to);
        RegNode parsed;
        std::string error;
        EXPECT_FALSE(StoreFromText(damaged, parsed, error)) << to;
        // A refused text leaves the node as it was, here empty, even when the damage comes after
        // values that could be read.
        EXPECT_TRUE(parsed.values.empty() && parsed.keys.empty());
    }
    RegNode parsed;
    std::string error;
    // The undamaged text is accepted, so the refusals above come from the damage and not from the
    // tree itself.
    ASSERT_TRUE(StoreFromText(text, parsed, error)) << error;
    EXPECT_EQ(parsed.FindKey("system")->FindValue("b")->data, (std::vector<uint8_t>{0xAB, 0xCD}));
}

TEST(StoreText, NumbersOutsideTheirRangeOrNotWholeAreRefused) {
    const std::string head = "{\"format\": \"zenvoy-registry\", \"version\": ";
    const std::string tail = ", \"root\": {\"name\": \"\", \"values\": [], \"keys\": []}}";
    // Two of these would turn into the valid version 1 if cut to a fixed width: 4294967297 is 2^32
    // + 1 and 18446744073709551617 is 2^64 + 1. 1.0 is refused too, although it equals 1, because
    // it is not written as a whole number.
    for (const char* version : {"1e300", "-1e300", "1e-300", "1.5", "1.0", "-1", "0", "2", "4294967297",
                                "18446744073709551617", "\"1\"", "true", "null", "[1]", "{}"}) {
        RegNode parsed;
        std::string error;
        EXPECT_FALSE(StoreFromText(head + version + tail, parsed, error)) << version;
        EXPECT_EQ(error, "not a registry store") << version;
    }
    // These fail before the version matters: the document is no object, or its format is a number.
    for (const char* document :
         {"1e300", "[]", "\"zenvoy-registry\"", "{\"format\": 1e300, \"version\": 1}"}) {
        RegNode parsed;
        std::string error;
        EXPECT_FALSE(StoreFromText(document, parsed, error)) << document;
        EXPECT_EQ(error, "not a registry store") << document;
    }
    // The text stops inside a value object. Each use adds the fields and then }]}}, which closes
    // the value, the list, the root and the document.
    const std::string value =
        head + "1, \"root\": {\"name\": \"\", \"keys\": [], \"values\": [{\"name\": \"v\", ";
    // Type 4 is REG_DWORD and type 11 is REG_QWORD. The cases break either the type or the number;
    // 18446744073709551616 is 2^64, one more than a qword can hold.
    for (const char* field :
         {"\"type\": 1e300, \"dword\": 1", "\"type\": 4.0, \"dword\": 1", "\"type\": -4, \"dword\": 1",
          "\"type\": 4294967296, \"dword\": 1", "\"type\": 4, \"dword\": 1e300",
          "\"type\": 4, \"dword\": 1.5", "\"type\": 4, \"dword\": -1e300", "\"type\": 11, \"qword\": 1e300",
          "\"type\": 11, \"qword\": 18446744073709551616", "\"type\": 11, \"qword\": -1"}) {
        RegNode parsed;
        std::string error;
        EXPECT_FALSE(StoreFromText(value + field + "}]}}", parsed, error)) << field;
        EXPECT_FALSE(error.empty()) << field;
    }
    RegNode parsed;
    std::string error;
    // The largest qword, 2^64 - 1, has to be read exactly; a reader that went through a double
    // would round it up to 2^64.
    EXPECT_TRUE(StoreFromText(value + "\"type\": 11, \"qword\": 18446744073709551615}]}}", parsed, error))
        << error;
}

TEST(StoreText, KeysWithManyEntriesReadWholeUpToTheLimit) {
    RegNode root;
    RegNode* wide = root.FindOrAddKey("Wide");
    const size_t count = kMaxEntriesPerKey;
    for (size_t i = 0; i < count; ++i) {
        const std::string name = "Entry" + std::to_string(i);
        // Entries go straight into the lists, since adding each one by name would search all the
        // earlier ones first. The names must therefore be different, which the number in each name
        // ensures.
        wide->keys.push_back(std::make_unique<RegNode>());
        wide->keys.back()->name = name;
        // Only the low byte of the index is stored, so entry 300 would hold 44.
        wide->values.emplace_back(name, RegValue{REG_DWORD, {uint8_t(i), 0, 0, 0}});
    }
    RegNode parsed;
    std::string error;
    ASSERT_TRUE(StoreFromText(StoreToText(root), parsed, error)) << error;
    const RegNode* read = parsed.FindKey("wide");
    ASSERT_TRUE(read);
    ASSERT_EQ(read->keys.size(), count);
    ASSERT_EQ(read->values.size(), count);
    // Checking the last entry of both lists shows that the order is kept up to the end.
    EXPECT_EQ(read->keys[count - 1]->name, "Entry" + std::to_string(count - 1));
    EXPECT_EQ(read->values[count - 1], wide->values[count - 1]);

    // One entry past the limit, in either list, makes the text unreadable as a whole.
    for (const bool values : {false, true}) {
        RegNode over;
        RegNode* key = over.FindOrAddKey("Wide");
        // The loop includes the limit itself, which makes one entry more than is allowed. Only one
        // list is filled in each round, so each limit is tested alone.
        for (size_t i = 0; i <= kMaxEntriesPerKey; ++i) {
            const std::string name = "E" + std::to_string(i);
            if (values) {
                key->values.emplace_back(name, RegValue{REG_NONE, {}});
            } else {
                key->keys.push_back(std::make_unique<RegNode>());
                key->keys.back()->name = name;
            }
        }
        RegNode untouched;
        // The target already holds a key, so the test can tell a node that was left alone from one
        // that was emptied by the failed read.
        untouched.FindOrAddKey("Kept");
        error.clear();
        EXPECT_FALSE(StoreFromText(StoreToText(over), untouched, error)) << values;
        EXPECT_EQ(error, "too many entries in one key");
        EXPECT_TRUE(untouched.FindKey("Kept"));
    }
}

}  // namespace
