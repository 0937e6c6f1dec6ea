// Layer.cpp - a layer's objects and groups: adding, deleting, hit tests and selection.
#include "measure/layers/Layer.h"
#include "measure/layers/sheet/SheetExport.h"

#include <algorithm>

#include "measure/layers/CurrentTool.h"
#include "measure/layers/LayerClipboard.h"
#include "measure/layers/LayerMessages.h"
#include "measure/layers/LayerSet.h"
#include "measure/layers/LengthUnits.h"
#include "measure/layers/MeasureEvents.h"
#include "measure/layers/sheet/SheetRows.h"
#include "measure/layers/sheet/SheetScripts.h"
#include "measure/objects/Mobj.h"
#include "platform/lingo/Lingo.h"
#include "platform/lingo/Utf.h"
#include "platform/picfile/DibLayout.h"

// Owns a layer's objects in drawing order, together with groups that point at them by raw pointer.
// The selection belongs to the owning LayerSet and can be absent, so methods that use it check for
// null first. Because groups and selection do not own what they name, deleting an object has to
// clear those references as well as destroy it, then redraw and send an event. The later methods
// answer questions the objects ask of their layer, mostly by forwarding to the set or the unit
// settings.
CLayer::CLayer(LayerSet& owner, const std::u16string* layerName)
    : defaultName(lingo_string("ids_noname")), owner_(owner) {
    // Longer names are cut to 63 UTF-16 units; without a name the field stays as it was.
    if (layerName) name = layerName->substr(0, 63);
}

CLayer::~CLayer() {
    Clear();
}

// Groups go first because they hold raw pointers to the objects. No event is sent and the
// selection is not touched.
void CLayer::Clear() {
    groups.clear();
    objects.clear();
}

void CLayer::InvalidateView() {
    owner_.InvalidateView();
}

int CLayer::Index() const {
    return owner_.IndexOf(this);
}

// Compares addresses only, so it may be asked about an object that has already been destroyed. The
// answer -1 means not on this layer.
int CLayer::PositionOf(const Mobj* object) const {
    for (size_t i = 0; i < objects.size(); ++i)
        if (objects[i].get() == object) return int(i);
    return -1;
}

namespace {

// The label quantities an object of each kind may show, as bits of its label mix.
uint64_t LabelQuantityMask(int kind) {
    // The row number is the object kind, so rows must keep their order and a new kind needs a row
    // of its own. The numbers are bit positions: the row {11, 8} gives 2048 + 256 = 2304.
    static const std::vector<std::vector<int>> kQuantities = {
        {11, 1},
        {11, 8},
        {11, 2},
        {11, 9, 3, 10, 19},
        {},
        {11, 9, 3, 5, 12, 19},
        {11, 9, 3, 19},
        {},
        {11, 4},
        {11, 2},
        {11, 9, 3, 7, 6, 19},
        {11, 2, 7, 6, 8},
        {11, 9, 3, 7, 6, 19},
        {11, 4, 19},
        {11, 4},
        {},
        {11, 2},
        {11, 14, 13, 15},
        {11},
        {11, 14, 13, 15},
        {11, 16},
        {11, 17},
        {11, 17},
        {11, 18},
        {},
        {11, 21, 22, 20},
        {11, 9, 3, 19},
        {11, 4},
        {11, 2, 21, 22, 20},
        {11, 23},
        {11, 23},
    };
    // Kinds outside the table allow no quantity at all.
    if (kind < 0 || size_t(kind) >= kQuantities.size()) return 0;
    uint64_t mask = 0;
    for (int q : kQuantities[size_t(kind)])
        mask |= uint64_t(1) << q;
    return mask;
}

}  // namespace

