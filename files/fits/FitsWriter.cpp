// Writing pictures and raw frames as FITS files, through a temporary file renamed into place.
#include <fcntl.h>
#include <fitsio.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "files/FileDemosaic.h"
#include "files/fits/FitsFile.h"
#include "files/fits/FitsKeywords.h"
#include "platform/picfile/PicFile.h"
#include "platform/picfile/TemporaryFiles.h"

namespace {

// A fresh name beside the target, so the rename stays on one file system.
std::string MakeFitsTempName(const std::string& path) {
    // The folder keeps its slash: "/a/b.fits" gives "/a/". A bare file name gives an empty folder,
    // and the temporary name is then relative to the working directory, as the target is.
    size_t slash = path.find_last_of('/');
    std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    RemoveStaleTemporaries(folder);
    std::string pattern = folder + ".fits-XXXXXX";
    // mkstemp writes the chosen letters over the six X's, so it needs a writable buffer that ends
    // in a zero.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    // An empty name stands for failure; Create() turns it into FILE_NOT_CREATED.
    if (fd < 0) return {};
    ::close(fd);
    // The library creates its files itself and refuses an existing one.
    ::unlink(name.data());
    return name.data();
}

// Owns the temporary file of one save. The order is Create(), writes through File(), then
// Finish(); leaving at any point before the rename lets the destructor delete the temporary, so an
// existing target stays as it was.
class FitsOutput {
  public:
    explicit FitsOutput(const std::string& path) : path_(path), temp_(MakeFitsTempName(path)) {}
    ~FitsOutput() {
        if (file_) {
            int ignored = 0;
            fits_close_file(file_, &ignored);
        }
        // Still set only when the rename did not happen.
        if (!temp_.empty()) ::unlink(temp_.c_str());
        if (hold_ >= 0) ::close(hold_);
    }

    int Create(int compression) {
        int status = 0;
        if (temp_.empty()) return FILE_NOT_CREATED;
        if (fits_create_diskfile(&file_, temp_.c_str(), &status) != 0) {
            file_ = nullptr;
            return status;
        }
        // The library keeps its descriptor to itself: a second one holds the file while it is written.
        hold_ = ::open(temp_.c_str(), O_RDONLY | O_CLOEXEC);
        // Without the second descriptor the save goes on, merely without the hold.
        if (hold_ >= 0) HoldTemporary(hold_);
        // Indexed by `compression`: 2 picks RICE_1. With 0, or a number outside 1 to 3, no type is
        // set. The choice has to come before fits_create_img, which lays out the image by it.
        static const int kFitsCompressionTypes[] = {0, GZIP_1, RICE_1, HCOMPRESS_1};
        if (compression >= 1 && compression <= 3 &&
            fits_set_compression_type(file_, kFitsCompressionTypes[compression], &status) != 0)
            return status;
        return 0;
    }

    fitsfile* File() { return file_; }

    // Closes the file and, when everything went well, moves it onto the target.
    int Finish(int status) {
        // CFITSIO closes the file even when `status` already holds an error, and keeps that error.
        // Closing also flushes, so a full disk may show only here, before the rename.
        fits_close_file(file_, &status);
        // Keeps the destructor from closing the file a second time.
        file_ = nullptr;
        if (status != 0) return status;
        if (std::rename(temp_.c_str(), path_.c_str()) != 0) return FILE_NOT_CREATED;
        temp_.clear();
        return 0;
    }

  private:
    std::string path_;
    // Empty when no name could be made or once the file has been moved onto the target.
    std::string temp_;
    fitsfile* file_ = nullptr;
    int hold_ = -1;
};

// Writes all planes in one run, counting from sample 1, as CFITSIO does. `count` is in samples,
// not bytes.
int WriteFitsSamples(fitsfile* file, int dataType, size_t count, void* samples) {
    int status = 0;
    fits_write_img(file, dataType, 1, LONGLONG(count), samples, &status);
    return status;
}

}  // namespace

