// MeasureDefaultsStore.cpp - loading and saving the measurement defaults of the "layerdll" key.
#include "measure/layers/MeasureDefaultsStore.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>

#include "measure/layers/LengthUnitFile.h"
#include "measure/layers/LengthUnits.h"
#include "measure/layers/sheet/SheetRows.h"
#include "measure/objects/DisplayScale.h"
#include "measure/objects/Geometry.h"
#include "measure/objects/LabelFont.h"
#include "measure/objects/MeasureSettings.h"
#include "measure/objects/MobjStyleDefaults.h"
#include "measure/objects/ObjectLabels.h"
#include "measure/objects/shapes/Scalebar.h"
#include "measure/objects/shapes/Text.h"
#include "measure/settings/LabelListSync.h"
#include "measure/settings/SettingsLists.h"
#include "platform/lingo/Lingo.h"
#include "platform/lingo/Utf.h"
#include "platform/registry/RegKey.h"

namespace {

// Owns the one open key that the readers and writers below share through LayerdllKey. While it is
// empty, the readers find no stored value and the writers do nothing, so the rest of the code
// works on built-in defaults.
std::unique_ptr<registry::RegKey>& LayerdllKeyHolder() {
    static std::unique_ptr<registry::RegKey> key;
    return key;
}

// Which values besides the label mix a style prefix stores.
enum MdsValue : uint32_t {
    kMdsPen = 1u << 0,  // colour, style, width
    kMdsPenColourOnly = 1u << 1,
    kMdsPenWidthColour = 1u << 2,
    kMdsAuxPen = 1u << 3,
    kMdsFill = 1u << 4,
    kMdsCross = 1u << 5,
    kMdsLabelPos = 1u << 6,
    kMdsMarker = 1u << 7,
    kMdsArrowByte2 = 1u << 8,    // "arrow", low byte, above 2 gives 2
    kMdsArrowClamp2 = 1u << 9,   // "arrow", 0..2
    kMdsArrowClamp1 = 1u << 10,  // "arrow", 0..1
    kMdsLineArrows = 1u << 11,   // "arrow1", "arrow2", 0..5
    kMdsMidpoint = 1u << 12,     // "midpoint" and "auxiliary"
    kMdsDiameter = 1u << 13,
    kMdsConnection = 1u << 14,
    kMdsRandomConnection = 1u << 15,
    kMdsCumulative = 1u << 16,
    kMdsLength = 1u << 17,  // "POINT_len"
    kMdsNoLabelMix = 1u << 18,
};

// Indexed by StylePrefix, so the rows must stay in the enum's order. LoadStyleDefaults and
// SaveStyleDefaults both follow these bits, which keeps what is read and what is written in step;
// a new value needs a bit here and a branch in both.
constexpr uint32_t kMdsValues[int(StylePrefix::Count)] = {
    kMdsPenColourOnly | kMdsLength,                              // POINT
    kMdsPen | kMdsMarker,                                        // ANGLE
    kMdsPen | kMdsArrowByte2 | kMdsMarker,                       // ANGLE4P
    kMdsPen,                                                     // ARC
    kMdsPen | kMdsFill,                                          // ANNULUS
    kMdsPen | kMdsFill,                                          // TWOCIRCLE
    kMdsPen,                                                     // PROFILEDEGREE
    kMdsPen,                                                     // FLATNESSRATIO
    kMdsPen,                                                     // CIRCLEHOLLOWNESS
    kMdsPen,                                                     // POLYHOLLOWNESS
    kMdsPen,                                                     // NCR
    kMdsPen | kMdsAuxPen,                                        // PARALLEL
    kMdsPen | kMdsAuxPen,                                        // PARALLEL4
    kMdsPen,                                                     // PARALLEL3
    kMdsPen | kMdsAuxPen | kMdsCumulative,                       // PARALLELANY
    kMdsPen | kMdsAuxPen,                                        // VERTICAL
    kMdsPen | kMdsAuxPen,                                        // VERTICALANY
    kMdsPen | kMdsFill | kMdsCross,                              // RECTANGLE
    kMdsPen | kMdsFill | kMdsCross,                              // ELLIPSE
    kMdsPen | kMdsFill | kMdsDiameter | kMdsLabelPos,            // CIRCLE
    kMdsPen | kMdsLineArrows | kMdsLabelPos | kMdsMidpoint,      // LINE
    kMdsPen | kMdsArrowClamp2,                                   // LINE3P
    kMdsPenWidthColour | kMdsArrowClamp1 | kMdsNoLabelMix,       // ARROW
    kMdsPen | kMdsFill | kMdsConnection | kMdsRandomConnection,  // POLY
    kMdsPen,                                                     // POLY2
    kMdsPen | kMdsConnection,                                    // CURVE1
    kMdsPen | kMdsLabelPos | kMdsConnection,                     // CURVE2
    kMdsPen | kMdsLabelPos,                                      // LINEMULTI
};

// Joins prefix and suffix with an underscore, as in "POINT_len". These are the stored value names,
// so changing a suffix loses the settings users already have.
std::string MdsName(StylePrefix prefix, const char* suffix) {
    return std::string(StylePrefixName(prefix)) + "_" + suffix;
}

// A missing key and a missing value both give nullopt, so callers need a single fallback for the
// two.
std::optional<uint32_t> MdsDword(const std::string& name) {
    registry::RegKey* key = LayerdllKey();
    return key ? key->QueryDword(name) : std::nullopt;
}

// Leaves the flag untouched when nothing is stored; the current value, normally the built-in one,
// is the default. The colour and pen style readers work the same way.
void MdsReadFlag(const std::string& name, bool& flag) {
    if (const auto v = MdsDword(name)) flag = *v != 0;
}

void MdsReadColour(const std::string& name, ColorRef& colour) {
    if (const auto v = MdsDword(name)) colour = *v;
}

// A stored style above 4 is ignored and the current one stays.
void MdsReadPenStyle(const std::string& name, uint32_t& style) {
    if (const auto v = MdsDword(name); v && *v <= 4) style = *v;
}

// Unlike the readers above, this one does not keep the current width: a missing value or one above
// 8 sets 0.
void MdsReadPenWidth(const std::string& name, int32_t& width) {
    const auto v = MdsDword(name);
    width = v && *v <= 8 ? int32_t(*v) : 0;
}

// Limits the current value too when nothing is stored, so the result is in range either way. The
// stored number is taken as signed: 0xFFFFFFFF is -1 and gives `low`.
int32_t MdsClampedInt(const std::string& name, int32_t current, int32_t low, int32_t high) {
    const auto v = MdsDword(name);
    return std::clamp(v ? int32_t(*v) : current, low, high);
}

// Takes the stored mix, or keeps the current one, then adjusts it to the prefix. For Curve2 and
// LineMulti a mix of exactly 0x2 becomes 0x4000, and for ParallelAny and VerticalAny exactly 0x4
// becomes 0x200000; any other mix goes through MaskLabelMix for the prefix's kind. The test is on
// the whole mix, so 0x6 is not replaced.
void MdsReadLabelMix(StylePrefix prefix, uint64_t& mix) {
    registry::RegKey* key = LayerdllKey();
    if (const auto v = key ? key->QueryQword(MdsName(prefix, "labelMix")) : std::nullopt) mix = *v;
    const bool totalLength = prefix == StylePrefix::Curve2 || prefix == StylePrefix::LineMulti;
    const bool totalDistance = prefix == StylePrefix::ParallelAny || prefix == StylePrefix::VerticalAny;
    if (totalLength && mix == 0x2)
        mix = 0x4000;
    else if (totalDistance && mix == 0x4)
        mix = 0x200000;
    else
        MaskLabelMix(mix, StylePrefixKind(prefix));
}

// Reads one pen under names such as prefix + "_logpen.lopnColor"; `pen` tells the main pen from
// the auxiliary one. The temporary strings behind c_str() live until the end of each statement,
// long enough for MdsName to copy them.
void MdsReadPen(StylePrefix prefix, const char* pen, LogPen& logpen, bool withStyle) {
    const std::string base = std::string(pen) + ".";
    MdsReadColour(MdsName(prefix, (base + "lopnColor").c_str()), logpen.colour);
    if (withStyle) MdsReadPenStyle(MdsName(prefix, (base + "lopnStyle").c_str()), logpen.style);
    MdsReadPenWidth(MdsName(prefix, (base + "lopnWidth.x").c_str()), logpen.widthX);
    // Only the x width is stored, so the other half is reset here.
    logpen.widthY = 0;
}

// Overwrites the style's defaults in place with what is stored, for the values its kMdsValues bits
// name. The built-in defaults have to be set beforehand, because most readers leave a field alone
// when its value is missing.
void LoadStyleDefaults(StylePrefix prefix) {
    MobjStyleDefaults& d = GetStyleDefaults(prefix);
    const uint32_t values = kMdsValues[int(prefix)];
    if (values & kMdsPenColourOnly) MdsReadColour(MdsName(prefix, "logpen.lopnColor"), d.logpen.colour);
    // The last argument is true only for kMdsPen, so a kMdsPenWidthColour style such as ARROW gets
    // no pen style from the key.
    if (values & (kMdsPen | kMdsPenWidthColour)) MdsReadPen(prefix, "logpen", d.logpen, values & kMdsPen);
    if (values & kMdsAuxPen) {
        MdsReadFlag(MdsName(prefix, "blogpenx"), d.auxiliaryPenOn);
        MdsReadPen(prefix, "logpenx", d.auxiliaryPen, true);
    }
    if (!(values & kMdsNoLabelMix)) MdsReadLabelMix(prefix, d.labelMix);
    if (values & kMdsFill) {
        MdsReadFlag(MdsName(prefix, "bBrush"), d.bBrush);
        MdsReadColour(MdsName(prefix, "logbrush.lbColor"), d.logbrush.colour);
        // Style and hatch are not stored, so a loaded brush gets 0 for both.
        d.logbrush.style = 0;
        d.logbrush.hatch = 0;
    }
    // A missing length gives 8 whatever the current one is, and a stored length is taken without a
    // range check.
    if (values & kMdsLength) d.markerLength = int32_t(MdsDword(MdsName(prefix, "len")).value_or(8));
    if (values & kMdsMarker) MdsReadFlag(MdsName(prefix, "Marker"), d.marker);
    if (values & kMdsArrowByte2) {
        const auto v = MdsDword(MdsName(prefix, "arrow"));
        // Only the low byte counts and a missing value gives 0: stored 0x105 is cut to 5 and then
        // limited to 2, while 0x101 gives 1.
        d.arrow1 = std::min<int32_t>(v ? int32_t(*v & 0xff) : 0, 2);
    }
    if (values & kMdsArrowClamp2) d.arrow1 = MdsClampedInt(MdsName(prefix, "arrow"), d.arrow1, 0, 2);
    if (values & kMdsArrowClamp1) d.arrow1 = MdsClampedInt(MdsName(prefix, "arrow"), d.arrow1, 0, 1);
    if (values & kMdsLineArrows) {
        d.arrow1 = MdsClampedInt(MdsName(prefix, "arrow1"), d.arrow1, 0, 5);
        d.arrow2 = MdsClampedInt(MdsName(prefix, "arrow2"), d.arrow2, 0, 5);
    }
    if (values & kMdsCross) MdsReadFlag(MdsName(prefix, "bCross"), d.bCross);
    if (values & kMdsDiameter) MdsReadFlag(MdsName(prefix, "bDiameter"), d.diameter);
    if (values & kMdsLabelPos) {
        // The low byte is taken first and tested afterwards, so stored 0x101 gives 1 and stored 2
        // gives 0.
        if (const auto v = MdsDword(MdsName(prefix, "labelpos"))) d.labelpos = uint8_t(*v & 0xff);
        if (d.labelpos > 1) d.labelpos = 0;
    }
    if (values & kMdsMidpoint) {
        MdsReadFlag(MdsName(prefix, "midpoint"), d.midpoint);
        MdsReadFlag(MdsName(prefix, "auxiliary"), d.auxiliary);
    }
    if (values & kMdsConnection) MdsReadFlag(MdsName(prefix, "bConnectionPoint"), d.connectionPoints);
    if (values & kMdsRandomConnection) {
        // The key holds the plain distance, 4 when missing and kept within 3 to 10, while the
        // field holds its square. A stored 5 gives 25 and a stored 20 gives 100. SaveStyleDefaults
        // takes the root again.
        const int32_t n = MdsClampedInt(MdsName(prefix, "Random_Connection"), 4, 3, 10);
        d.freehandSpacing = n * n;
    }
    if (values & kMdsCumulative) MdsReadFlag(MdsName(prefix, "cumulative"), d.cumulative);
}

// Reads the scale bar values on top of the current ones. The range rules differ from value to
// value: some fall back to a fixed number, others are moved to the nearest limit.
void LoadScalebarDefaults() {
    ScalebarDefaults& d = GetScalebarDefaults();
    const auto width = MdsDword("SCALEBAR_logpen.lopnWidth.x.Percent");
    // A width outside 25 to 400 falls back to 100 rather than to the nearest limit, so 500 gives
    // 100.
    d.widthPercent = width && *width >= 25 && *width <= 400 ? int32_t(*width) : 100;
    MdsReadColour("SCALEBAR_logpen.lopnColor", d.lineColour);
    // The font percentage is moved to the nearest limit, so 500 gives 400. The comparison is
    // unsigned, which makes a stored 0xFFFFFFFF give 400 and not 25.
    const uint32_t font = MdsDword("SCALEBAR_fontsizePercent").value_or(uint32_t(d.fontPercent));
    d.fontPercent = int32_t(std::clamp<uint32_t>(font, 25, 400));
    MdsReadColour("SCALEBAR_color", d.textColour);
    MdsReadColour("SCALEBAR_bkcolor", d.backColour);
    MdsReadFlag("SCALEBAR_bkmode", d.transparent);
    MdsReadFlag("SCALEBAR_mag", d.magnification);
    // The older value has the opposite sense and is consulted only when the newer one is absent: a
    // stored 0 gives end style 1, anything else gives 0.
    if (const auto style = MdsDword("SCALEBAR_hstyle"))
        d.endStyle = *style;
    else if (const auto older = MdsDword("SCALEBAR_nohstyle"))
        d.endStyle = *older == 0 ? 1 : 0;
    d.weight = std::min<uint32_t>(MdsDword("SCALEBAR_fnWeight").value_or(d.weight), 2);
    d.rotation = MdsClampedInt("SCALEBAR_rotate", d.rotation, 0, 3);
}

// Reads the text defaults, repairing each value that is out of range, so that the font left behind
// has a height, a weight and a face.
void LoadTextDefaults() {
    TextDefaults& d = GetTextDefaults();
    MdsReadFlag("TEXT_bPen", d.framed);
    MdsReadColour("TEXT_logpen.lopnColor", d.logpen.colour);
    MdsReadPenStyle("TEXT_logpen.lopnStyle", d.logpen.style);
    MdsReadPenWidth("TEXT_logpen.lopnWidth.x", d.logpen.widthX);
    MdsReadFlag("TEXT_bBrush", d.filled);
    MdsReadColour("TEXT_logbrush.lbColor", d.fillColour);
    const TextFont builtin = BuiltinTextFont();
    // Height 0 marks a font that was never set; the built-in one then supplies the fallback for
    // the height below.
    if (d.font.height == 0) d.font = builtin;
    // The height is signed but stored as a DWORD, so it goes through int32_t. Widening to 64 bits
    // lets the most negative value be negated without overflow.
    const int64_t height =
        int64_t(int32_t(MdsDword("TEXT_logfont.lfHeight").value_or(uint32_t(d.font.height))));
    const int64_t magnitude = height < 0 ? -height : height;
    // A size from 4 to 144 keeps its sign, so -12 and 20 stay as they are. Outside that range the
    // result is always negative: 2 gives -4 and 200 gives -144.
    d.font.height = magnitude < 4 ? -4 : magnitude > 144 ? -144 : int32_t(height);
    // Only two weights exist here: a stored 700 is kept, and anything else, including a missing
    // value, becomes 400.
    const uint32_t weight = MdsDword("TEXT_logfont.lfWeight").value_or(400);
    d.font.weight = weight == 700 ? 700 : 400;
    d.font.italic = uint8_t(MdsDword("TEXT_logfont.lfItalic").value_or(0) & 0xff);
    registry::RegKey* key = LayerdllKey();
    const auto face = key ? key->QueryString("TEXT_logfont.lfFaceName") : std::nullopt;
    // At most 31 units are accepted, which with a terminator fills the 32 of a Windows LOGFONT
    // face name. A missing, empty or longer name gives the built-in face.
    d.font.SetFace(face && !face->empty() && face->size() <= 31 ? *face : builtin.Face());
    MdsReadColour("TEXT_color", d.textColour);
    const auto format = MdsDword("TEXT_format");
    // Only 0, 1 and 2 are accepted; a missing or larger value gives 1.
    d.align = format && *format <= 2 ? *format : 1;
}

// Does nothing without an open key, so the savers that go through it need no check of their own.
void MdsWriteDword(const std::string& name, uint32_t value) {
    if (registry::RegKey* key = LayerdllKey()) key->SetDword(name, value);
}

void MdsWritePen(StylePrefix prefix, const char* pen, const LogPen& logpen, bool withStyle) {
    const std::string base = std::string(pen) + ".";
    MdsWriteDword(MdsName(prefix, (base + "lopnColor").c_str()), logpen.colour);
    if (withStyle) MdsWriteDword(MdsName(prefix, (base + "lopnStyle").c_str()), logpen.style);
    MdsWriteDword(MdsName(prefix, (base + "lopnWidth.x").c_str()), uint32_t(logpen.widthX));
}

// The counterpart of LoadStyleDefaults: the same bits choose the same value names, so what is
// written here is what the next load asks for.
void SaveStyleDefaults(StylePrefix prefix) {
    const MobjStyleDefaults& d = GetStyleDefaults(prefix);
    const uint32_t values = kMdsValues[int(prefix)];
    auto flag = [&](const char* suffix, bool on) { MdsWriteDword(MdsName(prefix, suffix), on ? 1 : 0); };
    if (values & kMdsPenColourOnly) MdsWriteDword(MdsName(prefix, "logpen.lopnColor"), d.logpen.colour);
    if (values & (kMdsPen | kMdsPenWidthColour)) MdsWritePen(prefix, "logpen", d.logpen, values & kMdsPen);
    if (values & kMdsAuxPen) {
        flag("blogpenx", d.auxiliaryPenOn);
        MdsWritePen(prefix, "logpenx", d.auxiliaryPen, true);
    }
    if (!(values & kMdsNoLabelMix))
        if (registry::RegKey* key = LayerdllKey()) key->SetQword(MdsName(prefix, "labelMix"), d.labelMix);
    if (values & kMdsFill) {
        flag("bBrush", d.bBrush);
        MdsWriteDword(MdsName(prefix, "logbrush.lbColor"), d.logbrush.colour);
    }
    if (values & kMdsLength) MdsWriteDword(MdsName(prefix, "len"), uint32_t(d.markerLength));
    if (values & kMdsMarker) flag("Marker", d.marker);
    // The three arrow bits differ only in how a stored value is limited on loading; all of them
    // share the name "arrow" and the field arrow1.
    if (values & (kMdsArrowByte2 | kMdsArrowClamp2 | kMdsArrowClamp1))
        MdsWriteDword(MdsName(prefix, "arrow"), uint32_t(d.arrow1));
    if (values & kMdsLineArrows) {
        MdsWriteDword(MdsName(prefix, "arrow1"), uint32_t(d.arrow1));
        MdsWriteDword(MdsName(prefix, "arrow2"), uint32_t(d.arrow2));
    }
    if (values & kMdsCross) flag("bCross", d.bCross);
    if (values & kMdsDiameter) flag("bDiameter", d.diameter);
    if (values & kMdsLabelPos) MdsWriteDword(MdsName(prefix, "labelpos"), d.labelpos);
    if (values & kMdsMidpoint) {
        flag("midpoint", d.midpoint);
        flag("auxiliary", d.auxiliary);
    }
    if (values & kMdsConnection) flag("bConnectionPoint", d.connectionPoints);
    // Stores the distance whose square is in use: 25 is written as 5. A spacing that is not a
    // perfect square is rounded down, so 30 is written as 5 as well and comes back as 25.
    if (values & kMdsRandomConnection)
        MdsWriteDword(MdsName(prefix, "Random_Connection"), IntegerSquareRoot(uint32_t(d.freehandSpacing)));
    if (values & kMdsCumulative) flag("cumulative", d.cumulative);
}

// Writes the scale bar and text values in one pass. Colours and numbers go out as they stand,
// since the limits are applied when they are loaded.
void SaveScalebarAndTextDefaults() {
    const ScalebarDefaults& b = GetScalebarDefaults();
    MdsWriteDword("SCALEBAR_logpen.lopnStyle", 0);
    MdsWriteDword("SCALEBAR_logpen.lopnWidth.x.Percent", uint32_t(b.widthPercent));
    MdsWriteDword("SCALEBAR_logpen.lopnColor", b.lineColour);
    MdsWriteDword("SCALEBAR_fontsizePercent", uint32_t(b.fontPercent));
    MdsWriteDword("SCALEBAR_color", b.textColour);
    MdsWriteDword("SCALEBAR_bkcolor", b.backColour);
    MdsWriteDword("SCALEBAR_bkmode", b.transparent ? 1 : 0);
    MdsWriteDword("SCALEBAR_mag", b.magnification ? 1 : 0);
    MdsWriteDword("scalebar_hstyle", b.endStyle);
    MdsWriteDword("SCALEBAR_fnWeight", b.weight);
    MdsWriteDword("SCALEBAR_rotate", uint32_t(b.rotation));
    const TextDefaults& t = GetTextDefaults();
    // Height 0 means no font has been set yet, so the built-in font is written in its place, the
    // same substitution LoadTextDefaults makes.
    const TextFont font = t.font.height != 0 ? t.font : BuiltinTextFont();
    MdsWriteDword("TEXT_bPen", t.framed ? 1 : 0);
    MdsWriteDword("TEXT_logpen.lopnColor", t.logpen.colour);
    MdsWriteDword("TEXT_logpen.lopnStyle", t.logpen.style);
    MdsWriteDword("TEXT_logpen.lopnWidth.x", uint32_t(t.logpen.widthX));
    MdsWriteDword("TEXT_bBrush", t.filled ? 1 : 0);
    MdsWriteDword("TEXT_logbrush.lbColor", t.fillColour);
    // A negative height is stored as its two's complement, which the loader turns back through
    // int32_t.
    MdsWriteDword("TEXT_logfont.lfHeight", uint32_t(font.height));
    MdsWriteDword("TEXT_logfont.lfWeight", uint32_t(font.weight));
    MdsWriteDword("TEXT_logfont.lfItalic", font.italic);
    if (registry::RegKey* key = LayerdllKey()) key->SetString("TEXT_logfont.lfFaceName", font.Face());
    MdsWriteDword("TEXT_color", t.textColour);
    MdsWriteDword("TEXT_format", t.align);
}

int MdsDpi() {
    return GetDisplayScale().dpi;
}

// The column blocks of the stored layout and their defaults.
struct ColumnBlockSpec {
    // The value name in the key; ReadColumnBlock fills the whole block from `defaultEntry` before
    // it looks there.
    const char* name;
    int32_t (*defaultEntry)(int position);
};

// By default each quantity stands at its own number. The positions after the last quantity get 0,
// which marks the end of the order.
int32_t DefaultOrderEntry(int position) {
    return position < kQuantityCount ? position : 0;
}
// Shows positions 0 to 6 and 9 to 12; 7, 8 and everything from 13 on start hidden.
int32_t DefaultVisibleEntry(int position) {
    return (position <= 6 || (position >= 9 && position <= 12)) ? 1 : 0;
}
// 0 stands for no width of its own; ApplyColumnLayout replaces it by the default width for the
// display's dpi.
int32_t DefaultWidthEntry(int) {
    return 0;
}

// LoadColumnLayout addresses these rows by number: 0 is the order, 1 the visibility and 2 the
// width.
constexpr ColumnBlockSpec kColumnBlocks[] = {
    {"MeasureListOrder", DefaultOrderEntry},
    {"MeasureListVisible", DefaultVisibleEntry},
    {"MeasureListWidth", DefaultWidthEntry},
};

bool IsOlderColumnBlockSize(size_t size) {
    return size == 52 || size == 80 || size == 96 || size == 100 || size == 104 || size == 108;
}

// Starts from the defaults and copies the stored bytes over the front of the block. With 4-byte
// entries an older value of 52 bytes replaces the first 13, and the entries behind them keep their
// defaults. A value of another type or of an unlisted size is ignored as a whole.
ColumnLayoutBlock ReadColumnBlock(const ColumnBlockSpec& spec) {
    ColumnLayoutBlock block;
    for (int k = 0; k < kSheetColumnCount; ++k)
        block[size_t(k)] = spec.defaultEntry(k);
    registry::RegKey* key = LayerdllKey();
    const auto value = key ? key->Query(spec.name) : std::nullopt;
    if (!value || value->type != registry::REG_BINARY) return block;
    const size_t size = value->data.size();
    if (size == sizeof block || IsOlderColumnBlockSize(size))
        std::memcpy(block.data(), value->data.data(), size);
    return block;
}

// Gives null when there is no list or the position lies past its end, so a stored layout may name
// a column that is gone. The pointer refers to the element in the list and is not owned by the
// caller.
const UserColumnDef* UserColumnAt(size_t position) {
    if (!UserColumnList || position >= UserColumnList->size()) return nullptr;
    return &*std::next(UserColumnList->begin(), std::ptrdiff_t(position));
}

// Indexed by measurement type, giving the slot its prefix is kept in. Several types may share a
// slot, so types 13, 14 and 15 all use slot 9 and changing that prefix changes all three. Slot 0
// means no prefix.
constexpr int kAutoNameSlotOfType[] = {
    0,  0,  1,  2, 21, 3,  4,  5,  6, 0, 7, 8,  10, 9,  9,  9,  11, 11, 8,  3,  3,  12, 12,
    19, 13, 22, 0, 18, 18, 18, 24, 5, 5, 4, 23, 14, 15, 16, 17, 20, 25, 26, 27, 28, 0,  0,
};

// Indexed by slot, not by type: type 4 goes to slot 21 and so starts with "A". Different slots may
// hold the same text and can still be changed separately.
constexpr const char16_t* kDefaultNamePrefixes[kAutoNameSlotCount] = {
    u"",   u"Pt", u"A",  u"L", u"R", u"E", u"Py", u"P",  u"V",  u"C", u"Ar", u"An", u"Tc", u"Cv", u"Pd",
    u"Ch", u"Ph", u"Fr", u"L", u"P", u"P", u"A",  u"Cv", u"Py", u"L", u"P",  u"V",  u"Nc", u"Nc",
};

std::array<std::u16string, kAutoNameSlotCount>& NamePrefixSlots() {
    static std::array<std::u16string, kAutoNameSlotCount> slots;
    return slots;
}

// Guards the single load of the slots; once LoadNamePrefixes has run, a key opened later is not
// read for them.
std::once_flag& NamePrefixOnce() {
    static std::once_flag once;
    return once;
}

// The objects read their automatic prefix by measurement type.
void PublishNamePrefixes() {
    // Rebuilds the whole list from the slots, so it has to run after every change to a slot;
    // otherwise the objects go on using the old prefix. The slots hold UTF-16 and the settings
    // UTF-8.
    auto& prefixes = GetMeasureSettings().autoNamePrefixes;
    prefixes.assign(std::size(kAutoNameSlotOfType), std::string());
    for (size_t type = 0; type < prefixes.size(); ++type)
        prefixes[type] = Utf16ToUtf8(NamePrefixSlots()[size_t(kAutoNameSlotOfType[type])]);
}

// Runs once, through GetAutoNamePrefix. Without an open key each slot gets its default prefix.
void LoadNamePrefixes() {
    auto& slots = NamePrefixSlots();
    registry::RegKey* key = LayerdllKey();
    // Slot 0 is skipped and stays empty, as it stands for types without a prefix.
    for (int slot = 1; slot < kAutoNameSlotCount; ++slot) {
        const auto stored = key ? key->QueryString("NamePrefix" + std::to_string(slot)) : std::nullopt;
        // A stored prefix must have 1 to 8 UTF-16 units; an empty or longer one is passed over for
        // the default.
        const bool valid = stored && !stored->empty() && stored->size() <= 8;
        slots[size_t(slot)] = valid ? *stored : kDefaultNamePrefixes[slot];
    }
    PublishNamePrefixes();
}

}  // namespace

