// LayerClipboard.cpp - the private clipboard block of copied objects and their groups.
#include "measure/layers/LayerClipboard.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include "measure/layers/BlobCursor.h"
#include "measure/layers/LayerSet.h"
#include "measure/layers/LayerSetBlob.h"
#include "measure/layers/MeasureEvents.h"
#include "measure/objects/Mobj.h"
#include "measure/objects/MobjRecord.h"

namespace {

// Clipboard records are read as this version.
constexpr int kClipboardRecordVersion = 21;

// A group goes with the copy when its first member is in the list; copying other members alone
// leaves the group behind. Each object's own layer is asked, so the objects may come from several
// layers. The find keeps a group from being listed twice if its head object occurs twice.
std::vector<const ObjectGroup*> GroupsHeadedBy(const std::vector<Mobj*>& objects) {
    std::vector<const ObjectGroup*> groups;
    for (Mobj* object : objects) {
        CLayer* layer = dynamic_cast<CLayer*>(object->layer);
        const ObjectGroup* group = layer ? layer->FindGroupOf(object) : nullptr;
        if (group && group->members.front() == object &&
            std::find(groups.begin(), groups.end(), group) == groups.end())
            groups.push_back(group);
    }
    return groups;
}

}  // namespace

// Sizes are summed first and the buffer is allocated once. The write cursor is given just the
// start of that buffer, so the record sizes must agree with what the writes below put out.
std::vector<uint8_t> BuildClipboardBlock(const std::vector<Mobj*>& objects) {
    std::vector<const ObjectGroup*> groups = GroupsHeadedBy(objects);
    // The fixed part: 39 bytes of format name with its NUL, 4 for the object count and 4 for the
    // group count.
    size_t size = 47;
    for (Mobj* object : objects)
        size += object->GetRecordSize();
    for (const ObjectGroup* group : groups)
        size += group->GetRecordSize();
    std::vector<uint8_t> block(size);
    BlobWriteCursor out{block.data()};
    out.Bytes(kLayerClipboardFormat, sizeof kLayerClipboardFormat);
    out.Put(int32_t(objects.size()));
    // One object that can't be written drops the whole block. CopyObjectsToClipboard takes the
    // empty result as a reason to leave the clipboard as it is.
    for (Mobj* object : objects)
        if (!object->Write(out.p, 0, 0)) return {};
    out.Put(int32_t(groups.size()));
    // Groups refer to members by position in the copied list, as pointers mean nothing after a
    // paste. With A and C copied from a group of A, B and C, the answers are 0, -1 and 1.
    auto positionOf = [&](const Mobj* m) {
        auto it = std::find(objects.begin(), objects.end(), m);
        return it == objects.end() ? int32_t(-1) : int32_t(it - objects.begin());
    };
    for (const ObjectGroup* group : groups)
        WriteGroup(out.p, *group, positionOf);
    return block;
}

void CopyObjectsToClipboard(const std::vector<Mobj*>& objects, wxWindow*) {
    if (objects.empty()) return;
    std::vector<uint8_t> block = BuildClipboardBlock(objects);
    if (block.empty()) return;
    wxClipboardLocker lock;
    if (!lock) return;
    // The clipboard owns the data object once SetData has it, so it must not be deleted here.
    auto* data = new wxCustomDataObject(wxDataFormat(kLayerClipboardFormat));
    data->SetData(block.size(), block.data());
    wxTheClipboard->SetData(data);
}

void CLayer::Paste() {
    // The bytes are copied out inside the inner scope so that the clipboard is closed again before
    // PasteBlock changes the layer and sends its events.
    std::vector<uint8_t> block;
    {
        wxClipboardLocker lock;
        if (!lock) return;
        wxDataFormat format(kLayerClipboardFormat);
        if (!wxTheClipboard->IsSupported(format)) return;
        wxCustomDataObject data(format);
        if (!wxTheClipboard->GetData(data)) return;
        const uint8_t* bytes = static_cast<const uint8_t*>(data.GetData());
        block.assign(bytes, bytes + data.GetSize());
    }
    PasteBlock(block.data(), block.size());
}

// Everything is read into local lists first and joins the layer at the end, so a block that yields
// no object changes neither the layer nor the selection.
void CLayer::PasteBlock(const uint8_t* data, size_t size) {
    if (!data || size < sizeof kLayerClipboardFormat ||
        std::memcmp(data, kLayerClipboardFormat, sizeof kLayerClipboardFormat) != 0)
        return;
    BlobCursor in{data + sizeof kLayerClipboardFormat, data + size};
    int32_t count = 0;
    if (!in.Get(count) || count < 0) return;
    std::vector<std::unique_ptr<Mobj>> pasted;
    // Positions in the block: a skipped record keeps its slot empty so the groups still find their members.
    std::vector<Mobj*> slots;
    for (int32_t i = 0; i < count && in.Remaining() >= 8; ++i) {
        // The start and the stated size are kept before the record is parsed, because a failed
        // parse is recovered by jumping from that start.
        const uint8_t* start = in.p;
        uint32_t stated = 0;
        std::memcpy(&stated, start, 4);
        std::unique_ptr<Mobj> object = CreateMobjFromRecord(in.p, in.end, kClipboardRecordVersion, this);
        if (object) {
            slots.push_back(object.get());
            pasted.push_back(std::move(object));
            continue;
        }
        // A record no object could be made of is skipped whole, by its stated size.
        if (stated < 8 || stated > size_t(in.end - start)) break;
        in.p = start + stated;
        slots.push_back(nullptr);
    }
    std::vector<ObjectGroup> newGroups;
    std::unordered_set<const Mobj*> taken;
    int32_t groupCount = 0;
    // The group count follows the last object record, so it is read only if the loop got through
    // all of them. If it stopped after 2 of 3 records, those two objects are still pasted, without
    // groups.
    if (slots.size() == size_t(count) && in.Get(groupCount) && groupCount >= 0) {
        for (int32_t i = 0; i < groupCount; ++i) {
            ObjectGroup group;
            group.complete = 1;
            GroupReadResult result = ReadGroupRecord(in.p, in.end, group, slots, kClipboardRecordVersion);
            // A truncated record ends the group list, while a group that fails in another way is
            // dropped and the next one is read.
            if (result == GroupReadResult::Truncated) break;
            if (result == GroupReadResult::Ok && !group.members.empty() && ClaimMembers(group, taken))
                newGroups.push_back(std::move(group));
        }
    }
    if (pasted.empty()) return;
    MobjSelection* selection = Owner().Selection();
    if (selection && !selection->selected.empty()) selection->Select(nullptr, true, false, false);
    for (auto& object : pasted) {
        // The raw pointer is taken before the move empties the unique_ptr. The layer then owns the
        // object, and the selection only refers to it. Appending puts pasted objects on top in
        // drawing order.
        Mobj* raw = object.get();
        objects.push_back(std::move(object));
        if (selection && !selection->Contains(raw)) selection->selected.push_back(raw);
    }
    for (ObjectGroup& group : newGroups)
        groups.push_back(std::move(group));
    // Events go out after objects, groups and selection are all in place, so listeners see the
    // finished paste. One event with a null object stands for the whole batch.
    NotifyMeasureEvent(&Owner(), kEventObjectsAdded, nullptr);
    NotifyMeasureEvent(&Owner(), kEventSelectionChanged, selection ? selection->view : nullptr);
    RunChangeCallback();
}
