// SettingsLists.h - the six process-wide lists of the measurement settings and their files.
#pragma once

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "measure/settings/MeasureRecords.h"

enum class SettingsFile;

// The six process-wide lists of the measurement settings. Each owner is absent (null) or holds a
// list; readers of a list treat both as having no entries. They are used on the user-interface
// thread only.
extern std::unique_ptr<std::list<TypeLabelDefaults>> LabelDefaultsList;
extern std::unique_ptr<std::list<UserMeasureType>> UserMeasureTypeList;
extern std::unique_ptr<std::list<UserColumnDef>> UserColumnList;
extern std::unique_ptr<std::list<SheetRowDef>> SheetRowList;
extern std::unique_ptr<std::list<LuaMeasureDef>> LuaMeasureDefList;
extern std::unique_ptr<std::vector<ColumnPreset>> ColumnPresetList;

// Readers of one file's bytes: on a matching signature and a document that converts whole, the
// target's content is replaced; then its invalid entries are removed. Any failure leaves the target
// as it was, silently.
void ReadLabelDefaults(std::list<TypeLabelDefaults>& target, const std::string& bytes);
void ReadUserMeasureTypes(std::list<UserMeasureType>& target, const std::string& bytes);
void ReadUserColumns(std::list<UserColumnDef>& target, const std::string& bytes);
void ReadSheetRows(std::list<SheetRowDef>& target, const std::string& bytes);
void ReadLuaMeasureDefs(std::list<LuaMeasureDef>& target, const std::string& bytes);
void ReadColumnPresets(std::vector<ColumnPreset>& target, const std::string& bytes);

// The ".jct" bytes of a preset list; empty when a name is not valid text.
std::string ColumnPresetFileText(const std::vector<ColumnPreset>& presets);

// The file image of the user measurement types, user columns, rows (statistic rows included), Lua
// definitions or column presets: what their saver writes; empty when the list is absent.
std::string SettingsListImage(SettingsFile kind);
// Replaces that list by the entries of a file image and saves its file; an image without valid
// entries leaves the list absent and deletes the file.
void ReplaceSettingsListFromImage(SettingsFile kind, const std::string& bytes);

// Removes label items naming Lua definitions that no longer exist from the object label defaults and
// the compound types, saving each file that changed.
void PruneLuaLabelItems();

// Start-up loaders, in this order: the Lua definitions resolve their references against the three
// lists loaded before them.
void LoadLabelDefaultsFile();
void LoadUserMeasureTypeFile();
void LoadUserColumnFile();
void LoadSheetRowFile();
void LoadLuaMeasureFile();
void LoadColumnPresetFile();

// Savers, called right after a list was edited: an absent or empty list deletes its file.
void SaveLabelDefaultsFile();
void SaveUserMeasureTypeFile();
void SaveUserColumnFile();
void SaveSheetRowFile();
void SaveLuaMeasureFile();
void SaveColumnPresetFile();

// The six statistic rows of the sheet, in the order they stand at the front of SheetRowList.
struct StatisticRow {
    const char* guid;
    const char* nameKey;
};
const std::vector<StatisticRow>& StatisticRows();
bool IsStatisticRowId(const std::string& guid);

// Which statistic rows are shown (registry switches StaCount ... StaSample, all off by default).
struct StatisticSwitches {
    bool count = false;
    bool mean = false;
    bool max = false;
    bool min = false;
    bool population = false;
    bool sample = false;
};
extern StatisticSwitches statisticSwitches;

// Localised text of a name key; until the program installs its language, the key itself.
using Localise = std::function<std::u16string(const char* key)>;
void SetSettingsLocaliser(Localise localise);
std::u16string LocalisedText(const char* key);

void InsertStatisticRows(std::list<SheetRowDef>& rows);
void RebuildStatisticRows();
