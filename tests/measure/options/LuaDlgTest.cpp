// LuaDlgTest.cpp - the Lua measurement dialog's choices, OK checks and its real window.
#include "measure/options/LuaDlg.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include "measure/settings/SettingsLists.h"

#include "OptionsTestSupport.h"
#include "measure/settings/MeasureTypes.h"

namespace {

namespace fs = std::filesystem;

// Script files in a folder of their own.
class ScriptFiles {
  public:
    // The process id in the folder name keeps two test runs on one machine from writing into, or
    // deleting, each other's scripts.
    ScriptFiles() : folder_(fs::temp_directory_path() / ("lua-dlg-" + std::to_string(getpid()))) {
        fs::create_directories(folder_);
    }
    ~ScriptFiles() { fs::remove_all(folder_); }
    std::string Write(const std::string& name, const std::string& content) const {
        const fs::path path = folder_ / name;
        // The stream is a temporary, so it is flushed and closed at the end of this statement; the
        // script is complete on disk before its path is handed out. Binary mode keeps the bytes as
        // given.
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }
    // Names a file without creating it, which is what the tests need for a script that is missing
    // and for a file that must not appear.
    fs::path Path(const std::string& name) const { return folder_ / name; }

  private:
    fs::path folder_;
};

// Fills the global settings lists with one known user column, compound type and sheet row, so the
// combo sizes and positions checked below are fixed numbers. The lists are process-wide, so
// TearDown has to empty them again or later tests would see these entries.
class LuaDefinitionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        UserColumnList = std::make_unique<std::list<UserColumnDef>>();
        UserColumnList->push_back({"c0ffee00-0000-4000-8000-000000000001", u"Ratio", true});
        UserMeasureTypeList = std::make_unique<std::list<UserMeasureType>>();
        UserMeasureTypeList->push_back({"c0ffee00-0000-4000-8000-000000000002", u"Pair", {5, 5}, {}, true});
        statisticSwitches = {true, false, false, false, false, false};
        SheetRowList = std::make_unique<std::list<SheetRowDef>>();
        SheetRowList->push_back({"c0ffee00-0000-4000-8000-000000000003", u"Total"});
        // Runs last because the statistic switches and the user row have to be in place before the
        // rows are rebuilt from them.
        RebuildStatisticRows();
    }
    void TearDown() override {
        UserColumnList.reset();
        UserMeasureTypeList.reset();
        SheetRowList.reset();
        statisticSwitches = {};
    }
    ScriptFiles files;
};

TEST_F(LuaDefinitionTest, ChoicesOfTheThreeCombos) {
    const std::vector<LuaColumnChoice> columns = LuaColumnChoices();
    // 17 built-in quantities at positions 0 to 16, then the user column at 17. The checks on
    // position 16 and on the last entry pin down that border.
    ASSERT_EQ(columns.size(), 18u);
    EXPECT_EQ(columns.front().quantity, 3);
    EXPECT_EQ(columns[16].quantity, 21);
    EXPECT_EQ(columns.back().caption, u"Ratio");

    const std::vector<LuaObjectChoice> objects = LuaObjectChoices();
    ASSERT_EQ(objects.size(), 40u);  // 38 types, one compound type, one user row (not the count row)
    EXPECT_EQ(objects[3].measureType, 5);
    EXPECT_EQ(objects[3].caption, u"ids_line");
    EXPECT_EQ(objects[15].caption, u"ids_polygon (ids_multicon)");
    EXPECT_EQ(objects[38].compoundType, "c0ffee00-0000-4000-8000-000000000002");
    EXPECT_EQ(objects[38].measureType, kMeasureCompound);
    // Positions follow the order types, compound types, user rows: 38 types fill 0 to 37, the
    // compound type is 38 and the row is 39. The row is found by its guid, because the count row
    // must not take its place.
    EXPECT_EQ(objects[39].row, "c0ffee00-0000-4000-8000-000000000003");
    EXPECT_EQ(LuaResultKindCaptions().size(), 7u);

    // Pairs of a column's quantity and the result kind the dialog should propose for it.
    // Quantities 12 and 19 stand for those without a special kind and give a plain real number.
    const std::pair<int32_t, uint8_t> kinds[] = {{3, LUA_LENGTH}, {21, LUA_LENGTH}, {4, LUA_AREA},
                                                 {6, LUA_ANGLE},  {13, LUA_ANGLE},  {17, LUA_PERCENT},
                                                 {12, LUA_REAL},  {19, LUA_REAL}};
    for (auto [quantity, kind] : kinds)
        EXPECT_EQ(ResultKindForColumn({quantity, {}, {}}), kind) << quantity;
    // A user column has no built-in quantity to derive a kind from, so it falls back to the real
    // number.
    EXPECT_EQ(ResultKindForColumn(columns.back()), LUA_REAL);
}

