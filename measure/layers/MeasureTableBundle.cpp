// MeasureTableBundle.cpp - export and import of the ".jmt" measure table bundle.
#include "measure/layers/MeasureTableBundle.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "measure/layers/MeasureDefaultsStore.h"
#include "measure/settings/MagicJsonFile.h"
#include "measure/settings/SettingsLists.h"
#include "platform/registry/ReplaceFile.h"

namespace {

// {1690A580-B62D-43CC-9A64-6F2B5330F766} in its stored byte order.
constexpr unsigned char kBundleSignature[16] = {0x80, 0xA5, 0x90, 0x16, 0x2D, 0xB6, 0xCC, 0x43,
                                                0x9A, 0x64, 0x6F, 0x2B, 0x53, 0x30, 0xF7, 0x66};
// Far above any real set-up; a larger file is refused before it is read.
constexpr std::streamoff kBundleMaxBytes = 64 << 20;

// One row ties a JSON member name to a settings list. Export, validation and replacement all walk
// the same table, so a row added here also becomes a member that every imported bundle must have.
struct BundleList {
    const char* key;
    SettingsFile kind;
};

// The order in which an import replaces the lists: the Lua definitions resolve their references
// against the three lists replaced before them.
constexpr BundleList kBundleLists[] = {
    {"rowtype", SettingsFile::SheetRows},       {"meatype", SettingsFile::UserMeasureTypes},
    {"coltype", SettingsFile::UserColumns},     {"luaobj", SettingsFile::LuaMeasureDefs},
    {"colpreset", SettingsFile::ColumnPresets},
};

// Reading through unsigned char keeps bytes from 0x80 up positive: 0xA5 is written as 165, not as
// a negative number.
nlohmann::json BytesToJson(const std::string& bytes) {
    nlohmann::json array = nlohmann::json::array();
    for (unsigned char c : bytes)
        array.push_back(unsigned(c));
    return array;
}

// A number or boolean of a byte array: truncated toward zero, then cut to its low eight bits.
std::optional<std::string> JsonToBytes(const nlohmann::json& array) {
    if (!array.is_array()) return std::nullopt;
    std::string bytes;
    bytes.reserve(array.size());
    for (const nlohmann::json& v : array) {
        if (v.is_boolean()) {
            bytes += char(v.get<bool>() ? 1 : 0);
        } else if (v.is_number_integer()) {
            // The mask lets out-of-range integers through instead of refusing them: 300 becomes 44
            // and -1 becomes 255.
            bytes += char(uint8_t(v.get<int64_t>() & 0xff));
        } else if (v.is_number_unsigned()) {
            bytes += char(uint8_t(v.get<uint64_t>() & 0xff));
        } else if (v.is_number_float()) {
            const double d = std::trunc(v.get<double>());
            // Converting a double outside the int64_t range is undefined, so NaN, infinities and
            // magnitudes above 9.0e18 (just under 2^63) are refused before the cast.
            if (!std::isfinite(d) || std::fabs(d) > 9.0e18) return std::nullopt;
            bytes += char(uint8_t(int64_t(d) & 0xff));
        } else {
            return std::nullopt;
        }
    }
    return bytes;
}

// Unlike JsonToBytes, this refuses booleans and keeps more than eight bits. The library counts
// unsigned numbers as integers too, hence the inner test, which cuts those to 32 bits; fractions
// are truncated, so 2.9 gives 2.
std::optional<std::vector<int64_t>> JsonToNumbers(const nlohmann::json& array) {
    if (!array.is_array()) return std::nullopt;
    std::vector<int64_t> numbers;
    for (const nlohmann::json& v : array) {
        if (v.is_number_integer() || v.is_number_unsigned())
            numbers.push_back(v.is_number_unsigned() ? int64_t(v.get<uint64_t>() & 0xffffffffu)
                                                     : v.get<int64_t>());
        else if (v.is_number_float() && std::isfinite(v.get<double>()) && std::fabs(v.get<double>()) < 9.0e18)
            numbers.push_back(int64_t(std::trunc(v.get<double>())));
        else
            return std::nullopt;
    }
    return numbers;
}

std::optional<std::string> ReadBundleFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    const std::streamoff size = in.tellg();
    // The stream was opened at its end, so tellg gives the size. 17 is the 16 signature bytes plus
    // at least one byte of JSON; a failed tellg gives -1 and is refused here as well.
    if (size < 17 || size > kBundleMaxBytes) return std::nullopt;
    std::string bytes(size_t(size), '\0');
    in.seekg(0);
    if (!in.read(bytes.data(), size)) return std::nullopt;
    return bytes;
}

// Positions of a kept table that name user columns of a replaced list move out, so nothing names a
// column that is gone.
void DropVanishedUserColumns(ColumnTable& table) {
    // Walking down from the end means that whatever slides into position k has already been
    // checked, so two vanished columns side by side are both removed. Position 0 is not examined.
    for (int k = kSheetColumnCount - 1; k >= 1; --k) {
        const ColumnKey& key = table.key[size_t(k)];
        if (!key.IsUser()) continue;
        bool exists = false;
        // With no user column list at all, every user column counts as vanished.
        if (UserColumnList)
            for (const UserColumnDef& column : *UserColumnList)
                exists = exists || column.guid == key.userColumn;
        if (exists) continue;
        // The four arrays describe one column per index and have to shift together.
        for (int j = k; j + 1 < kSheetColumnCount; ++j) {
            table.width[size_t(j)] = table.width[size_t(j) + 1];
            table.visible[size_t(j)] = table.visible[size_t(j) + 1];
            table.caption[size_t(j)] = table.caption[size_t(j) + 1];
            table.key[size_t(j)] = table.key[size_t(j) + 1];
        }
        // After the shift the last position still holds a copy of its neighbour, so it is reset;
        // when k is itself the last position, this reset is the whole removal.
        const size_t last = kSheetColumnCount - 1;
        table.width[last] = table.visible[last] = 0;
        table.caption[last].clear();
        table.key[last] = ColumnKey{};
    }
}

}  // namespace

