// Reading and writing the ".tft" container in its three layouts.
#include "platform/picfile/TftContainer.h"

#include <bzlib.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/picfile/DecodeBudget.h"
#include "platform/picfile/InputFile.h"

namespace {

constexpr uint8_t kTftJpegHead[10] = {'p', 'j', 'p', 'j', 'p', 'j', 'p', 'j', 'p', 'j'};
constexpr size_t kTftFileHeader = 14;
constexpr size_t kTftInfoHeader = 40;
constexpr size_t kTftLayerHead = 36;
// Layer blobs above this size are not measurement layers.
constexpr uint32_t kTftMaxLayerBytes = 1u << 28;
// Files above this size are not containers this program writes.
constexpr off_t kTftMaxFileBytes = off_t(1) << 32;
// bzip2 turns one byte of stream into at most about 1.4 million bytes (a long run of one value); a
// plain-coloured picture saved compressed comes close to that, so the compressed layout is held to
// this bound rather than the tighter one of the other picture formats.
constexpr uint64_t kTftBzip2MaxExpansion = 1'500'000;

// Reads the lowest byte first whatever the machine's byte order: 0x36, 0, 0, 0 gives 54.
uint32_t TftU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void TftPutU32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

// Looks at the first ten bytes, so the caller must already hold that many; both callers have the
// full 14.
bool IsTftPlainHead(const uint8_t* head) {
    return head[0] == 'B' && head[1] == 'M' && head[6] == 0 && head[7] == 0 && head[8] == 0 && head[9] == 0;
}

// Checks the 40-byte header and the picture's size against the decode budget; gives the byte counts of
// table and rows and an empty text when fine.
std::string CheckTftInfo(const uint8_t* info, uint64_t& tableBytes, uint64_t& rowBytes) {
    // Copied out because the header may sit at an address that is not aligned for the struct, such
    // as 14 bytes into the file's data.
    BitmapInfoHeader h;
    std::memcpy(&h, info, sizeof h);
    if (h.biSize != 40 || h.biPlanes != 1 || h.biCompression != 0) return "Bad BITMAPINFOHEADER";
    if (h.biWidth <= 0 || h.biHeight <= 0 || uint32_t(h.biWidth) > kMaxSide ||
        uint32_t(h.biHeight) > kMaxSide)
        return "Bad BITMAPINFOHEADER";
    if (h.biBitCount != 1 && h.biBitCount != 4 && h.biBitCount != 8 && h.biBitCount != 24)
        return "BitCount not supported";
    // SIZE_MAX takes the place of the file size, which is not known here. ReadTftPlain compares
    // the byte counts with the data itself, and ReadTftCompressed asks again with the stream's
    // real size.
    if (!DecodeSizeAcceptable(uint32_t(h.biWidth), uint32_t(h.biHeight), h.biBitCount, SIZE_MAX))
        return "Low memory";
    // Four bytes for each possible pixel value: 8 bits give 1024 bytes, 1 bit gives 8, and 24 bits
    // have no table.
    tableBytes = h.biBitCount <= 8 ? 4ull << h.biBitCount : 0;
    // Rows are padded to whole 32-bit words. A width of 5 at 24 bits is 120 bits, (120 + 31) / 32
    // = 4 words, so 16 bytes a row, times the height. The sums are 64-bit so they cannot wrap
    // before the callers compare them.
    rowBytes = (uint64_t(h.biBitCount) * uint64_t(h.biWidth) + 31) / 32 * 4 * uint64_t(h.biHeight);
    return {};
}

// A bitmap block (header, table, rows) from the bytes after the 14-byte file header.
DibBuffer MakeTftDib(const uint8_t* info, uint64_t tableBytes, uint64_t rowBytes, const uint8_t* rest) {
    DibBuffer block(static_cast<uint8_t*>(std::malloc(size_t(kTftInfoHeader + tableBytes + rowBytes))));
    if (!block) return nullptr;
    std::memcpy(block.get(), info, kTftInfoHeader);
    BitmapInfoHeader& h = *DibHeader(block.get());
    // The colour count is not used: the table always has its full size.
    h.biClrUsed = h.biBitCount <= 8 ? 1u << h.biBitCount : 0;
    h.biClrImportant = 0;
    h.biSizeImage = uint32_t(rowBytes);
    // ReadTftCompressed passes null and decompresses straight into the block; table and rows hold
    // no defined values until that succeeds.
    if (rest) std::memcpy(block.get() + kTftInfoHeader, rest, size_t(tableBytes + rowBytes));
    return block;
}

// The layer blob at `data`: its 36-byte head gives its total length in bytes 32 to 35.
std::vector<uint8_t> TakeTftLayers(const uint8_t* data, size_t available) {
    if (available < kTftLayerHead) return {};
    uint32_t length = TftU32(data + 32);
    // The length counts the head itself, so anything under 36 is invalid. A bad blob only yields
    // no layers; the image already read stays.
    if (length < kTftLayerHead || length > available) return {};
    return {data, data + length};
}

std::string TftErrorCode(int code) {
    char text[32];
    std::snprintf(text, sizeof text, "Error code: %d", code);
    return text;
}

bool ReadTftWhole(const std::string& path, std::vector<uint8_t>& data, std::string& message) {
    struct stat st;
    int fd = OpenInputFile(path, st);
    if (fd < 0) {
        // A pipe or device holds nothing to read until some other program writes to it.
        message = errno == EISDIR   ? TftErrorCode(EISDIR)
                  : errno == EINVAL ? "Failed to read file"
                                    : std::strerror(errno);
        return false;
    }
    // Tested before the buffer is sized, so an oversized file costs no memory.
    if (st.st_size > kTftMaxFileBytes) {
        ::close(fd);
        message = TftErrorCode(EFBIG);
        return false;
    }
    try {
        data.resize(size_t(st.st_size));
    } catch (const std::bad_alloc&) {
        ::close(fd);
        message = "Low memory";
        return false;
    }
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::read(fd, data.data() + done, data.size() - done);
        // A signal that interrupts the read is no error; the same range is asked for again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            message = TftErrorCode(errno);
            ::close(fd);
            return false;
        }
        // The file may have become shorter since its size was taken. The loop then stops, and the
        // resize below trims the buffer so that later length checks see only bytes that were read.
        if (n == 0) break;
        done += size_t(n);
    }
    data.resize(done);
    ::close(fd);
    return true;
}

