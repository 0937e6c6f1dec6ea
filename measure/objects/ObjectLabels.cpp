// ObjectLabels.cpp - label quantities per kind, label placement and the text of an object's label.
#include "measure/objects/ObjectLabels.h"

#include <algorithm>
#include <map>

#include "measure/objects/MeasureSettings.h"
#include "measure/objects/Mobj.h"
#include "platform/lingo/Lingo.h"

namespace {

// Indexed by quantity number, which is also the bit number in a label mix, so the order must not
// change: entry 11 belongs to kLabelName and entry 9 gives "ids_sheet4".
constexpr const char* kCaptionKeys[24] = {
    "ids_none",        "ids_coordinates", "ids_sheet5",           "ids_perimeter",
    "ids_sheet9",      "ids_labelaxis",   "ids_radius",           "ids_sheet3",
    "ids_angle",       "ids_sheet4",      "ids_labelwidthheight", "ids_name",
    "ids_ecce",        "ids_seglength",   "ids_ttllength",        "ids_avglength",
    "ids_pdegree",     "ids_hollowness",  "ids_fratio",           "ids_meanintensity",
    "ids_segdistance", "ids_ttldistance", "ids_avgdistance",      "ids_ncr"};

// The line break goes before a line, never after the last one, and the first line gets none.
void AppendLine(std::string& text, const std::string& line) {
    if (!text.empty()) text += '\n';
    text += line;
}

}  // namespace

// A number outside 0 to 23 gives an empty string, so the result is never null.
const char* LabelCaptionKey(int quantity) {
    return quantity >= 0 && quantity < 24 ? kCaptionKeys[quantity] : "";
}

// The lists are static, so the returned reference stays valid; a kind without a row, such as 4 or
// 7, gets the shared empty list.
const std::vector<int>& GetLabelQuantities(int kind) {
    static const std::map<int, std::vector<int>> kLists = {
        {0, {11, 1}},
        {1, {11, 8}},
        {2, {11, 2}},
        {3, {11, 9, 3, 10, 19}},
        {5, {11, 9, 3, 5, 12, 19}},
        {6, {11, 9, 3, 19}},
        {8, {11, 4}},
        {9, {11, 2}},
        {10, {11, 9, 3, 7, 6, 19}},
        {11, {11, 2, 7, 6, 8}},
        {12, {11, 9, 3, 7, 6, 19}},
        {13, {11, 4, 19}},
        {14, {11, 4}},
        {16, {11, 2}},
        {17, {11, 14, 13, 15}},
        {18, {11}},
        {19, {11, 14, 13, 15}},
        {20, {11, 16}},
        {21, {11, 17}},
        {22, {11, 17}},
        {23, {11, 18}},
        {25, {11, 21, 22, 20}},
        {26, {11, 9, 3, 19}},
        {27, {11, 4}},
        {28, {11, 2, 21, 22, 20}},
        {29, {11, 23}},
        {30, {11, 23}},
    };
    static const std::vector<int> kNone;
    auto it = kLists.find(kind);
    return it == kLists.end() ? kNone : it->second;
}

// For kind 0 the allowed bits are 11 and 1, so a mix with bits 1, 2 and 11 keeps 1 and 11. A mix
// of disallowed bits alone ends up as 0.
void MaskLabelMix(uint64_t& mix, int kind) {
    if (mix == 0) return;
    uint64_t allowed = 0;
    for (int q : GetLabelQuantities(kind))
        allowed |= uint64_t(1) << q;
    mix &= allowed;
}

// Each user item counts as one line even if it has no value later. Bits 9 and 3 give two lines and
// so captions; bits 11 and 9 give one line and none, because the name is not a value line.
bool ShowsCaptions(uint64_t mix, const std::vector<std::string>& items) {
    int lines = int(items.size());
    for (int bit = 1; bit <= 23; ++bit) {
        if (bit == kLabelName || !(mix & (uint64_t(1) << bit))) continue;
        // Quantity 10 brings captions by itself, while 13 and 20 below never add to the count.
        if (bit == 10) return true;
        if (bit == 13 || bit == 20) continue;
        ++lines;
    }
    return lines >= 2;
}

