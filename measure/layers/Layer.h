// Layer.h - one named layer of a set with its objects in drawing order and its groups.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "measure/layers/ObjectGroup.h"
#include "measure/objects/MobjLayer.h"

class LayerSet;
class Mobj;
struct MobjEdit;
class wxColour;
class wxDC;
class wxFont;
class wxGraphicsContext;
class wxSize;

// One named layer of a set: its objects in drawing order (owned; the last is drawn on top) and
// its groups.
class CLayer : public MobjLayer {
  public:
    CLayer(LayerSet& owner, const std::u16string* name);
    ~CLayer() override;
    CLayer(const CLayer&) = delete;
    CLayer& operator=(const CLayer&) = delete;

    void Clear();
    void InvalidateView() override;
    void AddObject(std::unique_ptr<Mobj> object);
    void EraseObject(Mobj* object);
    void DeleteObject(Mobj* object);
    bool DeleteObjectsAt(const std::vector<int32_t>& positions);
    void DeleteSelection(bool cut, bool ask);
    Mobj* HitTestObjectLabel(IPoint clientPoint, int& part) const;
    ObjectGroup* HitTestGroupLabel(IPoint clientPoint);
    ObjectGroup* FindGroupOf(const Mobj* object);
    void AddGroup(const ObjectGroup& group);
    // Appends a finished step object to the open compound group of the type, made first when the
    // last group is not one.
    void AddToCompoundGroup(Mobj* object, const UserMeasureType& type);
    // Removes the open compound group and its members from the layer.
    void DiscardOpenCompoundGroup();
    void SelectAll();
    void SelectInRect(const IRect& clientRect, bool wholeGroups);

    // Drawing order, Combine and Uncombine.
    void BringSelectionToTop();
    void SendSelectionToBottom();
    void MoveSelectionUp();
    void MoveSelectionDown();
    void CombineSelection(bool combine);
    bool CanUncombineSelection() const;
    // A label setting edited in the property grid, for the group whose members are exactly
    // `members` in that order; whether the group changed.
    bool ApplyGroupProperty(const std::vector<Mobj*>& members, const MobjEdit& edit);

    // Drawing and label layout.
    void DrawToDC(wxDC& dc, bool forOutput, const wxFont* font);
    void DrawD2D(wxGraphicsContext& gc, wxColour& brush);
    void UpdateLabelRects(wxDC& dc);
    // The group's label: its display name when "name" is an item, then its script values, apart
    // by "=" for one value and by a line feed (values with captions) for more.
    bool FormatGroupLabel(std::u16string& out, const ObjectGroup& group) const;
    bool AppendGroupLabelValues(std::string& text, const ObjectGroup& group) const;
    IPoint GetGroupLabelAnchor(const ObjectGroup& group) const;
    void DrawGroupLabelGdi(const ObjectGroup& group, wxDC& dc, const std::string& text, bool forOutput);
    void DrawGroupLabelD2D(const ObjectGroup& group, wxGraphicsContext& gc, wxColour& brush,
                           const std::string& text);
    // The group's label text when its label shows, and its rectangle in client pixels for a text extent.
    bool GroupLabelText(const ObjectGroup& group, std::string& text) const;
    IRect GroupLabelRect(const ObjectGroup& group, wxSize extent) const;
    // Label items other than "name".
    static int GroupValueItemCount(const ObjectGroup& group);

    // Blob and clipboard.
    bool LoadFromBlob(const uint8_t*& cursor, const uint8_t* end, int version);
    void Paste();
    void PasteBlock(const uint8_t* data, size_t size);

    int Index() const;
    int PositionOf(const Mobj* object) const;
    LayerSet& Owner() const { return owner_; }
    const std::u16string& DisplayName() const { return name.empty() ? defaultName : name; }

    // MobjLayer
    IRect ImageRect() const override;
    std::pair<int, int> Zoom() const override;
    IPoint Origin() const override;
    double Resolution() const override;
    double UnitScale() const override;
    bool IsVisible() const override { return visible != 0; }
    int RunChangeCallback() override;
    void DropGroupValues(const Mobj& object) override;
    void ObjectEdited(Mobj& object, bool keepCaches) override;
    void PostMeasureEvent(Mobj& object, int code) override;
    bool IsSelected(const Mobj& object) const override;
    std::vector<const Mobj*> Objects() const override;
    void EvaluateLuaColumn(Mobj& object) override;
    int32_t GroupRowOf(const Mobj& object) const override;
    bool HasImage() const override;
    std::span<const uint8_t> ImageDib() const override;
    const wxFont* LabelFont() const override;
    void AppendUnitSuffix(std::string& text, UnitKind kind) const override;
    std::string ScaleBarLengthText(double metres, int32_t pixels) const override;
    std::string MagnificationName() const override;
    bool IsBeingEdited(const Mobj& object) const override;
    bool HidesMemberLabel(const Mobj& object) const override;

    std::u16string defaultName;
    std::vector<std::unique_ptr<Mobj>> objects;
    std::vector<ObjectGroup> groups;
    std::u16string name;  // at most 63 units
    uint32_t visible = 1;

  private:
    // The event of one change to the object at `position`.
    void PostEventAt(int position, int code);
    // The item the z-order commands move: a lone object or a group's members, as drawing positions.
    std::vector<Mobj*> ReorderItem() const;
    void FinishReorder(Mobj* moved, bool notifyThroughObject);
    void TakeOut(const std::vector<Mobj*>& item, std::vector<std::unique_ptr<Mobj>>& taken);

    LayerSet& owner_;
};