void ReadTftPlain(const std::vector<uint8_t>& data, bool wantLayers, TftReadResult& out) {
    if (data.size() < kTftFileHeader + kTftInfoHeader) {
        out.message = "Failed to read file";
        return;
    }
    uint64_t table = 0, rows = 0;
    out.message = CheckTftInfo(data.data() + kTftFileHeader, table, rows);
    if (!out.message.empty()) return;
    // The size field covers headers, table and rows but not the layers. A 10 x 10 picture at 8
    // bits has rows of 12 bytes, so it must say 54 + 1024 + 120 = 1198. The comparison is done in
    // 64 bits, so a picture too big for the 32-bit field cannot match by wrapping.
    if (uint64_t(TftU32(data.data() + 2)) != 54 + table + rows) {
        out.message = "Invalid file size";
        return;
    }
    uint64_t end = kTftFileHeader + kTftInfoHeader + table + rows;
    // The size field may agree with the header while the file is cut short, so the real length is
    // tested before MakeTftDib copies from it.
    if (end > data.size()) {
        out.message = "Failed to read file";
        return;
    }
    out.image =
        MakeTftDib(data.data() + kTftFileHeader, table, rows, data.data() + kTftFileHeader + kTftInfoHeader);
    if (!out.image) {
        out.message = "Low memory";
        return;
    }
    // Whatever follows the rows is offered as the layer blob, which carries its own length.
    if (wantLayers) out.layers = TakeTftLayers(data.data() + end, data.size() - size_t(end));
}

// Pulls decompressed bytes out of a bzip2 stream held in memory.
class TftBzip2Source {
  public:
    // The stream keeps a pointer into `data`, so the vector must outlive this object and must not
    // be resized meanwhile.
    explicit TftBzip2Source(const std::vector<uint8_t>& data) {
        ok_ = BZ2_bzDecompressInit(&stream_, 0, 0) == BZ_OK;
        stream_.next_in = reinterpret_cast<char*>(const_cast<uint8_t*>(data.data()));
        // bzlib counts input in an unsigned int; the size is clamped because a plain cast of 4 GiB
        // would give 0.
        stream_.avail_in = unsigned(std::min<size_t>(data.size(), UINT32_MAX));
    }
    ~TftBzip2Source() {
        // Only a stream that was set up may be ended.
        if (ok_) BZ2_bzDecompressEnd(&stream_);
    }
    // True when exactly `length` bytes arrived.
    bool Read(uint8_t* out, size_t length) {
        while (length > 0) {
            // Once the stream has ended or was never set up, a request for more bytes fails at
            // once. A request of zero bytes still succeeds, since the loop is not entered.
            if (!ok_ || ended_) return false;
            // The output count is an unsigned int too, so long reads go in pieces of at most 1
            // GiB.
            unsigned chunk = unsigned(std::min<size_t>(length, 1u << 30));
            stream_.next_out = reinterpret_cast<char*>(out);
            stream_.avail_out = chunk;
            int rc = BZ2_bzDecompress(&stream_);
            size_t got = chunk - stream_.avail_out;
            out += got;
            length -= got;
            // The end of the stream is not a failure in itself: if the last bytes wanted came with
            // it, the loop ends and the answer is true; otherwise the next turn fails.
            if (rc == BZ_STREAM_END)
                ended_ = true;
            else if (rc != BZ_OK || (got == 0 && stream_.avail_in == 0))
                return false;
        }
        return true;
    }