// Takes ownership and puts the object on top. The object must not be null.
void CLayer::AddObject(std::unique_ptr<Mobj> object) {
    object->layer = this;
    // A mix of 0 is left alone; otherwise quantities the kind does not have are dropped. For kind
    // 1, a mix of 2064 (bits 11 and 4) masked with 2304 leaves 2048.
    if (object->labelMix != 0) object->labelMix &= LabelQuantityMask(object->GetKind());
    objects.push_back(std::move(object));
    NotifyMeasureEvent(&owner_, kEventObjectsAdded, nullptr);
}

// Dissolves each group that contains the object, leaving the other members on the layer as single
// objects, and then destroys the object. The selection is the caller's business, and the pointer
// is dead afterwards.
void CLayer::EraseObject(Mobj* object) {
    groups.erase(std::remove_if(groups.begin(), groups.end(),
                                [&](const ObjectGroup& g) { return g.HasMember(object); }),
                 groups.end());
    objects.erase(std::remove_if(objects.begin(), objects.end(),
                                 [&](const std::unique_ptr<Mobj>& o) { return o.get() == object; }),
                  objects.end());
}

void CLayer::DeleteObject(Mobj* object) {
    if (!object) return;
    // Must come before the erase, or the selection would keep a pointer to a destroyed object.
    if (MobjSelection* selection = owner_.Selection()) selection->Remove(object);
    EraseObject(object);
    InvalidateView();
    NotifyMeasureEvent(&owner_, kEventObjectsDeleted, nullptr);
}

// Returns false only if no position was valid; a user who declines the question still gets true,
// meaning the request was handled.
bool CLayer::DeleteObjectsAt(const std::vector<int32_t>& positions) {
    std::vector<Mobj*> doomed;
    // Positions are turned into pointers before anything is erased, since each erase shifts the
    // later ones: removing 0 and then 1 from A B C by index would take A and C.
    for (int32_t p : positions)
        if (p >= 0 && size_t(p) < objects.size()) doomed.push_back(objects[size_t(p)].get());
    if (doomed.empty()) return false;
    LayerMessages& messages = GetLayerMessages();
    if (!messages.isShiftDown() && !messages.askYesNo(owner_.OwnerView(), "ids_removeitem")) return true;
    owner_.RunChangeCallback();
    for (Mobj* object : doomed) {
        // The same position given twice names an object already gone.
        if (PositionOf(object) < 0) continue;
        if (MobjSelection* selection = owner_.Selection()) selection->Remove(object);
        EraseObject(object);
    }
    InvalidateView();
    NotifyMeasureEvent(&owner_, kEventObjectsDeleted, nullptr);
    return true;
}

// Everything that reads the objects, such as the CSV append, the clipboard copy and the positions
// for the event, has to happen before the erase loop. Cutting does not ask, and neither does
// holding Shift.
void CLayer::DeleteSelection(bool cut, bool ask) {
    MobjSelection* selection = owner_.Selection();
    if (!selection || selection->selected.empty()) return;
    LayerMessages& messages = GetLayerMessages();
    // In CSV-append mode deleted objects are kept in the target file, so nothing is asked.
    const bool appending = !cut && GetCsvAppendState().on;
    if (!cut && ask && !appending && !messages.isShiftDown() &&
        !messages.askYesNo(owner_.OwnerView(), "ids_removeitem"))
        return;
    if (appending) AppendDeletedObjectsToCsv(selection->selected, owner_.OwnerView());
    owner_.RunChangeCallback();
    if (cut) CopyObjectsToClipboard(selection->selected, owner_.OwnerView());
    if (IsVisible()) InvalidateView();
    MeasureEventInfo info;
    info.count = int32_t(selection->selected.size());
    info.layerIndex = Index();
    // Positions are those before the deletion; an object that is not on this layer is recorded as
    // -1.
    for (Mobj* object : selection->selected)
        info.positions.push_back(PositionOf(object));
    std::vector<Mobj*> doomed = selection->selected;
    for (Mobj* object : doomed)
        if (PositionOf(object) >= 0) EraseObject(object);
    selection->selected.clear();
    InvalidateView();
    NotifyMeasureEvent(&owner_, kEventObjectsDeleted, &info);
}