TEST_F(LuaDefinitionTest, OkChecksTheFileAndCompilesWithoutRunning) {
    const std::vector<LuaColumnChoice> columns = LuaColumnChoices();
    const std::vector<LuaObjectChoice> objects = LuaObjectChoices();
    // The good script opens this file for writing at its top level, outside main. Merely running
    // the chunk would therefore create it, and its absence after acceptance shows that the check
    // compiled the script without executing it.
    const fs::path trace = files.Path("ran");
    const std::string good = files.Write(
        "good.lua", "local f = io.open('" + trace.string() + "', 'w')\nfunction main(o) return #o end\n");
    const std::string empty = files.Write("empty.lua", "");
    // The second "end" closes nothing, so the Lua parser stops there with a syntax error although
    // the file exists and is not empty.
    const std::string broken = files.Write("broken.lua", "function main(o) return end end");
    std::list<LuaMeasureDef> existing;

    struct Case {
        // Null stands for a combo with nothing selected.
        const LuaColumnChoice* column;
        std::string path;
        LuaDefinitionRefusal::Field focus;
        std::u16string message;
    };
    // One case for each early check: no column chosen, a file that cannot be opened, and an empty
    // file. The focus field tells the dialog which control to return to, the column combo in the
    // first case and the script path in the other two.
    const Case refused[] = {
        {nullptr, good, LuaDefinitionRefusal::Column, u"ids_errnullname"},
        {&columns[1], files.Path("missing.lua").string(), LuaDefinitionRefusal::Code, u"ids_erropenfile"},
        {&columns[1], empty, LuaDefinitionRefusal::Code, u"ids_errfileformat"},
    };
    for (const Case& c : refused) {
        auto result = MakeLuaDefinition({c.column, &objects[3], LUA_AREA, c.path}, existing);
        ASSERT_TRUE(std::holds_alternative<LuaDefinitionRefusal>(result)) << c.path;
        EXPECT_EQ(std::get<LuaDefinitionRefusal>(result).focus, c.focus);
        EXPECT_EQ(std::get<LuaDefinitionRefusal>(result).message, c.message);
    }
    auto syntax = MakeLuaDefinition({&columns[1], &objects[3], LUA_AREA, broken}, existing);
    ASSERT_TRUE(std::holds_alternative<LuaDefinitionRefusal>(syntax));
    // The text comes from the Lua compiler and also carries details such as the position, so the
    // test searches for the stable part instead of comparing the whole message.
    EXPECT_NE(std::get<LuaDefinitionRefusal>(syntax).message.find(u"'<eof>' expected"), std::u16string::npos);

    auto accepted = MakeLuaDefinition({&columns[1], &objects[3], LUA_AREA, good}, existing);
    ASSERT_TRUE(std::holds_alternative<LuaMeasureDef>(accepted));
    const LuaMeasureDef& def = std::get<LuaMeasureDef>(accepted);
    // The definition takes its quantity from the column at position 1 (4, an area) and its object
    // type from the entry at position 3 (5, the line).
    EXPECT_EQ(def.mtype, 4);
    EXPECT_EQ(def.draw, 5);
    EXPECT_EQ(def.valueType, LUA_AREA);
    EXPECT_EQ(def.guid.size(), 36u);
    // In the 8-4-4-4-12 text form, index 14 is the first digit of the third group (8 + 1 + 4 + 1),
    // which holds the version; 4 marks a random guid.
    EXPECT_EQ(def.guid[14], '4');
    EXPECT_NE(def.code.find("function main"), std::string::npos);
    EXPECT_FALSE(fs::exists(trace));

    // The same column and objects once more; a user column with a compound type is new.
    existing.push_back(def);
    // The result kind differs from the stored definition, real instead of area, and the refusal
    // still comes: column and object alone decide whether two definitions clash.
    auto again = MakeLuaDefinition({&columns[1], &objects[3], LUA_REAL, good}, existing);
    ASSERT_TRUE(std::holds_alternative<LuaDefinitionRefusal>(again));
    EXPECT_EQ(std::get<LuaDefinitionRefusal>(again).message, u"ids_sameluaerr");
    auto compound = MakeLuaDefinition({&columns.back(), &objects[38], LUA_REAL, good}, existing);
    ASSERT_TRUE(std::holds_alternative<LuaMeasureDef>(compound));
    EXPECT_EQ(std::get<LuaMeasureDef>(compound).column, "c0ffee00-0000-4000-8000-000000000001");
    // A user column is identified by its guid, so the built-in quantity stays 0.
    EXPECT_EQ(std::get<LuaMeasureDef>(compound).mtype, 0);
    EXPECT_EQ(std::get<LuaMeasureDef>(compound).compoundType, "c0ffee00-0000-4000-8000-000000000002");
}

