// LayerSetStorage.cpp - saving and loading a layer set's blob, and the measurement files it exports.
#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <unordered_set>
#include <vector>

#include <wx/filedlg.h>

#include "measure/layers/BlobCursor.h"
#include "measure/layers/LayerMessages.h"
#include "measure/layers/LayerSet.h"
#include "measure/layers/LayerSetBlob.h"
#include "measure/layers/MeasureEvents.h"
#include "measure/objects/Mobj.h"
#include "measure/objects/MobjRecord.h"
#include "platform/lingo/Lingo.h"
#include "platform/picfile/SafeFileWriter.h"

namespace {

// GetBlobSize and SaveToBlob both cut the name here, so the counted length and the written length
// agree. With its terminator the longest name takes 32 units, which is the most LoadFromBlob
// accepts.
std::u16string MagnificationName(const ImageCalibration& calibration) {
    return calibration.magnification.substr(0, 31);
}

// Names of the oldest layer records are 8-bit text in the writer's code page.
std::u16string FromCp1252(const std::string& text) {
    std::u16string out;
    iconv_t cd = iconv_open("UTF-16LE", "CP1252");
    // Without a converter each byte becomes the code point of the same number. That matches the
    // code page except in 0x80 to 0x9F: byte 0x80 becomes U+0080 here, where iconv gives the euro
    // sign U+20AC.
    if (cd == iconv_t(-1)) {
        for (unsigned char c : text)
            out += char16_t(c);
        return out;
    }
    std::vector<char> buffer(text.size() * 4 + 4);
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size(), outLeft = buffer.size();
    char* outPtr = buffer.data();
    iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    // Units are counted from the space iconv used, so if it stops at a byte it cannot convert, the
    // name is what came out before it. The loop joins the low and the high byte by hand, which
    // does not depend on the byte order of the machine: AC 20 gives 0x20AC.
    size_t units = (buffer.size() - outLeft) / 2;
    for (size_t i = 0; i < units; ++i)
        out += char16_t(uint8_t(buffer[2 * i]) | uint8_t(buffer[2 * i + 1]) << 8);
    return out;
}

void ShowError(const LayerSet& set, const char* key) {
    GetLayerMessages().showError(set.OwnerView(), key);
}

}  // namespace

// Must mirror SaveToBlob field by field, because callers allocate by this number and the writer
// has no bound of its own. The 59 fixed bytes are 36 for magic, digest and size, 8 for layer count
// and current index, 12 for unit index and resolution, 1 for the name's count and 2 for its
// terminator.
uint32_t LayerSet::GetBlobSize(bool withLayers) const {
    uint32_t size = 59 + 2 * uint32_t(MagnificationName(calibration).size());
    if (!withLayers) return size;
    for (const auto& layer : layers_) {
        // A layer's fixed part is 4 bytes for the object count, 4 for the visible flag and 128 for
        // the 64-unit name, which makes 136. The other 4 hold the group count.
        size += 136 + 4;
        for (const auto& object : layer->objects)
            size += object->GetRecordSize();
        for (const ObjectGroup& group : layer->groups)
            size += group.GetRecordSize();
    }
    return size;
}