  private:
    bz_stream stream_{};
    bool ok_ = false;
    bool ended_ = false;
};

// Each Read goes on where the one before stopped, so the parts must be read in stream order: file
// header, bitmap header, table and rows, layer length, layers.
void ReadTftCompressed(const std::vector<uint8_t>& data, bool wantLayers, TftReadResult& out) {
    TftBzip2Source source(data);
    uint8_t head[kTftFileHeader + kTftInfoHeader];
    if (!source.Read(head, kTftFileHeader)) {
        out.message = "Failed to read file";
        return;
    }
    // Data that is not bzip2 has already failed above with the read message; this one is for a
    // sound stream that holds something else.
    if (!IsTftPlainHead(head)) {
        out.message = "Bad syntax";
        return;
    }
    if (!source.Read(head + kTftFileHeader, kTftInfoHeader)) {
        out.message = "Failed to read file";
        return;
    }
    uint64_t table = 0, rows = 0;
    out.message = CheckTftInfo(head + kTftFileHeader, table, rows);
    if (!out.message.empty()) return;
    if (uint64_t(TftU32(head + 2)) != 54 + table + rows) {
        out.message = "Invalid file size";
        return;
    }
    // The plain layout holds its rows in the file; a stream must be long enough to expand to them.
    BitmapInfoHeader h;
    std::memcpy(&h, head + kTftFileHeader, sizeof h);
    // Done before MakeTftDib, so a short stream that claims a huge picture is turned away before
    // the block is allocated.
    if (!DecodeSizeAcceptable(uint32_t(h.biWidth), uint32_t(h.biHeight), h.biBitCount, data.size(),
                              kTftBzip2MaxExpansion)) {
        out.message = "Bad BITMAPINFOHEADER";
        return;
    }
    // Kept in a local until table and rows have fully arrived. ReadTftAny takes a set out.image as
    // success and clears the message, so a half-filled block must not get there.
    DibBuffer image = MakeTftDib(head + kTftFileHeader, table, rows, nullptr);
    if (!image) {
        out.message = "Low memory";
        return;
    }
    if (!source.Read(image.get() + kTftInfoHeader, size_t(table + rows))) {
        out.message = "Failed to read file";
        return;
    }
    out.image = std::move(image);
    if (!wantLayers) return;
    // A damaged layer part leaves the image without layers.
    uint8_t lengthBytes[4];
    if (!source.Read(lengthBytes, 4)) return;
    uint32_t length = TftU32(lengthBytes);
    // A length of 0 is what EncodeTft stores for an image without layers.
    if (length == 0 || length > kTftMaxLayerBytes) return;
    std::vector<uint8_t> blob;
    // Grows with the data that actually arrives, so a false length allocates nothing big.
    for (size_t done = 0; done < length;) {
        // Pieces of 1 MiB: a length of 2,500,000 is read as 1,048,576, again 1,048,576 and then
        // 402,848 bytes.
        size_t step = std::min<size_t>(length - done, 1 << 20);
        blob.resize(done + step);
        if (!source.Read(blob.data() + done, step)) return;
        done += step;
    }
    // Reached only when the whole length arrived; a partial blob is dropped with the local vector.
    out.layers = std::move(blob);
}

// Needs at least the 14 head bytes, which ReadTftAny has checked; the subtraction below relies on
// this as well, or it would wrap.
void ReadTftJpeg(const std::vector<uint8_t>& data, bool wantLayers, TftReadResult& out) {
    uint32_t length = TftU32(data.data() + 10);
    // An empty JPEG part, like one that does not decode, leaves both image and message empty, so
    // callers must test the image and not the message.
    if (length == 0) return;
    if (uint64_t(length) > data.size() - kTftFileHeader) {
        out.message = "Invalid file size";
        return;
    }
    DecodedImage decoded = DecodeJpeg(data.data() + kTftFileHeader, length);
    if (!decoded.dib) return;
    out.image = std::move(decoded.dib);
    // The layer blob begins right after the JPEG's stated length, not where the decoder happened
    // to stop.
    size_t end = kTftFileHeader + length;
    if (wantLayers) out.layers = TakeTftLayers(data.data() + end, data.size() - end);
}

