// MobjLayer.h - what a measurement object needs of its layer, that layer's set and its view.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "measure/objects/MobjPoint.h"

class Mobj;
class wxFont;

// Result kinds of a value whose label line gets a unit suffix.
enum class UnitKind { Length = 1, Angle = 2, Area = 3, Percent = 4 };

// What a measurement object needs of the layer that holds it and of that layer's set and view.
class MobjLayer {
  public:
    virtual ~MobjLayer() = default;
    // The image rectangle in image pixels.
    virtual IRect ImageRect() const = 0;
    // The zoom of the set's selection (view pixels per image pixel as numerator / denominator) and
    // its origin in client pixels.
    virtual std::pair<int, int> Zoom() const = 0;
    virtual IPoint Origin() const = 0;
    // The set's resolution in pixels per metre and the current length unit's units per metre.
    virtual double Resolution() const = 0;
    virtual double UnitScale() const = 0;
    virtual bool IsVisible() const = 0;
    // Invalidates the view and marks the set dirty; runs the set's change callback.
    virtual void InvalidateView() = 0;
    virtual int RunChangeCallback() = 0;
    // Empties the cached script values of the group holding the object, whose geometry changed.
    virtual void DropGroupValues(const Mobj&) {}
    // Sheet and property-pane refresh and the application's event 12 after an edit.
    virtual void ObjectEdited(Mobj& object, bool keepCaches) = 0;
    virtual void PostMeasureEvent(Mobj& object, int code) = 0;
    virtual bool IsSelected(const Mobj& object) const = 0;
    // The objects of this layer, in order.
    virtual std::vector<const Mobj*> Objects() const = 0;
    // Runs the script of a user column for the object, filling its cached values.
    virtual void EvaluateLuaColumn(Mobj& object) = 0;
    // The sheet row of the complete compound group holding the object, -1 for none.
    virtual int32_t GroupRowOf(const Mobj&) const { return -1; }
    virtual bool HasImage() const = 0;
    // The set's image block (bounded by the span), empty when there is none.
    virtual std::span<const uint8_t> ImageDib() const { return {}; }
    // The font the set's labels are drawn in at the moment (its output font), null for the shared one.
    virtual const wxFont* LabelFont() const { return nullptr; }
    // Appends the unit of a label value when labels show units ("DrawSize_Unit"): the current unit
    // when the set is calibrated, the pixel unit otherwise; "%" for a percentage.
    virtual void AppendUnitSuffix(std::string&, UnitKind) const {}
    // The length text of a scale bar: a pixel bar's pixels with the pixel unit when `pixels` > 0,
    // else `metres` in the current unit with its abbreviation; empty when it cannot be shown.
    virtual std::string ScaleBarLengthText(double, int32_t) const { return {}; }
    // The magnification name of the set's image, empty for none.
    virtual std::string MagnificationName() const { return {}; }
    // A creation tool holds the object, or the select tool drags it (move, handle or part).
    virtual bool IsBeingEdited(const Mobj&) const { return false; }
    // The object is a member of a group of this layer that hides its members' own labels.
    virtual bool HidesMemberLabel(const Mobj&) const { return false; }
};