// Takes the place of a key opened earlier, whose pointer from LayerdllKey must not be used any
// more. On failure the holder is left empty and everything below runs without stored values.
bool OpenLayerdllKey(const std::string& company, const std::string& application) {
    LayerdllKeyHolder() = registry::RegKey::Create(
        registry::Hive::CurrentUser, "SOFTWARE\\" + company + "\\" + application + "\\layerdll");
    return LayerdllKeyHolder() != nullptr;
}

// The holder keeps ownership: the pointer is good until the key is closed or opened again, and is
// null when none is open.
registry::RegKey* LayerdllKey() {
    return LayerdllKeyHolder().get();
}

void CloseLayerdllKey() {
    LayerdllKeyHolder().reset();
}

// Puts every setting that LoadMeasureDefaults may leave alone into a known state, so it has to run
// first. Run afterwards, it would wipe out what was loaded.
void SetBuiltinMeasureDefaults() {
    SetBuiltinStyleDefaults();
    GetScalebarDefaults() = ScalebarDefaults{};
    GetTextDefaults() = TextDefaults{};
    GetTextDefaults().font = BuiltinTextFont();
    MeasureSettings& settings = GetMeasureSettings();
    settings.decimals = 2;
    settings.showAllAngle = false;
    settings.autoName = true;
    settings.hideMoving = false;
    settings.labelColour = 0xff;
    GetUnitDisplaySettings() = UnitDisplaySettings{};
    GetSheetSettings().showSubobjects = true;
    statisticSwitches = StatisticSwitches{};
    // 0 means no size has been chosen, which SaveMeasureDefaults recognises by LabelFontPointsSet
    // giving 0.
    SetLabelFontPoints(0);
    GetColumnTable() = DefaultColumnTable(MdsDpi());
}