// Walks from the top object down, so where labels overlap the one drawn last wins.
Mobj* CLayer::HitTestObjectLabel(IPoint clientPoint, int& part) const {
    if (!IsVisible()) return nullptr;
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        if ((*it)->HitTestLabel(clientPoint, part)) return it->get();
    return nullptr;
}

// Later groups win over earlier ones. The returned pointer leads into the group list and becomes
// invalid once groups are added or removed.
ObjectGroup* CLayer::HitTestGroupLabel(IPoint clientPoint) {
    if (!IsVisible()) return nullptr;
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) {
        const IRect& r = it->labelRect;
        if (!it->members.empty() && !r.IsEmpty() && r.Contains(clientPoint)) return &*it;
    }
    return nullptr;
}

// Returns the first match, as a pointer into the group list that does not survive changes to that
// list.
ObjectGroup* CLayer::FindGroupOf(const Mobj* object) {
    for (ObjectGroup& group : groups)
        if (group.HasMember(object)) return &group;
    return nullptr;
}

void CLayer::AddGroup(const ObjectGroup& group) {
    groups.push_back(group);
}

void CLayer::SelectAll() {
    MobjSelection* selection = owner_.Selection();
    if (!selection) return;
    // The old state must be captured before the list is refilled, as NotifyIfChanged compares
    // against it.
    std::vector<const Mobj*> before = selection->Snapshot();
    selection->selected.clear();
    for (const auto& object : objects)
        selection->selected.push_back(object.get());
    selection->NotifyIfChanged(before);
    InvalidateView();
}

void CLayer::SelectInRect(const IRect& clientRect, bool wholeGroups) {
    MobjSelection* selection = owner_.Selection();
    if (!selection) return;
    std::vector<const Mobj*> before = selection->Snapshot();
    // The rectangle arrives in window coordinates, while objects are tested in image coordinates,
    // so both corners are converted first.
    IPoint a = selection->ClientToImage({clientRect.left, clientRect.top});
    IPoint b = selection->ClientToImage({clientRect.right, clientRect.bottom});
    IRect imageRect{a.x, a.y, b.x, b.y};
    std::vector<Mobj*> order;
    for (const auto& object : objects)
        order.push_back(object.get());
    for (Mobj* object : order)
        if (object->IsInsideRect(imageRect) && !selection->Contains(object))
            selection->Select(object, false, true, wholeGroups);
    selection->NotifyIfChanged(before);
}

IRect CLayer::ImageRect() const {
    return owner_.GetImageRect();
}

// Without a selection the zoom is 1/1, which keeps the ratio usable as a divisor.
std::pair<int, int> CLayer::Zoom() const {
    MobjSelection* selection = owner_.Selection();
    if (!selection) return {1, 1};
    return {selection->zoomNumerator, selection->zoomDenominator};
}

IPoint CLayer::Origin() const {
    MobjSelection* selection = owner_.Selection();
    if (!selection) return {};
    return {selection->originX, selection->originY};
}

double CLayer::Resolution() const {
    return owner_.calibration.resolution;
}
double CLayer::UnitScale() const {
    return CurrentLengthUnitEntry().scale;
}

int CLayer::RunChangeCallback() {
    owner_.RunChangeCallback();
    return 0;
}

void CLayer::DropGroupValues(const Mobj& object) {
    if (ObjectGroup* group = FindGroupOf(&object)) group->valueCache.clear();
}

// The event carries keepCaches as argument 1 or 0, along with the layer and the object's position.
void CLayer::ObjectEdited(Mobj& object, bool keepCaches) {
    MeasureEventInfo info;
    info.argument = keepCaches ? 1 : 0;
    info.count = 1;
    info.layerIndex = Index();
    info.positions.push_back(PositionOf(&object));
    NotifyMeasureEvent(&owner_, kEventObjectEdited, &info);
}

