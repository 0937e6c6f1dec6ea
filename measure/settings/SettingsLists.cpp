// SettingsLists.cpp - the six settings lists loaded from and saved to their per-user files.
#include "measure/settings/SettingsLists.h"

#include <algorithm>
#include <cstdio>

#include "measure/settings/MagicJsonFile.h"
#include "measure/settings/MeasureTypes.h"
#include "measure/settings/SettingsJson.h"
#include "measure/settings/UserDataPath.h"
#include "platform/registry/ReplaceFile.h"

using nlohmann::json;

std::unique_ptr<std::list<TypeLabelDefaults>> LabelDefaultsList;
std::unique_ptr<std::list<UserMeasureType>> UserMeasureTypeList;
std::unique_ptr<std::list<UserColumnDef>> UserColumnList;
std::unique_ptr<std::list<SheetRowDef>> SheetRowList;
std::unique_ptr<std::list<LuaMeasureDef>> LuaMeasureDefList;
std::unique_ptr<std::vector<ColumnPreset>> ColumnPresetList;
StatisticSwitches statisticSwitches;

namespace {

Localise& Localiser() {
    static Localise localise;
    return localise;
}

// Converts every element into a fresh list; only a document that converts whole replaces the target.
template <typename Container, typename Convert>
void ReadDocument(Container& target, SettingsFile kind, const std::string& bytes, Convert convert) {
    try {
        const auto array = ParseMagicJson(kind, bytes);
        if (!array) return;
        Container fresh;
        for (const json& element : *array)
            fresh.push_back(convert(element));
        target.swap(fresh);
    } catch (const std::exception&) {
    }
}

bool ValidLuaMtype(int32_t mtype) {
    static constexpr int32_t kColumns[] = {3, 4, 5, 6, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21};
    return mtype == 0 || std::find(std::begin(kColumns), std::end(kColumns), mtype) != std::end(kColumns);
}

bool ValidLuaDraw(int32_t draw) {
    static constexpr int32_t kTypes[] = {2,  3,  4,  5,  19, 20, 27, 28, 29, 30, 6,  33, 7,
                                         32, 31, 8,  34, 40, 10, 23, 11, 18, 12, 13, 14, 15,
                                         16, 17, 21, 22, 24, 25, 35, 36, 37, 38, 42, 43};
    return std::find(std::begin(kTypes), std::end(kTypes), draw) != std::end(kTypes);
}

bool InvalidLuaDef(const LuaMeasureDef& d) {
    if (d.guid.empty() || d.code.empty() || !ValidLuaMtype(d.mtype)) return true;
    if (d.mtype == 0 && d.column.empty()) return true;
    if (d.draw == kMeasureCompound) return d.compoundType.empty();
    if (d.draw == kDrawSheetRow) return d.row.empty();
    return !ValidLuaDraw(d.draw);
}

// Column types run from 0 (the row index) to 128 (a user column); anything else would index past the
// sheet's column tables, so it is dropped together with negative widths.
bool InvalidPresetColumn(const ColumnPresetItem& c) {
    return c.width < 0 || c.mtype < 0 || c.mtype > 128;
}

// The list's file, written from its JSON array, or deleted when `empty`.
template <typename Container>
void SaveList(SettingsFile kind, const Container* list, bool empty) {
    const auto path = GetUserDataPath(SettingsFileExtension(kind));
    if (!path) return;
    if (!list || empty) {
        std::remove(path->c_str());
        return;
    }
    json array = json::array();
    try {
        for (const auto& entry : *list)
            array.push_back(ToJson(entry));
    } catch (const std::exception&) {
        return;
    }
    if (const auto text = MagicJsonText(kind, array)) ReplaceFileBytes(*path, *text);
}

// Reads the list's file into a fresh list; the owner receives it only when it holds entries.
template <typename Container, typename Read>
void LoadList(SettingsFile kind, std::unique_ptr<Container>& owner, Read read) {
    const auto path = GetUserDataPath(SettingsFileExtension(kind));
    if (!path) return;
    const auto bytes = ReadFileBytes(*path, kSettingsFileMaxBytes);
    if (!bytes) return;
    auto list = std::make_unique<Container>();
    read(*list, *bytes);
    if (!list->empty()) owner = std::move(list);
}

template <typename Container>
std::string ListImage(SettingsFile kind, const Container* list) {
    if (!list) return {};
    json array = json::array();
    try {
        for (const auto& entry : *list)
            array.push_back(ToJson(entry));
    } catch (const std::exception&) {
        return {};
    }
    return MagicJsonText(kind, array).value_or(std::string());
}

template <typename Container, typename Read>
void ReplaceFromImage(std::unique_ptr<Container>& owner, const std::string& bytes, Read read) {
    auto fresh = std::make_unique<Container>();
    read(*fresh, bytes);
    if (fresh->empty())
        owner.reset();
    else
        owner = std::move(fresh);
}

}  // namespace

