// DibClipboard.cpp - images to and from the clipboard as "image/bmp", and the copy of an image part.
#include "view/DibClipboard.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include <algorithm>
#include <cstring>

#include "files/PackedDib.h"

namespace {

// Turns packed image blocks into "image/bmp" bytes and back, and moves those bytes through the
// clipboard. Copying puts this 14-byte header in front of the block; reading strips it when
// present and leaves the checking to DibFromClipboard. Each clipboard function holds a
// wxClipboardLocker, which closes the clipboard on every return path. CropDib stands apart and
// cuts a part out of an image in memory.
constexpr size_t kBmpFileHeaderSize = 14;

// Writes byte by byte because the header fields at offsets 2 and 10 are not aligned for a 32-bit
// store, and the order must be little-endian on any host.
void PutLe32(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        at[i] = uint8_t(value >> (8 * i));
}

}  // namespace

std::vector<uint8_t> DibToBmpBytes(const uint8_t* dib) {
    if (!dib) return {};
    const BitmapInfoHeader& h = *DibHeader(dib);
    const size_t size = DibBlockSize(h);
    std::vector<uint8_t> bytes(kBmpFileHeaderSize + size);
    bytes[0] = 'B';
    bytes[1] = 'M';
    PutLe32(&bytes[2], uint32_t(bytes.size()));
    // Counted from the start of the file: pixels at 40 in the block are recorded as 54. Bytes 6 to
    // 9 stay zero from the vector's construction.
    PutLe32(&bytes[10], uint32_t(kBmpFileHeaderSize + DibPixelOffset(h)));
    std::memcpy(bytes.data() + kBmpFileHeaderSize, dib, size);
    return bytes;
}

DibBuffer DibFromBmpBytes(const uint8_t* data, size_t length) {
    // Without the signature, or with fewer than 14 bytes, the data is passed on whole as a bare
    // packed block.
    if (data && length >= kBmpFileHeaderSize && data[0] == 'B' && data[1] == 'M') {
        data += kBmpFileHeaderSize;
        length -= kBmpFileHeaderSize;
    }
    return DibFromClipboard(data, length);
}

bool CopyDibToClipboard(const uint8_t* dib) {
    if (!dib) return false;
    wxClipboardLocker lock;
    if (!lock) return false;
    const std::vector<uint8_t> bytes = DibToBmpBytes(dib);
    auto* object = new wxCustomDataObject(wxDataFormat(kDibTransferFormat));
    object->SetData(bytes.size(), bytes.data());
    // The clipboard takes ownership of the object, so it is on the heap and not deleted here.
    return wxTheClipboard->SetData(object);
}

bool ClipboardHasDib() {
    wxClipboardLocker lock;
    // The locker offers only operator!, hence the double negation.
    return !!lock && wxTheClipboard->IsSupported(wxDataFormat(kDibTransferFormat));
}

DibBuffer ReadClipboardDib() {
    wxClipboardLocker lock;
    if (!lock || !wxTheClipboard->IsSupported(wxDataFormat(kDibTransferFormat))) return nullptr;
    wxCustomDataObject object{wxDataFormat(kDibTransferFormat)};
    if (!wxTheClipboard->GetData(object)) return nullptr;
    return DibFromBmpBytes(static_cast<const uint8_t*>(object.GetData()), object.GetSize());
}

DibBuffer CropDib(const uint8_t* dib, int left, int top, int width, int height) {
    if (!dib || width <= 0 || height <= 0) return nullptr;
    const BitmapInfoHeader& h = *DibHeader(dib);
    const int fullHeight = int(DibHeight(h));
    // Pixels narrower than a byte are refused, since the row copy below works in whole bytes.
    if (left < 0 || top < 0 || left + width > h.biWidth || top + height > fullHeight || h.biBitCount % 8 != 0)
        return nullptr;
    DibBuffer out = AllocateDib(width, height, h.biBitCount, h.biCompression);
    if (!out) return nullptr;
    BitmapInfoHeader& o = *DibHeader(out.get());
    o.biXPelsPerMeter = h.biXPelsPerMeter;
    o.biYPelsPerMeter = h.biYPelsPerMeter;
    // The smaller colour table bounds the copy, so it neither reads past the source's table nor
    // writes into the new pixels.
    const size_t tableBytes = std::min(DibPixelOffset(o), DibPixelOffset(h)) - sizeof(BitmapInfoHeader);
    std::memcpy(out.get() + sizeof(BitmapInfoHeader), dib + sizeof(BitmapInfoHeader), tableBytes);
    const size_t pixelBytes = h.biBitCount / 8;
    for (int y = 0; y < height; ++y) {
        // Rows are stored from the bottom: picture row r is stored row height - 1 - r.
        const uint8_t* from =
            DibPixels(dib) + DibStride(h) * size_t(fullHeight - 1 - (top + y)) + pixelBytes * left;
        // With a full height of 100, top 10 and height 20, y = 0 copies stored row 89 to row 19,
        // and y = 19 copies row 70 to row 0.
        uint8_t* to = DibPixels(out.get()) + DibStride(o) * size_t(height - 1 - y);
        std::memcpy(to, from, pixelBytes * width);
    }
    return out;
}