// The buffer must hold GetBlobSize(withLayers) bytes for the same flag. Without layers the count
// is 0 and the current index -1, so such a blob carries the calibration and loads as a set with no
// layers.
bool LayerSet::SaveToBlob(uint8_t* buffer, bool withLayers) const {
    if (!buffer) return false;
    uint32_t size = GetBlobSize(withLayers);
    BlobWriteCursor out{buffer + kBlobHeaderSize};
    out.Put(int32_t(withLayers ? layers_.size() : 0));
    out.Put(int32_t(withLayers ? currentIndex_ : -1));
    out.Put(calibration.unitIndex);
    out.Put(calibration.resolution);
    std::u16string magnification = MagnificationName(calibration);
    // The count includes the terminator: "10X" is stored as 4 followed by four units.
    out.Put(uint8_t(magnification.size() + 1));
    for (char16_t c : magnification)
        out.Put(uint16_t(c));
    out.Put(uint16_t(0));
    if (withLayers) {
        for (const auto& layer : layers_) {
            out.Put(int32_t(layer->objects.size()));
            out.Put(int32_t(layer->visible ? 1 : 0));
            // The field has a fixed 64 units; zero filling and the cut at 63 guarantee a
            // terminator and leave no stray memory in the blob.
            char16_t name[64] = {};
            std::copy_n(layer->name.begin(), std::min<size_t>(layer->name.size(), 63), name);
            for (char16_t c : name)
                out.Put(uint16_t(c));
            // An object that cannot be written ends the save before magic, size and digest are
            // stored, so the buffer is not a loadable blob then.
            for (const auto& object : layer->objects)
                if (!object->Write(out.p, 0, 0)) return false;
            out.Put(int32_t(layer->groups.size()));
            const CLayer& owner = *layer;
            // Members are pointers in memory and positions in the blob. The reader turns them back
            // through its own object list, so the objects must be written first and in the order
            // of layer->objects.
            for (const ObjectGroup& group : layer->groups)
                WriteGroup(out.p, group, [&](const Mobj* m) { return int32_t(owner.PositionOf(m)); });
        }
    }
    // The header comes last because the digest needs the finished body. It covers everything from
    // byte 32 on, including the size, so the size has to be stored before the digest is taken.
    std::memcpy(buffer, BlobMagic(kBlobVersion), 16);
    std::memcpy(buffer + 32, &size, 4);
    BlobDigest({buffer + 32, size - 32}, buffer + 16);
    return true;
}

// Magic, size and digest are checked before anything is changed, so a blob refused at that stage
// leaves the present layers alone. Past Clear() the old content is gone, and a failure ends in an
// empty set.
bool LayerSet::LoadFromBlob(const uint8_t* blob, size_t length) {
    if (!blob) return false;
    int version = length >= 16 ? BlobVersionOfMagic(blob) : 0;
    if (version == 0) {
        ShowError(*this, "ids_errorfile");
        return false;
    }
    uint32_t size = 0;
    // A blob shorter than the header leaves size at 0, which the next test refuses. That test also
    // has to run before the digest, since size - 32 would wrap for a smaller size.
    if (length >= kBlobHeaderSize) std::memcpy(&size, blob + 32, 4);
    uint8_t digest[16];
    if (size < kBlobHeaderSize || size > length ||
        (BlobDigest({blob + 32, size - 32}, digest), std::memcmp(digest, blob + 16, 16) != 0)) {
        ShowError(*this, "ids_errordata");
        return false;
    }
    SetLayerLoading(true);
    Clear();
    // Reading ends at the stored size, not at the length passed in; bytes behind the blob are
    // ignored.
    BlobCursor in{blob + kBlobHeaderSize, blob + size};
    int32_t layerCount = 0, currentIndex = 0, unitIndex = 0;
    bool ok = in.Get(layerCount) && in.Get(currentIndex) && currentIndex >= -1 && in.Get(unitIndex);
    if (ok) {
        calibration.unitIndex = unitIndex;
        // Older versions lack some fields: the resolution is read from version 5 on and the
        // magnification name from version 22 on. For a blob without them the value is not assigned
        // here.
        if (version >= 5) ok = in.Get(calibration.resolution);
    }
    if (ok && version >= 22) {
        uint8_t n = 0;
        std::u16string name;
        ok = in.Get(n) && n <= 32 && in.Wide(name, n);
        // A count of 1 is just the terminator, so an empty stored name does not replace the
        // calibration's name. The minimum also covers a name without a terminator, where find
        // returns npos.
        if (ok && n >= 2) calibration.magnification = name.substr(0, std::min(name.find(u'\0'), size_t(31)));
    }
    // Every layer record takes at least its fixed part, so a count beyond that cannot be honest.
    ok = ok && layerCount >= 0 && size_t(layerCount) <= in.Remaining() / 8;
    for (int32_t i = 0; ok && i < layerCount; ++i) {
        CLayer* layer = NewLayerForLoad();
        // The layer moves in.p forward only when it was read completely. A failed layer is taken
        // out again and ends the loop.
        if (!layer->LoadFromBlob(in.p, in.end, version)) {
            layers_.pop_back();
            ok = false;
        }
    }
    if (!ok) {
        Clear();
        // Loading mode was switched on above, so both ways out must switch it off, here before the
        // error message appears.
        SetLayerLoading(false);
        return FailLoad();
    }
    // An index of -1 or one beyond the last layer is no error; no layer is selected here then.
    if (currentIndex >= 0 && currentIndex < int(layers_.size())) {
        current_ = layers_[size_t(currentIndex)].get();
        currentIndex_ = currentIndex;
    }
    SetLayerLoading(false);
    InvalidateView();
    NotifyMeasureEvent(this, kEventSetLoaded, this);
    return true;
}