// Lays the stored values over the current settings; a value that is not stored mostly leaves its
// setting as it was. The column layout and the name prefixes are not read here, because
// InitMeasureSettings loads them later.
void LoadMeasureDefaults() {
    MeasureSettings& settings = GetMeasureSettings();
    MdsReadFlag("HideMoving", settings.hideMoving);
    MdsReadFlag("ShowSubobj", GetSheetSettings().showSubobjects);
    MdsReadFlag("StaCount", statisticSwitches.count);
    MdsReadFlag("StaMean", statisticSwitches.mean);
    MdsReadFlag("StaPopulation", statisticSwitches.population);
    MdsReadFlag("StaMax", statisticSwitches.max);
    MdsReadFlag("StaMin", statisticSwitches.min);
    MdsReadFlag("StaSample", statisticSwitches.sample);
    for (int i = 0; i < int(StylePrefix::Count); ++i)
        LoadStyleDefaults(StylePrefix(i));
    LoadScalebarDefaults();
    LoadTextDefaults();
    settings.decimals = MdsClampedInt("Decimal", settings.decimals, 0, 6);
    UnitDisplaySettings& units = GetUnitDisplaySettings();
    MdsReadFlag("DrawSize_Unit", units.appendUnit);
    MdsReadFlag("DrawSize_Space", units.space);
    MdsReadFlag("ShowAllAngle", settings.showAllAngle);
    // The font itself is made when a label is first drawn.
    if (const auto points = MdsDword("Label_FontSize"))
        SetLabelFontPoints(std::clamp(int32_t(*points), 4, 144));
    MdsReadColour("Label_Color", settings.labelColour);
    MdsReadFlag("Auto_Name", settings.autoName);
    units.cursorStyle = MdsClampedInt("Cursor", units.cursorStyle, 0, 3);
}