void CLayer::PostMeasureEvent(Mobj& object, int code) {
    PostEventAt(PositionOf(&object), code);
}

// Describes one object by position; PostMeasureEvent passes -1 here for an object that is not on
// the layer.
void CLayer::PostEventAt(int position, int code) {
    MeasureEventInfo info;
    info.count = 1;
    info.layerIndex = Index();
    info.positions.push_back(position);
    NotifyMeasureEvent(&owner_, code, &info);
}

bool CLayer::IsSelected(const Mobj& object) const {
    MobjSelection* selection = owner_.Selection();
    return selection && selection->Contains(&object);
}

// Hands out a new list of raw pointers; they are valid only as long as the objects stay on the
// layer.
std::vector<const Mobj*> CLayer::Objects() const {
    std::vector<const Mobj*> list;
    for (const auto& object : objects)
        list.push_back(object.get());
    return list;
}

void CLayer::EvaluateLuaColumn(Mobj& object) {
    EvaluateObjectLuaColumns(object);
}

int32_t CLayer::GroupRowOf(const Mobj& object) const {
    return GetGroupRowOfObject(*this, PositionOf(&object));
}

bool CLayer::HasImage() const {
    return owner_.Image() != nullptr;
}

// The length is worked out from the bitmap's own header. The span does not own the bytes, so it
// must not outlive the image; without an image it is empty.
std::span<const uint8_t> CLayer::ImageDib() const {
    const uint8_t* image = owner_.Image();
    if (!image) return {};
    return {image, DibBlockSize(*DibHeader(image))};
}

const wxFont* CLayer::LabelFont() const {
    return owner_.OutputFont();
}

// The suffix is collected in UTF-16, as the unit helpers expect, and converted once at the end.
// Length and area units depend on whether the set is calibrated, the angle unit does not.
void CLayer::AppendUnitSuffix(std::string& text, UnitKind kind) const {
    std::u16string suffix;
    switch (kind) {
        case UnitKind::Length:
            AppendLengthUnit(suffix, owner_.IsCalibrated());
            break;
        case UnitKind::Area:
            AppendAreaUnit(suffix, owner_.IsCalibrated());
            break;
        case UnitKind::Angle:
            AppendAngleUnit(suffix);
            break;
        case UnitKind::Percent:
            if (GetUnitDisplaySettings().appendUnit) suffix = u"%";
            break;
    }
    text += Utf16ToUtf8(suffix);
}

bool CLayer::IsBeingEdited(const Mobj& object) const {
    return IsObjectInToolHands(object);
}

// The first group containing the object decides; an object outside any group keeps its label.
bool CLayer::HidesMemberLabel(const Mobj& object) const {
    for (const ObjectGroup& group : groups)
        if (group.HasMember(&object)) return group.memberLabelsShown == 0;
    return false;
}

// A positive pixel count takes precedence and works without calibration: 200 gives "200", the
// optional space and the pixel abbreviation. Otherwise the length in metres is used, which needs a
// calibrated set and a unit with a positive scale; without them the text is empty.
std::string CLayer::ScaleBarLengthText(double metres, int32_t pixels) const {
    std::string text;
    const char* space = GetUnitDisplaySettings().space ? " " : "";
    if (pixels > 0) return std::to_string(pixels) + space + Utf16ToUtf8(LengthUnits()[0].abbreviation);
    if (!owner_.IsCalibrated() || CurrentLengthUnitEntry().scale <= 0) return {};
    FormatUnitLength(text, metres, -1);
    // Without this a unit would be shown with no number before it.
    if (text.empty()) return {};
    return text + space + Utf16ToUtf8(CurrentLengthUnitEntry().abbreviation);
}

std::string CLayer::MagnificationName() const {
    return Utf16ToUtf8(owner_.calibration.magnification);
}