bool ExportMeasureTable(const ColumnTable& table, const std::string& path) {
    nlohmann::json bundle = nlohmann::json::object();
    for (const BundleList& list : kBundleLists)
        bundle[list.key] = BytesToJson(SettingsListImage(list.kind));
    nlohmann::json width = nlohmann::json::array(), visible = nlohmann::json::array(),
                   order = nlohmann::json::array();
    for (int k = 0; k < kSheetColumnCount; ++k) {
        width.push_back(uint32_t(table.width[size_t(k)]));
        visible.push_back(table.visible[size_t(k)]);
        order.push_back(ColumnOrderEntry(table, k));
    }
    bundle["width"] = width;
    bundle["visible"] = visible;
    bundle["order"] = order;
    std::string bytes(reinterpret_cast<const char*>(kBundleSignature), sizeof kBundleSignature);
    try {
        // Indent -1 gives compact text. The strict handler throws on invalid UTF-8, and that ends
        // the export before the target file is touched.
        bytes += bundle.dump(-1, ' ', false, nlohmann::json::error_handler_t::strict);
    } catch (const std::exception&) {
        return false;
    }
    return ReplaceFileBytes(path, bytes);
}

// Works in two phases: the file is read, parsed and decoded completely first, and only then are
// settings replaced. Any result other than kDone therefore leaves the lists and the column table
// as they were.
MeasureTableImport ImportMeasureTable(const std::string& path) {
    const auto bytes = ReadBundleFile(path);
    if (!bytes) return MeasureTableImport::kUnreadable;
    if (std::memcmp(bytes->data(), kBundleSignature, sizeof kBundleSignature) != 0)
        return MeasureTableImport::kNotABundle;
    std::string text = bytes->substr(sizeof kBundleSignature);
    // Text after the first zero byte is ignored, so a bundle with a terminated or zero-padded JSON
    // text still parses.
    if (const size_t zero = text.find('\0'); zero != std::string::npos) text.resize(zero);
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(text, nullptr, true, false);
    } catch (const std::exception&) {
        return MeasureTableImport::kNotABundle;
    }
    if (!document.is_object()) return MeasureTableImport::kNotABundle;
    std::string images[std::size(kBundleLists)];
    for (size_t i = 0; i < std::size(kBundleLists); ++i) {
        const auto found = document.find(kBundleLists[i].key);
        const auto image = found == document.end() ? std::nullopt : JsonToBytes(*found);
        if (!image) return MeasureTableImport::kNotABundle;
        images[i] = *image;
    }
    std::optional<std::vector<int64_t>> columns[3];
    const char* columnKeys[3] = {"width", "visible", "order"};
    for (size_t i = 0; i < 3; ++i) {
        const auto found = document.find(columnKeys[i]);
        if (found != document.end()) columns[i] = JsonToNumbers(*found);
        // A missing key, a malformed array and a wrong length all end here; the exact length is
        // what lets the loop below index without checks.
        if (!columns[i] || columns[i]->size() != size_t(kSheetColumnCount))
            return MeasureTableImport::kNotABundle;
    }

    // From here on there is no early return.
    for (size_t i = 0; i < std::size(kBundleLists); ++i)
        ReplaceSettingsListFromImage(kBundleLists[i].kind, images[i]);

    ColumnLayoutBlock width{}, visible{}, order{};
    for (int k = 0; k < kSheetColumnCount; ++k) {
        // Going through uint32_t keeps the low 32 bits: 4294967295 becomes -1, and an order entry
        // with bit 31 set, such as 2147483650, turns negative with its bits unchanged.
        width[size_t(k)] = int32_t(uint32_t((*columns[0])[size_t(k)]));
        visible[size_t(k)] = int32_t(uint32_t((*columns[1])[size_t(k)]));
        order[size_t(k)] = int32_t(uint32_t((*columns[2])[size_t(k)]));
        // A zero entry among the built-in quantities is given the quantity id equal to its
        // position, so a 0 at position 3 becomes 3. Position 0 and positions from kQuantityCount
        // up keep their zero.
        if (k >= 1 && k < kQuantityCount && order[size_t(k)] == 0) order[size_t(k)] = k;
    }
    // ApplyColumnLayout may leave its table half changed on failure, so it works on a local one
    // that replaces the application's table only on success.
    ColumnTable table;
    if (ApplyColumnLayout(table, order, width, visible)) {
        GetColumnTable() = std::move(table);
        // Clears the flags left from before, so that ResolveColumnCaptions sets them from the new
        // layout alone.
        if (UserColumnList)
            for (UserColumnDef& column : *UserColumnList)
                column.shown = false;
    } else {
        // The lists are already replaced although the layout was refused, so the kept table may
        // name user columns that went with the old list. The import still counts as done.
        DropVanishedUserColumns(GetColumnTable());
    }
    // Needed on both paths, since a new layout brings no captions of its own and a kept one may
    // now face changed user columns.
    ResolveColumnCaptions();
    return MeasureTableImport::kDone;
}