// Writes the styles, the display settings and the column layout. HideMoving, ShowSubobj and the
// "Sta" switches are read by LoadMeasureDefaults but are not among the values written here.
void SaveMeasureDefaults() {
    // This check is also what lets the SetBinary calls at the end use the key without testing it.
    if (!LayerdllKey()) return;
    for (int i = 0; i < int(StylePrefix::Count); ++i)
        SaveStyleDefaults(StylePrefix(i));
    SaveScalebarAndTextDefaults();
    const MeasureSettings& settings = GetMeasureSettings();
    const UnitDisplaySettings& units = GetUnitDisplaySettings();
    MdsWriteDword("Decimal", uint32_t(settings.decimals));
    MdsWriteDword("DrawSize_Unit", units.appendUnit ? 1 : 0);
    MdsWriteDword("DrawSize_Space", units.space ? 1 : 0);
    MdsWriteDword("ShowAllAngle", settings.showAllAngle ? 1 : 0);
    // The default size is not written, so that it follows the interface font.
    if (const int points = LabelFontPointsSet()) MdsWriteDword("Label_FontSize", uint32_t(points));
    MdsWriteDword("Label_Color", settings.labelColour);
    MdsWriteDword("Auto_Name", settings.autoName ? 1 : 0);
    MdsWriteDword("Cursor", uint32_t(units.cursorStyle));
    const ColumnTable& table = GetColumnTable();
    // The table is split into three parallel blocks of equal length, in the form ReadColumnBlock
    // takes back.
    ColumnLayoutBlock order{}, visible{}, width{};
    for (int k = 0; k < kSheetColumnCount; ++k) {
        order[size_t(k)] = int32_t(ColumnOrderEntry(table, k));
        visible[size_t(k)] = table.visible[size_t(k)];
        width[size_t(k)] = table.width[size_t(k)];
    }
    registry::RegKey* key = LayerdllKey();
    key->SetBinary("MeasureListOrder", order.data(), sizeof order);
    key->SetBinary("MeasureListVisible", visible.data(), sizeof visible);
    key->SetBinary("MeasureListWidth", width.data(), sizeof width);
}

