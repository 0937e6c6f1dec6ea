// PicFile.cpp - picfile's open and save calls: format detection, size limits, safe writes.
#include "platform/picfile/PicFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/picfile/Codec.h"
#include "platform/picfile/InputFile.h"
#include "platform/picfile/SafeFileWriter.h"
#include "platform/picfile/TftContainer.h"

namespace {

// Files above this size are not image files this program opens.
constexpr off_t kMaxFileBytes = off_t(1) << 31;

// Tells the format from the leading bytes alone, so a wrong extension does not matter when
// opening. Each test checks the size first, which keeps short input from being read past its end.
// A result of 0 matches no case in Decode and ends in its error text.
int DetectFormat(const uint8_t* data, size_t size) {
    if (size >= 2 && data[0] == 'B' && data[1] == 'M') return kPicFmtBmp;
    if (size >= 8 && std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) == 0) return kPicFmtPng;
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return kPicFmtJpeg;
    // Classic TIFF (version 42) and BigTIFF (version 43), in either byte order.
    if (size >= 4 && (std::memcmp(data, "II*\0", 4) == 0 || std::memcmp(data, "MM\0*", 4) == 0 ||
                      std::memcmp(data, "II+\0", 4) == 0 || std::memcmp(data, "MM\0+", 4) == 0))
        return kPicFmtTiff;
    return 0;
}

DecodedImage Decode(int format, const uint8_t* data, size_t size) {
    switch (format) {
        case kPicFmtBmp:
            return DecodeBmp(data, size);
        case kPicFmtPng:
            return DecodePng(data, size);
        case kPicFmtJpeg:
            return DecodeJpeg(data, size);
        case kPicFmtTiff:
            return DecodeTiff(data, size);
    }
    // Format 0 arrives here. The image stays null, which PicFile_OpenMemory takes as failure and
    // copies the error text into the record.
    DecodedImage unknown;
    unknown.error = u"The file is not an image format that can be opened.";
    return unknown;
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& data) {
    struct stat st;
    int fd = OpenInputFile(path, st);
    if (fd < 0) return false;
    // The limit is inclusive: a file of exactly 2147483648 bytes is still read, one byte more is
    // refused before any memory is reserved.
    bool ok = st.st_size <= kMaxFileBytes;
    if (ok) {
        data.resize(size_t(st.st_size));
        size_t done = 0;
        // One read may return fewer bytes than asked for, so the loop goes on from where the last
        // one stopped.
        while (done < data.size()) {
            ssize_t n = ::read(fd, data.data() + done, data.size() - done);
            if (n <= 0) break;
            done += size_t(n);
        }
        // A file that became shorter after its size was taken leaves a zero-filled tail in the
        // buffer; cutting to the bytes read keeps that tail from the decoders.
        data.resize(done);
    }
    ::close(fd);
    return ok;
}

// Layers go back to the caller only when it asked for them (layer-data size 1 on entry).
void HandOverLayers(uint8_t* info, bool asked, DecodedImage& decoded) {
    // Clearing both fields first means each early return below leaves a null pointer with size 0,
    // never a stale pair.
    picrec::Set<uint8_t*>(info, picrec::kLayerData, nullptr);
    picrec::Set<uint32_t>(info, picrec::kLayerDataSize, 0);
    if (!asked || !decoded.hasLayers || decoded.layers.empty()) return;
    // The copy comes from malloc because it outlives the decoded image and PicFile_Free releases
    // blocks with std::free.
    auto* copy = static_cast<uint8_t*>(std::malloc(decoded.layers.size()));
    if (!copy) return;
    std::memcpy(copy, decoded.layers.data(), decoded.layers.size());
    picrec::Set<uint8_t*>(info, picrec::kLayerData, copy);
    picrec::Set<uint32_t>(info, picrec::kLayerDataSize, uint32_t(decoded.layers.size()));
}

bool CanEncode(int format, const BitmapInfoHeader& h) {
    int bits = h.biBitCount;
    // Raw frames are taken out first, since their bit count alone could pass for a plain or deep
    // image. A 48-bit colour image that is not raw counts as deep: PNG and TIFF accept it, BMP and
    // JPEG do not.
    bool raw = IsRawFrameDib(h);
    bool plain = !raw && (bits == 1 || bits == 4 || bits == 8 || bits == 24 || bits == 32);
    bool deep = !raw && (IsDeepRgbBitCount(bits) || IsDeepGreyBitCount(bits));
    switch (format) {
        case kPicFmtBmp:
        case kPicFmtJpeg:
            return plain;
        case kPicFmtPng:
        case kPicFmtTiff:
            return plain || deep;
        case kPicFmtDng:
            return raw;
        case kPicFmtTft:
            return CanEncodeTft(h);
    }
    return false;
}

// Takes over the descriptor: the encoder called has to close it, as EncodePng does on its failure
// paths too, and an id without a case closes it here. TFT has no case because PicFile_Save calls
// EncodeTft itself.
bool Encode(int format, int fd, const EncodeRequest& request) {
    switch (format) {
        case kPicFmtBmp:
            return EncodeBmp(fd, request);
        case kPicFmtPng:
            return EncodePng(fd, request);
        case kPicFmtJpeg:
            return EncodeJpeg(fd, request);
        case kPicFmtTiff:
            return EncodeTiff(fd, request);
        case kPicFmtDng:
            return EncodeDng(fd, request);
    }
    ::close(fd);
    return false;
}

}  // namespace