TftReadResult ReadTftAny(const std::string& path, bool wantLayers) {
    TftReadResult out;
    std::vector<uint8_t> data;
    if (!ReadTftWhole(path, data, out.message)) return out;
    if (data.size() < kTftFileHeader) {
        out.message = "Failed to read file";
        return out;
    }
    // The order of the tests decides the layout. The JPEG head and the "BM" head are recognised by
    // their bytes; everything else is tried as bzip2, whose streams begin with "BZ" and so never
    // match the plain head.
    if (std::memcmp(data.data(), kTftJpegHead, sizeof kTftJpegHead) == 0) {
        // The kind is set before the layout is read, so it is known even when reading fails.
        out.kind = 2;
        ReadTftJpeg(data, wantLayers, out);
    } else if (IsTftPlainHead(data.data())) {
        out.kind = 0;
        ReadTftPlain(data, wantLayers, out);
    } else {
        out.kind = 1;
        ReadTftCompressed(data, wantLayers, out);
    }
    if (out.image) out.message.clear();
    return out;
}

// write may take fewer bytes than offered, so the rest is offered again. A result of 0 counts as
// failure, since repeating it could go on forever. A length of 0 succeeds without a call, which
// lets EncodeTft pass an empty layer vector.
bool TftWriteAll(int fd, const uint8_t* data, size_t length) {
    while (length > 0) {
        ssize_t put = ::write(fd, data, length);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        data += put;
        length -= size_t(put);
    }
    return true;
}

// File header and bitmap exactly as the plain layout stores them.
std::vector<uint8_t> BuildTftBitmap(const uint8_t* dib) {
    // A copy, so the changes below do not touch the caller's bitmap.
    BitmapInfoHeader h = *DibHeader(dib);
    uint64_t table = h.biBitCount <= 8 ? 4ull << h.biBitCount : 0;
    uint64_t rows = DibStride(h) * DibHeight(h);
    std::vector<uint8_t> bytes(size_t(54 + table + rows), 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    // The same sum that the readers check: layers are left out even though they are appended
    // later.
    TftPutU32(&bytes[2], uint32_t(54 + table + rows));
    // Where the rows start: 54 + 1024 = 1078 at 8 bits, 54 at 24 bits.
    TftPutU32(&bytes[10], uint32_t(54 + table));
    // Zero stands for a full-size table, which is what the file gets.
    h.biClrUsed = 0;
    h.biClrImportant = 0;
    h.biCompression = 0;
    h.biSizeImage = uint32_t(rows);
    std::memcpy(&bytes[14], &h, 40);
    // Tables shorter than the full size are padded with black entries.
    size_t entries = DibColorEntries(*DibHeader(dib));
    // The entry count comes from the caller's header, as the copy's count is already 0. The
    // smaller size wins, so extra entries cannot run into the rows, and 24-bit pictures copy none.
    std::memcpy(&bytes[54], dib + 40, std::min<size_t>(entries * 4, size_t(table)));
    // DibPixels finds the source rows, because a short table there puts them at another offset
    // than in the file.
    std::memcpy(&bytes[size_t(54 + table)], DibPixels(dib), size_t(rows));
    return bytes;
}

bool EncodeTftCompressed(int fd, const std::vector<uint8_t>& plain, int ratio) {
    // Ratio 0 gives block size 1, 50 gives 5 and 100 gives 9; the clamp keeps ratios outside 0 to
    // 100 within what bzlib accepts.
    int blockSize = std::clamp(1 + ratio * 8 / 100, 1, 9);
    bz_stream stream{};
    if (BZ2_bzCompressInit(&stream, blockSize, 0, 0) != BZ_OK) return false;
    stream.next_in = reinterpret_cast<char*>(const_cast<uint8_t*>(plain.data()));
    stream.avail_in = unsigned(plain.size());
    std::vector<char> out(1 << 16);
    bool ok = true;
    int rc = BZ_FINISH_OK;
    while (ok && rc != BZ_STREAM_END) {
        stream.next_out = out.data();
        stream.avail_out = unsigned(out.size());
        // All input is handed over at the start, so every call asks to finish. BZ_FINISH_OK means
        // more output is waiting, and the loop empties the buffer until BZ_STREAM_END.
        rc = BZ2_bzCompress(&stream, BZ_FINISH);
        ok = (rc == BZ_FINISH_OK || rc == BZ_STREAM_END) &&
             TftWriteAll(fd, reinterpret_cast<uint8_t*>(out.data()), out.size() - stream.avail_out);
    }
    // Runs after a failed write too, to release the compressor's memory.
    BZ2_bzCompressEnd(&stream);
    return ok;
}

bool EncodeTftJpeg(int fd, const EncodeRequest& request, int ratio) {
    // The head in front of the JPEG must state its length, so the JPEG is first encoded into a
    // file in memory and copied out afterwards.
    int memory = ::memfd_create("tftjpeg", MFD_CLOEXEC);
    if (memory < 0) return false;
    // EncodeJpeg gets a duplicate, so `memory` stays open for reading the result back.
    int writer = ::dup(memory);
    EncodeRequest jpeg;
    jpeg.dib = request.dib;
    // Ratio 0 is taken as quality 90.
    jpeg.option = ratio > 0 ? ratio : 90;
    bool ok = writer >= 0 && EncodeJpeg(writer, jpeg);
    off_t length = ok ? ::lseek(memory, 0, SEEK_END) : -1;
    // The head has 32 bits for the length, and 0 would be read back as no image.
    ok = ok && length > 0 && length <= off_t(UINT32_MAX);
    std::vector<uint8_t> bytes;
    if (ok) {
        bytes.resize(size_t(length));
        // pread names its offset; the position shared with the duplicate stands at the end by now.
        ok = ::pread(memory, bytes.data(), bytes.size(), 0) == ssize_t(bytes.size());
    }
    ::close(memory);
    if (!ok) return false;
    uint8_t head[kTftFileHeader];
    std::memcpy(head, kTftJpegHead, sizeof kTftJpegHead);
    TftPutU32(head + 10, uint32_t(bytes.size()));
    return TftWriteAll(fd, head, sizeof head) && TftWriteAll(fd, bytes.data(), bytes.size());
}

}  // namespace