// Stores a single flag at once, without a full SaveMeasureDefaults.
void WriteLayerdllFlag(const char* name, bool on) {
    MdsWriteDword(name, on ? 1 : 0);
}

// Encodes the column at a position for the stored order: a quantity is its own number, and a user
// column is its place in UserColumnList with the top bit set, so the third one gives 0x80000002.
// Since the place and not the guid is stored, the entry is only valid for the list in its present
// order.
uint32_t ColumnOrderEntry(const ColumnTable& table, int position) {
    const ColumnKey& key = table.key[size_t(position)];
    if (position == 0) return 0;
    if (!key.IsUser()) return uint32_t(key.quantity);
    if (UserColumnList) {
        uint32_t index = 0;
        for (const UserColumnDef& column : *UserColumnList) {
            if (column.guid == key.userColumn) return 0x80000000u | index;
            ++index;
        }
    }
    // A user column that is no longer in the list gets 0, the entry that also marks the end of the
    // order.
    return 0;
}

// Reads the three blocks and applies them to `table`. On false the table may already be partly
// changed, so the caller should pass a copy, as InitMeasureSettings does.
bool LoadColumnLayout(ColumnTable& table) {
    ColumnLayoutBlock blocks[3];
    for (size_t i = 0; i < 3; ++i)
        blocks[i] = ReadColumnBlock(kColumnBlocks[i]);
    // A 0 at a position below kQuantityCount is taken as the quantity of that number, so the order
    // cannot end before it. If that quantity also stands elsewhere, ApplyColumnLayout finds the
    // duplicate and refuses the layout.
    for (int k = 1; k < kQuantityCount; ++k)
        if (blocks[0][size_t(k)] == 0) blocks[0][size_t(k)] = k;
    // The blocks are read as order, visible, width, but the call takes order, width, visible.
    return ApplyColumnLayout(table, blocks[0], blocks[2], blocks[1]);
}

