// JpegCodec.cpp - reads and writes JPEG files, with the layer data in an APP10 segment; CMYK files open
// as colour.
#include <cstdio>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

#include <unistd.h>
#include <csetjmp>
#include <cstring>

#include "platform/picfile/Codec.h"
#include "platform/picfile/DecodeBudget.h"
#include "platform/picfile/PicFile.h"

namespace {

// Layer data travels in one APP10 segment behind this signature.
constexpr uint8_t kLayerSignature[] = {'V', 'i', 'r', 'e', 'o', 'n', 'L', 'a', 'y', 'e', 'r', 's', 0};
constexpr int kLayerMarker = JPEG_APP0 + 10;

constexpr int kGreyComponents = 1;
constexpr int kColourComponents = 3;
constexpr int kInkComponents = 4;
constexpr unsigned kSampleTop = 255;

// mgr must stay the first member: libjpeg keeps only a pointer to it, and the handlers cast that
// pointer back to reach jump and warnings.
struct JpegError {
    jpeg_error_mgr mgr;
    jmp_buf jump;
    int warnings = 0;
};

// libjpeg requires that error_exit does not return, so this jumps to the setjmp in RunRead or
// RunWrite. The jump runs no destructors, which is why whatever needs freeing lives in the state
// structs their callers hold.
void ErrorExit(j_common_ptr cinfo) {
    longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1);
}

// libjpeg only warns about a truncated stream and fills the rest with grey; a warning is a failure here,
// and the first one ends the read at once.
void EmitMessage(j_common_ptr cinfo, int level) {
    // Levels from 0 up are trace messages; a negative one marks damaged data.
    if (level >= 0) return;
    ++reinterpret_cast<JpegError*>(cinfo->err)->warnings;
    ErrorExit(cinfo);
}

void Silent(j_common_ptr) {}

// jpeg_std_error fills the whole table, so the replacements have to follow it.
void InstallErrors(JpegError& err) {
    jpeg_std_error(&err.mgr);
    err.mgr.error_exit = ErrorExit;
    err.mgr.emit_message = EmitMessage;
    err.mgr.output_message = Silent;
}

// Lives in DecodeJpeg, outside the calls that a jump abandons, so its destructor runs on success
// and failure alike.
struct JpegReadState {
    jpeg_decompress_struct cinfo{};
    JpegError err;
    DibBuffer dib;
    std::vector<uint8_t> layers;
    bool hasLayers = false;
    std::vector<uint8_t> inkRow;
    ~JpegReadState() { jpeg_destroy_decompress(&cinfo); }
};

// The first segment with the signature wins; APP10 segments without it are passed over. A segment
// of just the 13 signature bytes gives empty layers but sets hasLayers, which tells empty data
// from none.
void TakeLayers(JpegReadState& s) {
    for (jpeg_saved_marker_ptr m = s.cinfo.marker_list; m; m = m->next) {
        if (m->marker != kLayerMarker || m->data_length < sizeof kLayerSignature) continue;
        if (std::memcmp(m->data, kLayerSignature, sizeof kLayerSignature) != 0) continue;
        s.layers.assign(m->data + sizeof kLayerSignature, m->data + m->data_length);
        s.hasLayers = true;
        return;
    }
}

// a × b / 255, rounded to the nearest integer (the exact quotient is never halfway).
uint8_t MulDivTop(unsigned a, unsigned b) {
    // For example, 200 × 128 is 25600, plus 127 is 25727, and divided by 255 gives 100.
    return uint8_t((a * b + kSampleTop / 2) / kSampleTop);
}

// One row of CMYK samples as libjpeg hands them (YCCK already turned into CMYK) to blue, green, red. A file
// with an Adobe segment stores its inks inverted, as 255 for no ink.
void InksToBgr(const uint8_t* ink, uint8_t* bgr, JDIMENSION width, bool inverted) {
    for (JDIMENSION x = 0; x < width; ++x, ink += kInkComponents, bgr += kColourComponents) {
        // The light an ink lets through, 0 to 255: a plain sample of 55 and an inverted one of 200
        // both give 200.
        auto light = [&](int c) { return inverted ? unsigned(ink[c]) : kSampleTop - ink[c]; };
        const unsigned black = light(3);
        // Yellow holds back blue, magenta green and cyan red, hence the reversed order; black then
        // dims all three.
        bgr[0] = MulDivTop(light(2), black);
        bgr[1] = MulDivTop(light(1), black);
        bgr[2] = MulDivTop(light(0), black);
    }
}