uint8_t* PicFile_OpenMemory(const uint8_t* data, size_t size, uint8_t* info) {
    // The size field is both request and result, so the request must be read before the next lines
    // clear it.
    bool asked = picrec::LayerDataSize(info) != 0;
    picrec::Set<uint8_t*>(info, picrec::kLayerData, nullptr);
    picrec::Set<uint32_t>(info, picrec::kLayerDataSize, 0);
    if (!data || size == 0) {
        picrec::SetMessage(info, u"The file is empty.");
        return nullptr;
    }
    int format = DetectFormat(data, size);
    DecodedImage decoded = Decode(format, data, size);
    if (!decoded.dib) {
        picrec::SetMessage(info, decoded.error);
        return nullptr;
    }
    // A DNG file starts with a TIFF signature and is detected as TIFF; only the decoder's result
    // tells the two apart.
    picrec::Set<int32_t>(info, picrec::kFormatId, decoded.isDng ? kPicFmtDng : format);
    HandOverLayers(info, asked, decoded);
    return decoded.dib.release();
}

uint8_t* PicFile_Open(const std::string& path, uint8_t* info) {
    if (IsTftPath(path)) {
        bool asked = picrec::LayerDataSize(info) != 0;
        TftReadResult tft = ReadTftFile(path, asked);
        DecodedImage decoded;
        decoded.dib = std::move(tft.image);
        // Must be set before the next line moves the layers away.
        decoded.hasLayers = !tft.layers.empty();
        decoded.layers = std::move(tft.layers);
        // Runs before the image check so that the request value is gone from the size field on
        // failure as well.
        HandOverLayers(info, asked, decoded);
        if (!decoded.dib) {
            picrec::SetMessage(info, std::u16string(tft.message.begin(), tft.message.end()));
            return nullptr;
        }
        picrec::Set<int32_t>(info, picrec::kFormatId, kPicFmtTft);
        return decoded.dib.release();
    }
    std::vector<uint8_t> data;
    if (!ReadWholeFile(path, data)) {
        picrec::Set<uint32_t>(info, picrec::kLayerDataSize, 0);
        picrec::SetMessage(info, u"The file could not be read.");
        return nullptr;
    }
    // The layer size in the record is still untouched here, because PicFile_OpenMemory reads the
    // caller's request from it.
    return PicFile_OpenMemory(data.data(), data.size(), info);
}

int PicFile_Save(const std::string& path, const uint8_t* image, uint8_t* info) {
    int format = picrec::Get<int32_t>(info, picrec::kFormatId);
    // The extension table has no TFT entry, hence the separate path test. An unknown extension
    // gives 0, for which PicFile_GetFmtInfo returns null, so the save is refused below.
    if (format == kPicFmtAuto) format = IsTftPath(path) ? int(kPicFmtTft) : PicFile_GetExtFmt(path);
    if (!image || !CheckDib(image, DibBlockSize(*DibHeader(image)))) {
        picrec::SetMessage(info, u"The image is not valid.");
        return 0;
    }
    // Comes after the block check because CanEncode reads the header. The null test here also
    // covers the unchecked use of the format information further down.
    if (!PicFile_GetFmtInfo(format) || !CanEncode(format, *DibHeader(image))) {
        picrec::SetMessage(info, u"This file format cannot store this image.");
        return 0;
    }
    EncodeRequest request;
    request.dib = image;
    request.option = picrec::GetOptions(info).Value();
    const uint8_t* layers = picrec::LayerData(info);
    uint32_t layerSize = picrec::LayerDataSize(info);
    bool carries = PicFile_GetFmtInfo(format)->flags & kPicFlagLayers;
    // Layers that do not fit are left out and the picture is saved without them. For JPEG, 65000
    // bytes still go in and 65001 do not. The span only refers to the caller's memory, which must
    // stay valid until the write ends.
    if (carries && layers && layerSize && (format != kPicFmtJpeg || layerSize < kJpegLayerLimit))
        request.layers = std::span<const uint8_t>(layers, layerSize);
    bool ok = WriteFileSafely(path, [&](int fd) {
        // TFT also needs the kind and ratio from the record, which Encode does not receive.
        if (format == kPicFmtTft)
            return EncodeTft(fd, request, picrec::Get<int32_t>(info, kTftKindOffset),
                             picrec::Get<int32_t>(info, kTftRatioOffset));
        return Encode(format, fd, request);
    });
    if (!ok) picrec::SetMessage(info, kWriteText);
    return ok ? 1 : 0;
}

void PicFile_Free(void* block) {
    std::free(block);
}

// Expects a valid image, as only null is checked. The id is taken as it stands: 0 is not resolved
// by extension here and gives 0.
int PicFile_CanSave(const uint8_t* image, const uint8_t* probe) {
    if (!image || !probe) return 0;
    return CanEncode(picrec::Get<int32_t>(probe, picrec::kFormatId), *DibHeader(image)) ? 1 : 0;
}