// Checks the shape of the order first, then fills the table, then makes sure no user column was
// left out. The first check changes nothing, but a bad entry found while filling returns false
// with the earlier positions already overwritten.
bool ApplyColumnLayout(ColumnTable& table, const ColumnLayoutBlock& order, const ColumnLayoutBlock& width,
                       const ColumnLayoutBlock& visible) {
    // The first two columns are fixed: position 0 holds quantity 0 and position 1 holds quantity
    // 1.
    if (order[0] != 0 || order[1] != 1) return false;
    bool ended = false;
    for (int k = 1; k < kSheetColumnCount; ++k) {
        const int32_t entry = order[size_t(k)];
        // The first 0 ends the order and only zeros may follow: 0, 1, 3, 2, 0, 0 passes, while 0,
        // 1, 0, 2 is refused because of the gap.
        if (entry == 0) {
            ended = true;
            continue;
        }
        if (ended) return false;
        // No column may appear twice. Zeros never get this far, so they can repeat.
        for (int j = 1; j < k; ++j)
            if (order[size_t(j)] == entry) return false;
    }
    // Both widths scale with the display: 96 and 512 at 96 dpi become 144 and 768 at 144 dpi.
    const int32_t defaultWidth = MulDiv(96, MdsDpi(), 96), maxWidth = MulDiv(512, MdsDpi(), 96);
    for (int k = 0; k < kSheetColumnCount; ++k) {
        const size_t at = size_t(k);
        table.visible[at] = visible[at];
        const int32_t w = width[at];
        // Width 0 asks for the default. The lower limit of 16 does not scale, and the inner max
        // keeps the upper limit from falling below it, since std::clamp is undefined for crossed
        // limits.
        table.width[at] = w == 0 ? defaultWidth : std::clamp(w, 16, std::max(16, maxWidth));
        if (k == 0) {
            table.key[at] = ColumnKey::Quantity(0);
            continue;
        }
        // Position 0 has been handled above because its entry is 0 and would otherwise be read as
        // the end. From here on 0 ends the loop, and the keys behind it stay as the table had
        // them.
        const int32_t entry = order[at];
        if (entry == 0) break;
        if (entry > 0 && entry < kQuantityCount) {
            table.key[at] = ColumnKey::Quantity(entry);
        } else if (entry > 0) {
            return false;
        } else {
            // A user column has the top bit set, which makes the entry negative as an int32_t; the
            // low 31 bits are its place in the list. A place past the end refuses the layout.
            const UserColumnDef* column = UserColumnAt(size_t(uint32_t(entry) & 0x7fffffffu));
            if (!column) return false;
            table.key[at] = ColumnKey::User(column->guid);
        }
    }
    // A user column without a position in the table makes the layout invalid, as happens when one
    // was added after the layout was stored. InitMeasureSettings then keeps the default table.
    if (UserColumnList) {
        for (const UserColumnDef& column : *UserColumnList) {
            bool placed = false;
            for (int k = 1; k < kSheetColumnCount && !placed; ++k)
                placed = table.key[size_t(k)].IsUser() && table.key[size_t(k)].userColumn == column.guid;
            if (!placed) return false;
        }
    }
    return true;
}