std::string SettingsListImage(SettingsFile kind) {
    switch (kind) {
        case SettingsFile::UserMeasureTypes:
            return ListImage(kind, UserMeasureTypeList.get());
        case SettingsFile::UserColumns:
            return ListImage(kind, UserColumnList.get());
        case SettingsFile::SheetRows:
            return ListImage(kind, SheetRowList.get());
        case SettingsFile::LuaMeasureDefs:
            return ListImage(kind, LuaMeasureDefList.get());
        case SettingsFile::ColumnPresets:
            return ListImage(kind, ColumnPresetList.get());
        case SettingsFile::LabelDefaults:
            return ListImage(kind, LabelDefaultsList.get());
    }
    return {};
}

void ReplaceSettingsListFromImage(SettingsFile kind, const std::string& bytes) {
    switch (kind) {
        case SettingsFile::UserMeasureTypes:
            ReplaceFromImage(UserMeasureTypeList, bytes, ReadUserMeasureTypes);
            SaveUserMeasureTypeFile();
            break;
        case SettingsFile::UserColumns:
            ReplaceFromImage(UserColumnList, bytes, ReadUserColumns);
            SaveUserColumnFile();
            break;
        case SettingsFile::SheetRows:
            ReplaceFromImage(SheetRowList, bytes, ReadSheetRows);
            SaveSheetRowFile();
            break;
        case SettingsFile::LuaMeasureDefs:
            ReplaceFromImage(LuaMeasureDefList, bytes, ReadLuaMeasureDefs);
            SaveLuaMeasureFile();
            break;
        case SettingsFile::ColumnPresets:
            ReplaceFromImage(ColumnPresetList, bytes, ReadColumnPresets);
            SaveColumnPresetFile();
            break;
        case SettingsFile::LabelDefaults:
            ReplaceFromImage(LabelDefaultsList, bytes, ReadLabelDefaults);
            SaveLabelDefaultsFile();
            break;
    }
}

void PruneLuaLabelItems() {
    auto vanished = [](const LabelItem& item) {
        if (item.guid == "name") return false;
        if (!LuaMeasureDefList) return true;
        return std::none_of(LuaMeasureDefList->begin(), LuaMeasureDefList->end(),
                            [&item](const LuaMeasureDef& d) { return d.guid == item.guid; });
    };
    size_t removed = 0;
    if (LabelDefaultsList)
        for (TypeLabelDefaults& entry : *LabelDefaultsList)
            removed += std::erase_if(entry.label, vanished);
    if (removed) SaveLabelDefaultsFile();
    removed = 0;
    if (UserMeasureTypeList)
        for (UserMeasureType& type : *UserMeasureTypeList)
            removed += std::erase_if(type.label, vanished);
    if (removed) SaveUserMeasureTypeFile();
}

void ReadLabelDefaults(std::list<TypeLabelDefaults>& target, const std::string& bytes) {
    ReadDocument(target, SettingsFile::LabelDefaults, bytes, LabelDefaultsFromJson);
}

void ReadUserMeasureTypes(std::list<UserMeasureType>& target, const std::string& bytes) {
    ReadDocument(target, SettingsFile::UserMeasureTypes, bytes, UserMeasureTypeFromJson);
    target.remove_if(
        [](const UserMeasureType& t) { return t.name.empty() || t.parts.empty() || t.guid.empty(); });
}

void ReadUserColumns(std::list<UserColumnDef>& target, const std::string& bytes) {
    ReadDocument(target, SettingsFile::UserColumns, bytes, UserColumnFromJson);
    target.remove_if([](const UserColumnDef& c) { return c.name.empty() || c.guid.empty(); });
}

void ReadSheetRows(std::list<SheetRowDef>& target, const std::string& bytes) {
    ReadDocument(target, SettingsFile::SheetRows, bytes, SheetRowFromJson);
    target.remove_if([](const SheetRowDef& r) { return r.name.empty() || r.guid.empty(); });
}

void ReadLuaMeasureDefs(std::list<LuaMeasureDef>& target, const std::string& bytes) {
    const LuaReferenceLists lists{UserColumnList.get(), UserMeasureTypeList.get(), SheetRowList.get()};
    ReadDocument(target, SettingsFile::LuaMeasureDefs, bytes,
                 [&lists](const json& object) { return LuaMeasureDefFromJson(object, lists); });
    target.remove_if(InvalidLuaDef);
}

void ReadColumnPresets(std::vector<ColumnPreset>& target, const std::string& bytes) {
    ReadDocument(target, SettingsFile::ColumnPresets, bytes, ColumnPresetFromJson);
    for (ColumnPreset& preset : target)
        std::erase_if(preset.columns, InvalidPresetColumn);
    std::erase_if(target, [](const ColumnPreset& p) { return p.name.empty() || p.columns.empty(); });
}