int WriteFitsMonoImage(const std::string& path, const uint8_t* image, const FitsWriteParams& params) {
    if (!image) return kFitsNotImplemented;
    const BitmapInfoHeader& h = *DibHeader(image);
    if (!IsRawFrameDib(h)) return kFitsNotImplemented;
    int width = h.biWidth, height = int(DibHeight(h)), bits = h.biBitCount;
    bool deep = bits > 8;
    size_t count = size_t(width) * size_t(height);
    size_t bytes = deep ? 2 : 1;
    // Top row first: the stored rows are reversed into a copy, stretched when asked.
    std::vector<uint8_t> samples;
    // Raw rows are taken as packed, with no padding between them. Copying before FitsOutput exists
    // means that a lack of memory leaves no file behind.
    try {
        samples.assign(DibPixels(image), DibPixels(image) + count * bytes);
    } catch (const std::bad_alloc&) {
        return kFitsNoMemory;
    }
    // Depths of 8 and 16 bits already fill their sample type, so only those between are shifted.
    bool stretched = params.stretch && bits >= 9 && bits <= 15;
    if (stretched) {
        for (size_t i = 0; i < count; ++i) {
            uint16_t v;
            std::memcpy(&v, &samples[2 * i], 2);
            // Moves the top bit to bit 15: at 12 bits the shift is 4, and 4095 becomes 65520.
            v = uint16_t(v << (16 - bits));
            std::memcpy(&samples[2 * i], &v, 2);
        }
    }
    FlipRawRows(samples.data(), width, height, int(bytes));

    FitsOutput out(path);
    if (int status = out.Create(params.compression)) return status;
    int status = 0;
    long axes[2] = {width, height};
    // FITS has no unsigned 16-bit type: USHORT_IMG stores signed values with a BZERO of 32768, so
    // 0 is stored as -32768. TUSHORT below lets the library do that shift.
    if (fits_create_img(out.File(), deep ? USHORT_IMG : BYTE_IMG, 2, axes, &status) != 0) return status;
    if ((status = WriteFitsSamples(out.File(), deep ? TUSHORT : TBYTE, count, samples.data())) != 0)
        return status;
    // CFITSIO calls do nothing once `status` is nonzero, so the keyword writes go unchecked one by
    // one and Finish() gets the first error.
    WriteFitsKeywords(out.File(), params, &status);
    if (const char* text = BayerFileTextForCode(h.biCompression, height)) {
        // Where red lies in the first 2 x 2 cell of the file.
        unsigned offX = (std::strcmp(text, "GRBG") == 0 || std::strcmp(text, "BGGR") == 0) ? 1 : 0;
        // Offsets count from 0: RGGB gives 0, 0, GRBG gives X 1 and Y 0, and BGGR gives 1, 1.
        unsigned offY = (std::strcmp(text, "GBRG") == 0 || std::strcmp(text, "BGGR") == 0) ? 1 : 0;
        fits_write_key(out.File(), TSTRING, "COLORTYP", const_cast<char*>(text), "Bayer mosaic", &status);
        fits_write_key(out.File(), TSTRING, "BAYERPAT", const_cast<char*>(text), "Bayer pattern", &status);
        fits_write_key(out.File(), TUINT, "BAYOFFX", &offX, "Bayer offset X", &status);
        fits_write_key(out.File(), TUINT, "BAYOFFY", &offY, "Bayer offset Y", &status);
    }
    // Tells readers that unshifted 12-bit samples end at 4095. Stretched ones span the 16-bit
    // range, so the keyword is left out.
    if (bits >= 9 && bits <= 15 && !params.stretch) {
        unsigned depth = unsigned(bits);
        fits_write_key(out.File(), TUINT, "BITDEPTH", &depth, "Bit Depth", &status);
    }
    return out.Finish(status);
}