// Fills the captions from the keys and copies each user column's visibility from the table back to
// its definition. It has to run again after the keys, the visibility or the interface language
// change.
void ResolveColumnCaptions() {
    ColumnTable& table = GetColumnTable();
    for (int k = 0; k < kSheetColumnCount; ++k) {
        const size_t at = size_t(k);
        const ColumnKey& key = table.key[at];
        if (key.IsUser()) {
            if (UserColumnList)
                for (UserColumnDef& column : *UserColumnList)
                    if (column.guid == key.userColumn) {
                        table.caption[at] = column.name;
                        // The table decides whether the column is shown; the flag in the list only
                        // follows it.
                        column.shown = table.visible[at] != 0;
                    }
        } else if (k == 0 || key.quantity != 0) {
            // Quantity 0 is valid at position 0 alone; elsewhere it marks an unused position,
            // whose caption is left as it is. A quantity without a caption key also keeps its old
            // caption.
            if (const char* captionKey = QuantityCaptionKey(key.quantity))
                table.caption[at] = lingo_string(captionKey);
        }
    }
}

// Brings all settings up at program start. The order matters: built-in values first, then the key,
// then the files, and the column layout after the user columns it refers to. If the key cannot be
// opened, it stops after the built-in values and reads no file.
void InitMeasureSettings(const std::string& company, const std::string& application) {
    SetBuiltinMeasureDefaults();
    if (!OpenLayerdllKey(company, application)) return;
    LoadMeasureDefaults();
    LoadUnitFile();
    LoadLabelDefaultsFile();
    LoadUserMeasureTypeFile();
    LoadUserColumnFile();
    LoadSheetRowFile();
    LoadLuaMeasureFile();
    LoadColumnPresetFile();
    EnsureTypeLabelDefaults();
    SyncTypeLabelItems();
    SyncCompoundLabelItems();
    // Whether a user column stands in the sheet is kept by the stored layout, so every column starts
    // out as one to place.
    if (UserColumnList)
        for (UserColumnDef& column : *UserColumnList)
            column.shown = true;
    // The default table is built again because the user columns have been loaded since
    // SetBuiltinMeasureDefaults made the first one.
    GetColumnTable() = DefaultColumnTable(MdsDpi());
    // The layout is tried on a copy, so a refused one leaves the default table whole.
    ColumnTable copy = GetColumnTable();
    if (LoadColumnLayout(copy)) GetColumnTable() = std::move(copy);
    ResolveColumnCaptions();
    // The result is not needed: the call makes the prefixes load now, while the key is open, and
    // publishes them to the objects.
    GetAutoNamePrefix(0);
}