bool ReadRow(JpegReadState& s, bool inks) {
    // Taken before the read, because jpeg_read_scanlines advances output_scanline.
    JSAMPROW row = PictureRow(s.dib.get(), s.cinfo.output_scanline);
    if (!inks) return jpeg_read_scanlines(&s.cinfo, &row, 1) == 1;
    JSAMPROW ink = s.inkRow.data();
    if (jpeg_read_scanlines(&s.cinfo, &ink, 1) != 1) return false;
    InksToBgr(ink, row, s.cinfo.output_width, s.cinfo.saw_Adobe_marker);
    return true;
}

bool RunRead(JpegReadState& s, const uint8_t* data, size_t size) {
    if (setjmp(s.err.jump)) return false;
    jpeg_create_decompress(&s.cinfo);
    jpeg_mem_src(&s.cinfo, data, static_cast<unsigned long>(size));
    // Has to precede jpeg_read_header, which would otherwise skip these segments; 0xFFFF keeps
    // them whole.
    jpeg_save_markers(&s.cinfo, kLayerMarker, 0xFFFF);
    jpeg_read_header(&s.cinfo, TRUE);
    // The saved markers live in the image's memory pool, which finishing the decompression frees.
    TakeLayers(s);
    const int components = s.cinfo.num_components;
    const bool inks = components == kInkComponents &&
                      (s.cinfo.jpeg_color_space == JCS_CMYK || s.cinfo.jpeg_color_space == JCS_YCCK);
    if (components != kGreyComponents && components != kColourComponents && !inks) return false;
    if (s.cinfo.image_width > kMaxSide || s.cinfo.image_height > kMaxSide) return false;
    // Tests the declared size before AllocateDib takes memory for it: 1000 x 1000 in colour counts
    // as 3,000,000 bytes.
    if (!DecodeSizeAcceptable(s.cinfo.image_width, s.cinfo.image_height, components * 8, size)) return false;
    s.cinfo.mem->max_memory_to_use = static_cast<long>(PictureDecodeBudget());
    bool grey = components == kGreyComponents;
    // Set between header and start, because reading the header chooses a default and starting acts
    // on it. libjpeg turns YCCK into CMYK but not inks into BGR, so ReadRow does that last step.
    s.cinfo.out_color_space = inks ? JCS_CMYK : (grey ? JCS_GRAYSCALE : JCS_EXT_BGR);
    jpeg_start_decompress(&s.cinfo);
    s.dib = AllocateDib(int32_t(s.cinfo.output_width), int32_t(s.cinfo.output_height), grey ? 8 : 24);
    if (!s.dib) return false;
    if (inks) s.inkRow.resize(size_t(s.cinfo.output_width) * kInkComponents);
    while (s.cinfo.output_scanline < s.cinfo.output_height)
        if (!ReadRow(s, inks)) return false;
    // Reads on to the end marker, so damage met behind the last row still fails the read.
    jpeg_finish_decompress(&s.cinfo);
    return s.err.warnings == 0;
}

// The destructor closes file only while it is still set, which covers the early returns of
// EncodeJpeg.
struct JpegWriteState {
    jpeg_compress_struct cinfo{};
    JpegError err;
    FILE* file = nullptr;
    std::vector<uint8_t> row;
    std::vector<uint8_t> segment;
    ~JpegWriteState() {
        jpeg_destroy_compress(&cinfo);
        if (file) std::fclose(file);
    }
};