// The dialog with its refusals recorded instead of shown.
class RecordingLuaDlg : public CLuaDlg {
  public:
    using CLuaDlg::CLuaDlg;
    std::vector<std::u16string> shown;

  protected:
    void ShowInformation(const std::u16string& text) override { shown.push_back(text); }
};

// Null means either that no window has the id or that it is another kind of control, so one
// assertion after the lookups covers both.
template <typename Control>
Control* Find(wxWindow& dialog, int id) {
    return dynamic_cast<Control*>(dialog.FindWindow(id));
}

// Setting a selection from code sends no event in wxWidgets, so the test sends it by hand. The
// handler runs inside this call, and its effects can be checked on the next line without an event
// loop.
void Send(wxWindow* control, wxEventType type) {
    wxCommandEvent event(type, control->GetId());
    event.SetEventObject(control);
    control->GetEventHandler()->ProcessEvent(event);
}

TEST_F(LuaDefinitionTest, DialogFillsItsCombosAndAcceptsAScript) {
    StartOptionsWx();
    auto* frame = new wxFrame(nullptr, wxID_ANY, "options");
    std::list<LuaMeasureDef> existing;
    auto* dialog = new RecordingLuaDlg(frame, existing);
    auto* column = Find<wxChoice>(*dialog, 1152);
    auto* object = Find<wxChoice>(*dialog, 1147);
    auto* type = Find<wxChoice>(*dialog, 1143);
    auto* code = Find<wxTextCtrl>(*dialog, 1041);
    wxWindow* ok = dialog->FindWindow(wxID_OK);
    ASSERT_TRUE(column && object && type && code && ok);
    EXPECT_EQ(column->GetCount(), 18u);
    EXPECT_EQ(column->GetSelection(), wxNOT_FOUND);
    // The dialog opens with the line preselected, the same position 3 as in the choices test,
    // while the column is left open on purpose so that OK stays disabled.
    EXPECT_EQ(object->GetSelection(), 3);
    EXPECT_EQ(type->GetSelection(), 0);
    EXPECT_FALSE(ok->IsEnabled());

    column->SetSelection(3);  // the angle column
    Send(column, wxEVT_CHOICE);
    EXPECT_EQ(type->GetSelection(), LUA_ANGLE);
    EXPECT_FALSE(ok->IsEnabled());
    // SetValue sends a text event, which makes the dialog judge OK again. Blanks around a path do
    // not count, but a path made of blanks alone disables OK.
    code->SetValue("  " + files.Write("angle.lua", "function main(o) return 1 end") + " ");
    EXPECT_TRUE(ok->IsEnabled());
    code->SetValue("   ");
    EXPECT_FALSE(ok->IsEnabled());

    // ChangeValue sends no text event, so the OK handler is driven directly here and has to check
    // the file itself.
    code->ChangeValue(files.Path("missing.lua").string());
    Send(ok, wxEVT_BUTTON);
    ASSERT_EQ(dialog->shown.size(), 1u);
    EXPECT_EQ(dialog->shown[0], u"ids_erropenfile");
    EXPECT_TRUE(dialog->definition.guid.empty());

    code->SetValue(files.Write("angle.lua", "function main(o) return 1 end"));
    Send(ok, wxEVT_BUTTON);
    // Still the one message from the missing file, so the second press was accepted silently.
    EXPECT_EQ(dialog->shown.size(), 1u);
    EXPECT_EQ(dialog->GetReturnCode(), wxID_OK);
    EXPECT_EQ(dialog->definition.mtype, 6);
    EXPECT_EQ(dialog->definition.draw, 5);
    EXPECT_EQ(dialog->definition.valueType, LUA_ANGLE);
    dialog->Destroy();
    frame->Destroy();
}

}  // namespace