bool IsTftPath(const std::string& path) {
    size_t dot = path.find_last_of('.');
    size_t slash = path.find_last_of('/');
    // A dot before the last slash belongs to a folder: "a.tft/b" is not a container path.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
    std::string ext = path.substr(dot + 1);
    // Setting bit 0x20 turns a capital ASCII letter into its small one, so "TFT" and "Tft" match
    // too.
    return ext.size() == 3 && (ext[0] | 0x20) == 't' && (ext[1] | 0x20) == 'f' && (ext[2] | 0x20) == 't';
}

TftReadResult ReadTftFile(const std::string& path, bool wantLayers) {
    return ReadTftAny(path, wantLayers);
}

DibBuffer ReadTftImage(const std::string& path) {
    // The size field is checked here too: unchecked, a few bytes of header could claim any size.
    return ReadTftAny(path, false).image;
}

bool CanEncodeTft(const BitmapInfoHeader& h) {
    int bits = h.biBitCount;
    // The height must be positive because CheckTftInfo refuses anything else on reading.
    return !IsRawFrameDib(h) && h.biCompression == kBiRgb && h.biHeight > 0 &&
           (bits == 1 || bits == 4 || bits == 8 || bits == 24);
}

bool EncodeTft(int fd, const EncodeRequest& request, int kind, int ratio) {
    bool ok = false;
    if (kind == 2) {
        ok = EncodeTftJpeg(fd, request, ratio) &&
             TftWriteAll(fd, request.layers.data(), request.layers.size());
    } else {
        std::vector<uint8_t> bytes = BuildTftBitmap(request.dib);
        if (kind == 1) {
            uint8_t length[4];
            // The prefix is written even for an empty blob. The other kinds have none, and their
            // readers take the length from the blob's own head.
            TftPutU32(length, uint32_t(request.layers.size()));
            bytes.insert(bytes.end(), length, length + 4);
            bytes.insert(bytes.end(), request.layers.begin(), request.layers.end());
            ok = EncodeTftCompressed(fd, bytes, ratio);
        } else {
            ok = TftWriteAll(fd, bytes.data(), bytes.size()) &&
                 TftWriteAll(fd, request.layers.data(), request.layers.size());
        }
    }
    // close comes first so that the descriptor is released whether or not encoding worked; an
    // error it reports fails the save.
    return ::close(fd) == 0 && ok;
}