// Colour samples are copied unshifted whatever `params.stretch` says; the shift belongs to the
// one-plane writer.
int WriteFitsImage(const std::string& path, const uint8_t* image, const FitsWriteParams& params) {
    if (!image) return kFitsNotImplemented;
    const BitmapInfoHeader& h = *DibHeader(image);
    if (IsRawFrameDib(h)) return WriteFitsMonoImage(path, image, params);
    int bits = h.biBitCount;
    // Only depths divisible by 3, such as 24 and 48, can be colour here. If the conversion gives
    // null, the picture is written as colour after all.
    if (params.greyCheck && bits % 3 == 0 && picfile_checkgreyscale(image)) {
        if (uint8_t* grey = picfile_convertgreyscale(image, 0)) {
            // The one-plane writer refuses whatever IsRawFrameDib does not accept, so the grey
            // copy is tagged first. The copy belongs to this function and is freed on success and
            // failure alike.
            DibHeader(grey)->biCompression = MakeFourCC("YYYY");
            int status = WriteFitsMonoImage(path, grey, params);
            PicFile_Free(grey);
            return status;
        }
    }
    bool deep = IsDeepRgbBitCount(bits);
    bool grey8 = bits == 8 && IsGray8Dib(image);
    if (!deep && bits != 24 && !grey8) return kFitsNotImplemented;
    int width = h.biWidth, height = int(DibHeight(h));
    size_t plane = size_t(width) * size_t(height);
    size_t bytes = deep ? 2 : 1;
    int planes = grey8 ? 1 : 3;
    std::vector<uint8_t> samples;
    try {
        samples.resize(plane * size_t(planes) * bytes);
    } catch (const std::bad_alloc&) {
        return kFitsNoMemory;
    }
    size_t stride = DibStride(h);
    const uint8_t* pixels = DibPixels(image);
    for (int y = 0; y < height; ++y) {
        // Rows are stored bottom up and `stride` may include padding: with 4 rows, y = 0 reads
        // stored row 3. The output has no padding.
        const uint8_t* row = pixels + stride * size_t(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            size_t at = size_t(y) * size_t(width) + size_t(x);
            if (grey8) {
                samples[at] = row[x];
                continue;
            }
            for (int c = 0; c < 3; ++c) {
                // Plane 0 red, 1 green, 2 blue from the pixel's blue, green, red samples.
                size_t dst = (size_t(c) * plane + at) * bytes;
                // For the second pixel of a 24-bit row, red (c = 0) comes from byte 1 * 3 + 2 = 5
                // and goes to position 1 of plane 0.
                std::memcpy(&samples[dst], row + (size_t(x) * 3 + size_t(2 - c)) * bytes, bytes);
            }
        }
    }
    FitsOutput out(path);
    if (int status = out.Create(params.compression)) return status;
    int status = 0;
    // The third axis is ignored for grey, where only two are announced.
    long axes[3] = {width, height, 3};
    if (fits_create_img(out.File(), deep ? USHORT_IMG : BYTE_IMG, planes == 3 ? 3 : 2, axes, &status) != 0)
        return status;
    // A 100 x 50 picture with 2-byte samples fills 30000 bytes, which makes 15000 samples.
    if ((status = WriteFitsSamples(out.File(), deep ? TUSHORT : TBYTE, samples.size() / bytes,
                                   samples.data())) != 0)
        return status;
    // Keeps the RGB mark off 8-bit grey, the one single-plane case that gets this far.
    if (bits > 8)
        fits_write_key(out.File(), TSTRING, "COLORTYP", const_cast<char*>("RGB"), "Color type", &status);
    if (deep) {
        unsigned depth = unsigned(bits);
        fits_write_key(out.File(), TUINT, "BITDEPTH", &depth, "Bit Depth", &status);
    }
    WriteFitsKeywords(out.File(), params, &status);
    return out.Finish(status);
}