// With top 100 and bottom 120, kLabelAbove gives 80 to 100 and kLabelCentred 90 to 110. Left and
// right stay as they are.
int PlaceLabelRect(IRect& rect, int mode) {
    int height = rect.bottom - rect.top;
    if (mode == kLabelAbove) {
        rect.top -= height;
        rect.bottom -= height;
        return 8;
    }
    if (mode == kLabelCentred) {
        rect.top -= height / 2;
        rect.bottom -= height / 2;
        return 4;
    }
    return 0;
}

bool ContainsString(const std::string& text, const std::vector<std::string>& list) {
    return std::find(list.begin(), list.end(), text) != list.end();
}

bool FindNamedFlag(const std::string& name, const std::vector<std::pair<std::string, bool>>& list) {
    for (const auto& [entry, flag] : list)
        if (entry == name) return flag;
    return false;
}

void AppendColumnLine(std::string& text, const std::string& value, const std::string& caption,
                      bool withCaptions) {
    AppendLine(text, withCaptions ? caption + ": " + value : value);
}

// A null captionKey leaves the value bare whatever the mix.
void Mobj::AppendLabelLine(std::string& text, const std::string& value, const char* captionKey) const {
    if (captionKey && ShowsCaptions(labelMix, labelItems))
        AppendLine(text, lingo_string_utf8(captionKey) + ": " + value);
    else
        AppendLine(text, value);
}

// Lines follow the order of the user columns in the settings, not that of labelItems. The result
// tells whether text holds anything, including what it held on entry.
bool Mobj::AppendLabelValues(std::string& text) {
    const MeasureSettings& settings = GetMeasureSettings();
    bool captions = ShowsCaptions(labelMix, labelItems);
    for (const UserColumn& column : settings.userColumns) {
        if (column.measureType != GetMeasureType() || column.valueId.empty() ||
            !ContainsString(column.key, labelItems))
            continue;
        auto value = luaValues.find(column.valueId);
        // The layer evaluates a column only when its value is not stored yet, and the lookup is
        // repeated because the old iterator still means "not found". A column that stays without a
        // value is left out.
        if (value == luaValues.end() && layer) {
            layer->EvaluateLuaColumn(*this);
            value = luaValues.find(column.valueId);
        }
        if (value == luaValues.end()) continue;
        // The unit goes onto a copy; added to the stored text it would pile up each time the label
        // is formatted.
        std::string shown = value->second.text;
        if (column.resultKind >= 1 && column.resultKind <= 4) AppendUnit(shown, UnitKind(column.resultKind));
        AppendColumnLine(text, shown, column.caption, captions);
    }
    return !text.empty();
}

bool Mobj::ShowsOwnLabel() const {
    if (GetKind() == 7) return false;
    if (GetMeasureSettings().hideMoving && IsBeingEdited()) return false;
    if (layer && layer->HidesMemberLabel(*this)) return false;
    uint64_t nameBit = uint64_t(1) << kLabelName;
    // A name is enough to show the label of an unfinished object; the values tested below need a
    // complete one.
    if ((labelMix & nameBit) && (!name.empty() || GetMeasureSettings().autoName)) return true;
    return ((labelMix & ~nameBit) != 0 || !labelItems.empty()) && IsComplete();
}

bool Mobj::IsBeingEdited() const {
    return layer && layer->IsBeingEdited(*this);
}

void Mobj::AppendUnit(std::string& text, UnitKind kind) const {
    if (layer) layer->AppendUnitSuffix(text, kind);
}

bool Mobj::FormatLabelText(std::string& out) {
    out.clear();
    if (!ShowsOwnLabel()) return false;
    std::string name;
    if ((labelMix & (uint64_t(1) << kLabelName)) && FormatName(name)) out = name;
    std::string values;
    bool wantsValues = (labelMix & ~(uint64_t(1) << kLabelName)) != 0 || !labelItems.empty();
    if (wantsValues && IsComplete() && AppendLabelValues(values)) {
        // Values are built apart from the name, so a separator appears only when both exist:
        // "A=12.50" without captions, otherwise the values start on a new line.
        if (!out.empty()) out += ShowsCaptions(labelMix, labelItems) ? "\n" : "=";
        out += values;
    }
    return !out.empty();
}
