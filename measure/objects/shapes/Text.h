// Text.h - the text object and its font record.
#pragma once

#include <array>
#include <string>

#include "measure/objects/Mobj.h"

// The font record of a text object, in the 92-byte layout its records store.
struct TextFont {
    int32_t height = 0;  // points
    int32_t width = 0;
    int32_t escapement = 0;
    int32_t orientation = 0;
    int32_t weight = 400;
    uint8_t italic = 0;
    uint8_t underline = 0;
    uint8_t strikeOut = 0;
    uint8_t charSet = 1;
    uint8_t outPrecision = 0;
    uint8_t clipPrecision = 0;
    uint8_t quality = 0;
    uint8_t pitchAndFamily = 0;
    std::array<char16_t, 32> faceName{};
    bool operator==(const TextFont&) const = default;

    std::u16string Face() const;
    void SetFace(const std::u16string& face);
};

// A free text annotation: a rectangle of one or more lines in a font, colour and alignment, with
// an optional frame in the pen and fill in the brush. It shows no value label.
class Text : public Mobj {
  public:
    // A new text at `start` with the text defaults and an empty text.
    explicit Text(IPoint start);
    // An object for the record reader.
    Text();

    void ResetContent() override;
    int32_t GetMeasureType() const override;
    void GetGeometry(ObjectGeometry& geometry) const override;
    void DrawD2D(wxGraphicsContext& gc, wxColour& brush, uint32_t flags) override;
    void DrawGdi(wxDC& dc, uint32_t flags) override;
    void TrackPoint(IPoint point, uint32_t flags) override;
    bool Write(uint8_t*& cursor, int originX, int originY) const override;
    bool Read(const uint8_t*& cursor, uint32_t recordSize, int version) override;
    uint32_t GetRecordSize() const override;
    bool EditInDialog() override;
    bool GetCenter(DPoint& p) const override;
    bool FillResultRows(MobjPropertySet& set, bool useCache) override;
    bool SetGeometryValue(int row, const MobjEdit& edit) override;
    bool SetStyleValue(const MobjEdit& edit) override;
    bool IsComplete() const override;

    // The text's font as a wx font of `pointSize` points.
    wxFont MakeFont(double pointSize) const;

    std::u16string text;
    TextFont font;
    ColorRef textColour = 0x0000FF;
    uint32_t align = 1;  // 0 left, 1 centre, 2 right
};

// What a new text object starts with; start-up replaces the built-in values with the stored ones.
struct TextDefaults {
    bool framed = false;  // "bPen"
    LogPen logpen{0, 0, 0, 0x800000};
    bool filled = false;  // "bBrush"
    ColorRef fillColour = 0xC0C0C0;
    TextFont font;  // height 0: twice the interface font, in its face
    ColorRef textColour = 0x0000FF;
    uint32_t align = 1;  // 0 left, 1 centre, 2 right
};
TextDefaults& GetTextDefaults();
// Twice the height of the interface font, in its face; without a running program a common size.
TextFont BuiltinTextFont();

// The largest text a record holds, terminating zero included.
constexpr uint32_t kTextMaxRecordUnits = 8192;

void RegisterTextCreator();