// The common end of a load that failed after the old content was dropped: empty set, no current
// layer, one message. It returns false so that callers can return its result directly.
bool LayerSet::FailLoad() {
    Clear();
    SetCurrentLayer(-1);
    ShowError(*this, "ids_errordata");
    return false;
}

// Works on a copy of the cursor and hands the position back only on success. Some failures return
// with objects already in the layer; LayerSet::LoadFromBlob relies on discarding the whole layer
// then.
bool CLayer::LoadFromBlob(const uint8_t*& cursor, const uint8_t* end, int version) {
    Clear();
    BlobCursor in{cursor, end};
    int32_t count = 0, shown = 0;
    if (!in.Get(count) || !in.Get(shown) || count < 0) return false;
    visible = shown ? 1 : 0;
    if (version <= 2) {
        // Up to version 2 the name is a field of 64 single bytes. An empty one keeps the name the
        // layer already has. Version 1 has 212 more bytes behind it, which must be skipped to
        // reach the object records.
        std::string raw;
        if (!in.Text(raw, 64)) return false;
        raw = raw.substr(0, std::min(raw.find('\0'), size_t(63)));
        if (!raw.empty()) name = FromCp1252(raw).substr(0, 63);
        if (version == 1 && !in.Skip(212)) return false;
    } else {
        std::u16string field;
        if (!in.Wide(field, 64)) return false;
        // Forcing the last unit to zero means the search below finds an end, so a field filled to
        // the brim gives 63 units.
        field[63] = 0;
        name = field.substr(0, field.find(u'\0'));
    }
    // Each object record holds at least its size and class code.
    if (size_t(count) > in.Remaining() / 8) return false;
    for (int32_t i = 0; i < count; ++i) {
        std::unique_ptr<Mobj> object = CreateMobjFromRecord(in.p, in.end, version, this);
        if (!object) {
            Clear();
            GetLayerMessages().showError(Owner().OwnerView(), "ids_errorfile");
            return false;
        }
        // Objects from a blob count as finished, and values computed earlier are dropped so that
        // they are not taken for current ones.
        object->finished = true;
        object->intensityCache.reset();
        object->luaValues.clear();
        objects.push_back(std::move(object));
        // Its position is known: a search for it would make reading many objects quadratic.
        PostEventAt(int(objects.size()) - 1, kEventObjectFinished);
    }
    if (version >= 9) {
        int32_t groupCount = 0;
        if (!in.Get(groupCount) || groupCount < 0) return false;
        // Group records name their members by position, so this list has to follow the order in
        // which the objects were just read.
        std::vector<Mobj*> list;
        for (const auto& object : objects)
            list.push_back(object.get());
        bool reported = false;
        // Shared by all groups of the layer, so ClaimMembers can see what earlier groups took. A
        // group it refuses, or one without members, is left out without a message.
        std::unordered_set<const Mobj*> taken;
        for (int32_t i = 0; i < groupCount; ++i) {
            ObjectGroup group;
            group.complete = 1;
            GroupReadResult result = ReadGroupRecord(in.p, in.end, group, list, version);
            if (result == GroupReadResult::Truncated) return false;
            if (result == GroupReadResult::BadMembers) {
                // The record was read to its end and is dropped; the groups after it still belong here.
                if (!reported) GetLayerMessages().showError(Owner().OwnerView(), "ids_errorfile");
                reported = true;
                continue;
            }
            if (!group.members.empty() && ClaimMembers(group, taken)) groups.push_back(std::move(group));
        }
    }
    cursor = in.p;
    return true;
}