// Palette pixels become blue, green, red triples.
void ExpandPaletteRow(const uint8_t* dib, const uint8_t* src, uint8_t* out) {
    const BitmapInfoHeader& h = *DibHeader(dib);
    const uint8_t* table = dib + sizeof(BitmapInfoHeader);
    int bits = h.biBitCount;
    uint32_t entries = DibColorEntries(h);
    // The leftmost pixel sits in the high bits: at 4 bits, x = 3 is the low half of byte 1; at 1
    // bit, x = 10 is bit 5 of byte 1.
    for (int32_t x = 0; x < h.biWidth; ++x) {
        uint32_t index;
        if (bits == 8)
            index = src[x];
        else if (bits == 4)
            index = (src[x / 2] >> (x % 2 ? 0 : 4)) & 0xF;
        else
            index = (src[x / 8] >> (7 - x % 8)) & 1;
        // An index past a short table would otherwise read pixel bytes as a colour.
        if (index >= entries) index = 0;
        std::memcpy(out + 3 * x, table + 4 * index, 3);
    }
}

bool RunWrite(JpegWriteState& s, const EncodeRequest& request) {
    if (setjmp(s.err.jump)) return false;
    const BitmapInfoHeader& h = *DibHeader(request.dib);
    bool grey = IsGray8Dib(request.dib);
    bool palette = !grey && h.biBitCount <= 8;
    jpeg_create_compress(&s.cinfo);
    jpeg_stdio_dest(&s.cinfo, s.file);
    s.cinfo.image_width = JDIMENSION(h.biWidth);
    s.cinfo.image_height = DibHeight(h);
    s.cinfo.input_components = grey ? 1 : (h.biBitCount == 32 ? 4 : 3);
    s.cinfo.in_color_space = grey ? JCS_GRAYSCALE : (h.biBitCount == 32 ? JCS_EXT_BGRX : JCS_EXT_BGR);
    // The defaults depend on in_color_space and also reset the quality, so this call stands
    // between the two.
    jpeg_set_defaults(&s.cinfo);
    // An option outside 1 to 100, such as 0, means quality 90.
    int quality = request.option >= 1 && request.option <= 100 ? request.option : 90;
    jpeg_set_quality(&s.cinfo, quality, TRUE);
    jpeg_start_compress(&s.cinfo, TRUE);
    if (!s.segment.empty())
        jpeg_write_marker(&s.cinfo, kLayerMarker, s.segment.data(), unsigned(s.segment.size()));
    while (s.cinfo.next_scanline < s.cinfo.image_height) {
        const uint8_t* src = PictureRow(request.dib, s.cinfo.next_scanline);
        JSAMPROW row = const_cast<JSAMPROW>(src);
        if (palette) {
            ExpandPaletteRow(request.dib, src, s.row.data());
            row = s.row.data();
        }
        jpeg_write_scanlines(&s.cinfo, &row, 1);
    }
    jpeg_finish_compress(&s.cinfo);
    return true;
}

}  // namespace

// Damage, a size over the budget and an unsupported component count end with the same text,
// because RunRead answers only true or false.
DecodedImage DecodeJpeg(const uint8_t* data, size_t size) {
    DecodedImage out;
    out.error = kCorruptText;
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8) return out;
    JpegReadState s;
    InstallErrors(s.err);
    s.cinfo.err = &s.err.mgr;
    if (!RunRead(s, data, size)) return out;
    out.dib = std::move(s.dib);
    out.layers = std::move(s.layers);
    out.hasLayers = s.hasLayers;
    out.error.clear();
    return out;
}

bool EncodeJpeg(int fd, const EncodeRequest& request) {
    JpegWriteState s;
    s.file = ::fdopen(fd, "wb");
    if (!s.file) {
        ::close(fd);
        return false;
    }
    InstallErrors(s.err);
    s.cinfo.err = &s.err.mgr;
    s.row.resize(3 * size_t(DibHeader(request.dib)->biWidth));
    if (!request.layers.empty()) {
        // The layer data has to fit one segment with its signature; the refusal comes before
        // anything is written, and the destructor closes the file.
        if (request.layers.size() >= kJpegLayerLimit) return false;
        s.segment.assign(kLayerSignature, kLayerSignature + sizeof kLayerSignature);
        s.segment.insert(s.segment.end(), request.layers.begin(), request.layers.end());
    }
    if (!RunWrite(s, request)) return false;
    FILE* file = s.file;
    // Cleared so that the destructor does not close the stream a second time. It is closed here
    // because fclose can still report a failed write.
    s.file = nullptr;
    bool flushed = std::fflush(file) == 0 && !std::ferror(file);
    return std::fclose(file) == 0 && flushed;
}
