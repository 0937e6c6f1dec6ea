// PropertyList.h - the property grid of the selected measurement object or object pair: its
// appearance, measured values, intensity statistics and control points, edited in place.
#pragma once

#include <array>
#include <string>
#include <vector>

#include <wx/propgrid/propgrid.h>

#include "measure/layers/ObjectGroup.h"
#include "measure/objects/MobjTypes.h"

class LayerSet;
class Mobj;

// The caption of appearance item kind 0..39.
const std::string& GetAppearanceCaption(int kind);

class CPropertyList : public wxPropertyGrid {
  public:
    enum GroupIndex { kGroupAppearance = 0, kGroupGeometry = 1, kGroupIntensity = 2, kGroupCoordinates = 3 };

    explicit CPropertyList(wxWindow* parent);
    ~CPropertyList() override;

    // Shows what the shown set's selection designates: one object, or a pair of two.
    void UpdateFromSelection();
    // Fills the shown object or pair again; values are updated in place while the items keep
    // their kinds and rows, otherwise the groups are built again.
    void RefreshShown();
    void ForgetShown();
    void ClearAllGroups();
    void OnMeasureEvent(LayerSet* set, int code);

    Mobj* ShownObject() const { return object_; }
    wxPGProperty* Group(int index) const { return groups_[size_t(index)]; }
    // The item of the first appearance entry of `kind`; null when there is none.
    wxPGProperty* AppearanceItem(int kind) const;
    // The x (axis 0) or y (axis 1) item of control point `point`.
    wxPGProperty* CoordinateItem(size_t point, int axis) const;
    const MobjPropertySet& Kept() const { return kept_; }

  private:
    void ShowObject(Mobj* object);
    void ShowPair(Mobj* first, Mobj* second);
    // Shows a copy of a compound group: its label settings.
    void ShowGroup(const ObjectGroup& group);
    bool GroupShown() const { return !group_.compoundType.empty() && !group_.members.empty(); }
    // The group of the shown group's layer that it is a copy of; null when gone.
    ObjectGroup* LiveGroup() const;
    bool ApplyGroupItem(MobjPropertySet::Item& kept, wxPGProperty* property);
    void Build(const MobjPropertySet& set);
    void BuildAppearance(const MobjPropertySet& set);
    void BuildIntensity(const MobjPropertySet& set);
    void BuildCoordinates(const MobjPropertySet& set);
    void UpdateInPlace(const MobjPropertySet& fresh);
    void ShowItemValue(wxPGProperty* property, const MobjPropertySet::Item& item);
    void OnChanged(wxPropertyGridEvent& event);
    bool ApplyAppearanceItem(size_t index, wxPGProperty* property);
    bool ApplyCoordinate(size_t index, int axis, wxPGProperty* property);
    // A segment row's export commands follow its values; choosing one runs it.
    bool RunSegmentCommand(size_t index, wxPGProperty* property);
    void ApplyStyle(MobjPropertySet::Item& kept, const MobjEdit& edit);
    void EditName();
    void EditInDialog();
    bool IsLive(const Mobj* object) const;
    void Schedule(int what);
    void Flush();

    Mobj* object_ = nullptr;
    Mobj* pairFirst_ = nullptr;
    Mobj* pairSecond_ = nullptr;
    ObjectGroup group_;
    MobjPropertySet kept_;
    std::vector<std::string> cells_;
    std::array<wxPGProperty*, 4> groups_{};
    int pending_ = 0;
    bool scheduled_ = false;
};