// The blob starts at the stream's present position, so it may lie inside a larger file. After a
// successful read the stream stands directly behind it.
bool LayerSet::LoadBlobFromFile(std::FILE* stream) {
    if (!stream) return false;
    uint8_t header[kBlobHeaderSize];
    long start = std::ftell(stream);
    bool ok = start >= 0 && std::fread(header, 1, sizeof header, stream) == sizeof header;
    uint32_t size = 0;
    if (ok) std::memcpy(&size, header + 32, 4);
    long fileEnd = -1;
    if (ok && std::fseek(stream, 0, SEEK_END) == 0) fileEnd = std::ftell(stream);
    // The stored size is compared with what the file still holds before memory is allocated, so a
    // damaged size cannot ask for up to 4 GB. If ftell failed, fileEnd is -1 and lies below start.
    ok = ok && size >= kBlobHeaderSize && fileEnd >= start && uint64_t(fileEnd - start) >= size &&
         std::fseek(stream, start + long(kBlobHeaderSize), SEEK_SET) == 0;
    if (!ok) {
        ShowError(*this, "ids_errordata");
        return false;
    }
    std::vector<uint8_t> blob(size);
    std::memcpy(blob.data(), header, kBlobHeaderSize);
    if (std::fread(blob.data() + kBlobHeaderSize, 1, size - kBlobHeaderSize, stream) !=
        size - kBlobHeaderSize) {
        ShowError(*this, "ids_errordata");
        return false;
    }
    return LoadFromBlob(blob.data(), blob.size());
}

bool LayerSet::WriteMsm(const std::string& path) {
    std::vector<uint8_t> blob(GetBlobSize(true));
    // Written beside the target and renamed over it, so a failed save keeps the old file.
    bool ok = SaveToBlob(blob.data(), true) && WriteFileSafely(path, [&blob](int fd) {
                  size_t done = 0;
                  // write may take fewer bytes than offered, so the loop continues from where the
                  // last call stopped. A result of zero or less ends it, and the short total then
                  // counts as failure.
                  while (done < blob.size()) {
                      ssize_t n = write(fd, blob.data() + done, blob.size() - done);
                      if (n <= 0) break;
                      done += size_t(n);
                  }
                  // close stands first so that the descriptor is closed after a failed write too.
                  // Its result matters, since some write errors are reported only there.
                  return close(fd) == 0 && done == blob.size();
              });
    if (!ok) {
        ShowError(*this, "ids_msmsavefailed");
        return false;
    }
    return true;
}

void LayerSet::ExportMsm() {
    wxString filter = wxString::Format("%s|%s|*.*||", "Measurement File|*.msm",
                                       wxString::FromUTF8(lingo_string_utf8("ids_allfiles")));
    // wxWidgets expects description and pattern in pairs, so the two closing bars have to go.
    filter.RemoveLast(2);
    wxFileDialog dialog(view_, wxFileSelectorPromptStr, wxEmptyString, wxEmptyString, filter,
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK) return;
    std::string path = dialog.GetPath().utf8_string();
    // The extension is added only while the measurement filter is chosen: "a" becomes "a.msm", but
    // stays "a" under the all-files filter. The comparison is case-sensitive.
    if (!path.ends_with(".msm") && dialog.GetFilterIndex() == 0) path += ".msm";
    WriteMsm(path);
}