std::u16string DefaultAutoNamePrefix(int slot) {
    return slot > 0 && slot < kAutoNameSlotCount ? kDefaultNamePrefixes[slot] : u"";
}

// Loads all slots on the first call, from whatever key is open at that moment. Slot 0 and numbers
// out of range give an empty prefix.
std::u16string GetAutoNamePrefix(int slot) {
    std::call_once(NamePrefixOnce(), LoadNamePrefixes);
    return slot > 0 && slot < kAutoNameSlotCount ? NamePrefixSlots()[size_t(slot)] : u"";
}

// Changes one prefix in memory and in the key; false means a bad slot or an unchanged text.
// Comparing through GetAutoNamePrefix also makes sure the slots are loaded, since a later first
// load would overwrite the new text.
bool SaveAutoNamePrefix(int slot, const std::u16string& text) {
    if (slot <= 0 || slot >= kAutoNameSlotCount || GetAutoNamePrefix(slot) == text) return false;
    NamePrefixSlots()[size_t(slot)] = text;
    const std::string name = "NamePrefix" + std::to_string(slot);
    if (registry::RegKey* key = LayerdllKey()) {
        // A default prefix is removed from the key instead of stored, so the slot goes on
        // following kDefaultNamePrefixes.
        if (text == kDefaultNamePrefixes[slot])
            key->DeleteValue(name);
        else
            key->SetString(name, text);
    }
    PublishNamePrefixes();
    return true;
}

// The largest whole number whose square does not exceed `value`: 16 and 24 both give 4, and 25
// gives 5. It counts up from 1, so the time grows with the root, which is small for the spacings
// used here.
uint32_t IntegerSquareRoot(uint32_t value) {
    if (value < 2) return value;
    uint32_t root = 1;
    // The product is taken in 64 bits; with a root of 65535 the next square is 4294967296, which
    // would wrap to 0 in 32 bits and keep the loop going.
    while (uint64_t(root + 1) * (root + 1) <= value)
        ++root;
    return root;
}

// An unknown type, negative or past the table, gives slot 0 and so no prefix.
int AutoNameSlot(int measureType) {
    return measureType >= 0 && size_t(measureType) < std::size(kAutoNameSlotOfType)
               ? kAutoNameSlotOfType[measureType]
               : 0;
}