std::string ColumnPresetFileText(const std::vector<ColumnPreset>& presets) {
    json array = json::array();
    try {
        for (const ColumnPreset& preset : presets)
            array.push_back(ToJson(preset));
    } catch (const std::exception&) {
        return {};
    }
    return MagicJsonText(SettingsFile::ColumnPresets, array).value_or(std::string());
}

void LoadLabelDefaultsFile() {
    LoadList(SettingsFile::LabelDefaults, LabelDefaultsList, ReadLabelDefaults);
}

void LoadUserMeasureTypeFile() {
    LoadList(SettingsFile::UserMeasureTypes, UserMeasureTypeList, ReadUserMeasureTypes);
}

void LoadUserColumnFile() {
    LoadList(SettingsFile::UserColumns, UserColumnList, ReadUserColumns);
}

void LoadSheetRowFile() {
    LoadList(SettingsFile::SheetRows, SheetRowList, ReadSheetRows);
    RebuildStatisticRows();
}

void LoadLuaMeasureFile() {
    LoadList(SettingsFile::LuaMeasureDefs, LuaMeasureDefList, ReadLuaMeasureDefs);
}

void LoadColumnPresetFile() {
    LoadList(SettingsFile::ColumnPresets, ColumnPresetList, ReadColumnPresets);
}

void SaveLabelDefaultsFile() {
    const bool anyLabel =
        LabelDefaultsList && std::any_of(LabelDefaultsList->begin(), LabelDefaultsList->end(),
                                         [](const TypeLabelDefaults& d) { return !d.label.empty(); });
    SaveList(SettingsFile::LabelDefaults, LabelDefaultsList.get(), !anyLabel);
}

void SaveUserMeasureTypeFile() {
    SaveList(SettingsFile::UserMeasureTypes, UserMeasureTypeList.get(),
             !UserMeasureTypeList || UserMeasureTypeList->empty());
}

void SaveUserColumnFile() {
    SaveList(SettingsFile::UserColumns, UserColumnList.get(), !UserColumnList || UserColumnList->empty());
}

void SaveSheetRowFile() {
    std::list<SheetRowDef> userRows;
    if (SheetRowList)
        std::copy_if(SheetRowList->begin(), SheetRowList->end(), std::back_inserter(userRows),
                     [](const SheetRowDef& r) { return !IsStatisticRowId(r.guid); });
    SaveList(SettingsFile::SheetRows, &userRows, userRows.empty());
}

void SaveLuaMeasureFile() {
    SaveList(SettingsFile::LuaMeasureDefs, LuaMeasureDefList.get(),
             !LuaMeasureDefList || LuaMeasureDefList->empty());
}

void SaveColumnPresetFile() {
    SaveList(SettingsFile::ColumnPresets, ColumnPresetList.get(),
             !ColumnPresetList || ColumnPresetList->empty());
}

const std::vector<StatisticRow>& StatisticRows() {
    static const std::vector<StatisticRow> rows = {
        {"d03e285c-b110-44b0-b434-d05b24832546", "ids_count"},
        {"90b9e544-33fa-4be6-9a79-63098687fa88", "ids_mean"},
        {"cdf723dc-2708-47a8-8984-bbbefc1d9f22", "ids_max"},
        {"7b6ece56-a36c-405a-8187-4b28217d3969", "ids_min"},
        {"33b6c512-a57c-4175-832f-992eb2e25234", "ids_starddev"},
        {"d310811c-a204-46aa-bfa1-ad206415bd74", "ids_samstarddev"},
    };
    return rows;
}

bool IsStatisticRowId(const std::string& guid) {
    const auto& rows = StatisticRows();
    return std::any_of(rows.begin(), rows.end(),
                       [&guid](const StatisticRow& row) { return guid == row.guid; });
}

void SetSettingsLocaliser(Localise localise) {
    Localiser() = std::move(localise);
}

std::u16string LocalisedText(const char* key) {
    if (Localiser()) return Localiser()(key);
    return std::u16string(key, key + std::char_traits<char>::length(key));
}

void InsertStatisticRows(std::list<SheetRowDef>& rows) {
    const StatisticSwitches& s = statisticSwitches;
    const bool on[] = {s.count, s.mean, s.max, s.min, s.population, s.sample};
    const auto& stats = StatisticRows();
    for (size_t i = stats.size(); i-- > 0;)
        if (on[i]) rows.push_front({stats[i].guid, LocalisedText(stats[i].nameKey)});
}

void RebuildStatisticRows() {
    if (SheetRowList) {
        SheetRowList->remove_if([](const SheetRowDef& r) { return IsStatisticRowId(r.guid); });
        if (SheetRowList->empty()) SheetRowList.reset();
    }
    const StatisticSwitches& s = statisticSwitches;
    if (!(s.count || s.mean || s.max || s.min || s.population || s.sample)) return;
    if (!SheetRowList) SheetRowList = std::make_unique<std::list<SheetRowDef>>();
    InsertStatisticRows(*SheetRowList);
}
