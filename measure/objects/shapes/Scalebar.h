// Scalebar.h - the scale bar object.
#pragma once

#include "measure/objects/Mobj.h"

// Flags of a scale bar.
constexpr uint32_t kScalebarTransparent = 0x1;
constexpr uint32_t kScalebarNormalWeight = 0x2;
constexpr uint32_t kScalebarBold = 0x4;
constexpr uint32_t kScalebarHeavy = 0x8;
constexpr uint32_t kScalebarNoTicks = 0x10;
constexpr uint32_t kScalebarTicksAbove = 0x20;
constexpr uint32_t kScalebarMagnification = 0x40;

// A calibration scale bar: a bar of a physical length (metres) or of image pixels with its length
// as text, anchored at its centre (`bounds` left/top). Thickness and text size are percentages of
// a reference that follows the image height; the pen width holds the thickness percentage.
class Scalebar : public Mobj {
  public:
    explicit Scalebar(IPoint anchor);
    Scalebar();

    int32_t GetMeasureType() const override;
    void DrawD2D(wxGraphicsContext& gc, wxColour& brush, uint32_t flags) override;
    void DrawGdi(wxDC& dc, uint32_t flags) override;
    int32_t GetHandleCount() const override;
    bool HitTest(IPoint point) const override;
    bool IsInsideRect(const IRect& rect) const override;
    bool Write(uint8_t*& cursor, int originX, int originY) const override;
    bool Read(const uint8_t*& cursor, uint32_t recordSize, int version) override;
    uint32_t GetRecordSize() const override;
    bool GetLength(double& v) const override;
    bool FillResultRows(MobjPropertySet& set, bool useCache) override;
    bool SetGeometryValue(int row, const MobjEdit& edit) override;
    bool SetStyleValue(const MobjEdit& edit) override;
    bool IsComplete() const override;
    float GetStrokeWidth() const override;
    wxPen CreateZoomedPen() const override;

    IPoint Anchor() const { return {bounds.left, bounds.top}; }
    // The image height the sizes follow.
    int ImageHeight() const;
    // Thickness in image pixels, text size in points.
    int Thickness() const;
    int TextPoints() const;
    // The bar length in image pixels; 0 when it cannot be drawn (no calibration, or a length that
    // is not finite or does not fit 32 bits).
    int32_t GetPixelLength() const;
    std::string FormatLengthText() const;
    int TextWeight() const;

    int32_t fontSize = 100;  // percent, 25..400
    ColorRef textColour = 0x0000FF;
    ColorRef backColour = 0xFFFFFF;
    double lengthMetres = 0;
    int32_t pixelLength = -1;
    int32_t rotation = 0;  // quarter turns clockwise, 0..3
    uint32_t barFlags = kScalebarTransparent;
    std::pair<int32_t, int32_t> textSize{0, 0};  // view pixels at the last drawing
    std::pair<int32_t, int32_t> magTextSize{0, 0};

  private:
    // The boxes hit-testing uses, in image pixels: the bar, and the texts beside it.
    IRect BarBox() const;
    std::vector<IRect> TextBoxes() const;
    IRect BackgroundBox() const;
};

// What a new scale bar starts with; start-up replaces the built-in values with the stored ones.
struct ScalebarDefaults {
    int32_t widthPercent = 100;  // 25..400
    ColorRef lineColour = 0x0000FF;
    int32_t fontPercent = 100;  // 25..400
    ColorRef textColour = 0x0000FF;
    ColorRef backColour = 0xFFFFFF;
    bool transparent = true;
    bool magnification = false;
    uint32_t endStyle = 1;  // 0 no end marks, 1 full, 2 half
    uint32_t weight = 0;    // 0 normal, 1 bold, 2 heavy
    int32_t rotation = 0;   // quarter turns, 0..3
};
ScalebarDefaults& GetScalebarDefaults();

// The pixel length the pixel dialog accepts: 10 to 10000.
bool IsValidScalebarPixels(long pixels);

void RegisterScalebarCreator();
