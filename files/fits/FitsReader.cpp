// Reading FITS images into pictures: grey, Bayer mosaic and three-plane colour, 8 or 16 bits.
#include <fcntl.h>
#include <fitsio.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "files/FileDemosaic.h"
#include "files/fits/FitsFile.h"
#include "files/fits/FitsHeaderCheck.h"
#include "files/fits/FitsImageUnit.h"
#include "files/fits/FitsSampleScale.h"

extern char** environ;

namespace {

struct FitsReadHandle {
    fitsfile* file = nullptr;
    ~FitsReadHandle() {
        int status = 0;
        if (file) fits_close_file(file, &status);
    }
};

// The program that decodes compressed images, beside the running program; its descriptor for the
// samples; how long it may take before the reader gives up on the file, and how often the reader looks.
constexpr const char* kFitsDecoderName = "vireon-fitsdecode";
constexpr int kFitsDecoderSampleFile = 3;
constexpr std::chrono::seconds kFitsDecodeTime{60};
constexpr std::chrono::milliseconds kFitsDecodePoll{2};

std::string FitsDecoderPath() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : (self.parent_path() / kFitsDecoderName).string();
}

// Whether the child ended well within the decode time; one that overruns it is killed.
bool AwaitFitsDecoder(pid_t child) {
    const auto end = std::chrono::steady_clock::now() + kFitsDecodeTime;
    int wait = 0;
    pid_t done = 0;
    while ((done = waitpid(child, &wait, WNOHANG)) == 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(kFitsDecodePoll);
    if (done == 0) {
        kill(child, SIGKILL);
        waitpid(child, &wait, 0);
    }
    return done == child && WIFEXITED(wait) && WEXITSTATUS(wait) == 0;
}

// Reads the samples of a compressed image into `out` through the decoder program. Tile decoders trust
// the compressed bytes, so a damaged tile can crash them or keep them busy: the decoder writes into a
// memory file it shares with the reader, and a decoder that fails, dies or overruns its time costs only
// this picture.
bool ReadCompressedFitsSamples(const std::string& path, int type, size_t count, uint8_t* out) {
    const size_t bytes = count * size_t(FitsSampleBytes(type));
    const std::string decoder = FitsDecoderPath();
    int memory = memfd_create("fits-samples", MFD_CLOEXEC);
    if (memory >= 0 && memory <= kFitsDecoderSampleFile) {
        // The descriptor the decoder reads must differ from it, or the copy would keep its close-on-exec.
        const int moved = fcntl(memory, F_DUPFD_CLOEXEC, kFitsDecoderSampleFile + 1);
        close(memory);
        memory = moved;
    }
    if (decoder.empty() || memory < 0 || ftruncate(memory, off_t(bytes)) != 0) {
        if (memory >= 0) close(memory);
        return false;
    }
    const std::string typeText = std::to_string(type), countText = std::to_string(count);
    char* const argv[] = {const_cast<char*>(kFitsDecoderName), const_cast<char*>(path.c_str()),
                          const_cast<char*>(typeText.c_str()), const_cast<char*>(countText.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, memory, kFitsDecoderSampleFile);
    pid_t child = 0;
    bool read = posix_spawn(&child, decoder.c_str(), &actions, nullptr, argv, environ) == 0 &&
                AwaitFitsDecoder(child);
    posix_spawn_file_actions_destroy(&actions);
    if (read) {
        void* samples = mmap(nullptr, bytes, PROT_READ, MAP_SHARED, memory, 0);
        read = samples != MAP_FAILED;
        if (read) {
            std::memcpy(out, samples, bytes);
            munmap(samples, bytes);
        }
    }
    close(memory);
    return read;
}

long ReadFitsLongKey(fitsfile* file, const char* name) {
    int status = 0;
    long value = 0;
    if (fits_read_key_lng(file, name, &value, nullptr, &status) != 0) return 0;
    return value;
}

std::string ReadFitsTextKey(fitsfile* file, const char* name) {
    int status = 0;
    char value[FLEN_VALUE] = {};
    if (fits_read_key_str(file, name, value, nullptr, &status) != 0) return {};
    return value;
}

uint16_t FitsSample16(const uint8_t* samples, size_t index) {
    uint16_t v;
    std::memcpy(&v, samples + 2 * index, 2);
    return v;
}

}  // namespace

void FlipRawRows(uint8_t* samples, int width, int height, int bytesPerSample) {
    if (!samples || width <= 0 || height <= 1) return;
    size_t row = size_t(width) * size_t(bytesPerSample);
    std::vector<uint8_t> temp(row);
    for (int i = 0; i < height / 2; ++i) {
        uint8_t* a = samples + row * size_t(i);
        uint8_t* b = samples + row * size_t(height - 1 - i);
        std::memcpy(temp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, temp.data(), row);
    }
}

DibBuffer ReadFitsImage(const std::string& path) {
    // The FITS library trusts the headers it reads, so they are checked first.
    if (CheckFitsHeaders(path) != FitsHeaderVerdict::kReadable) return nullptr;
    FitsReadHandle handle;
    int status = 0;
    // The disk-file opener takes the name literally: no extended-name syntax.
    if (fits_open_diskfile(&handle.file, path.c_str(), READONLY, &status) != 0) {
        handle.file = nullptr;
        return nullptr;
    }
    if (!MoveToFitsImageUnit(handle.file)) return nullptr;
    int axes = 0, bitpix = 0;
    LONGLONG size[3] = {};
    if (fits_get_img_dim(handle.file, &axes, &status) != 0 || (axes != 2 && axes != 3)) return nullptr;
    if (fits_get_img_sizell(handle.file, axes, size, &status) != 0) return nullptr;
    if (axes == 3 && size[2] != 3) return nullptr;
    if (size[0] <= 0 || size[1] <= 0 || size[0] > INT32_MAX || size[1] > INT32_MAX) return nullptr;
    if (fits_get_img_type(handle.file, &bitpix, &status) != 0) return nullptr;
    if (bitpix != 16 && bitpix != 8) return nullptr;
    bool deep = bitpix == 16;
    int width = int(size[0]), height = int(size[1]), planes = axes == 3 ? 3 : 1;

    // The picture is allocated first: its size check bounds the sample buffer too.
    DibBuffer picture = AllocateDib(width, height, deep ? 48 : 24);
    if (!picture) return nullptr;
    size_t count = size_t(width) * size_t(height) * size_t(planes);
    size_t bytes = deep ? 2 : 1;
    std::vector<uint8_t> samples;
    try {
        samples.resize(count * bytes);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    // The stored integers are read unscaled (16-bit ones are signed) and turned into picture samples
    // here: the library's own scaling cannot give negative or fractional physical values as unsigned ones.
    const int type = deep ? TSHORT : TBYTE;
    if (fits_is_compressed_image(handle.file, &status)) {
        if (!ReadCompressedFitsSamples(path, type, count, samples.data())) return nullptr;
    } else {
        LONGLONG first[3] = {1, 1, 1};
        if (fits_set_bscale(handle.file, 1.0, 0.0, &status) != 0 ||
            fits_read_pixll(handle.file, type, first, LONGLONG(count), nullptr, samples.data(), nullptr,
                            &status) != 0)
            return nullptr;
    }
    ScaleFitsSamples(samples.data(), count, deep, ReadFitsScaling(handle.file));
    std::string colourType = ReadFitsTextKey(handle.file, "COLORTYP");
    long bitDepth = deep ? ReadFitsLongKey(handle.file, "BITDEPTH") : 0;

    BitmapInfoHeader& h = *DibHeader(picture.get());
    size_t stride = DibStride(h);
    uint8_t* pixels = DibPixels(picture.get());
    uint32_t code = axes == 2 ? BayerCodeForFileText(colourType.c_str(), height) : 0;
    FileDemosaicRoutine demosaic = GetFileDemosaicRoutine();
    if (code != 0 && demosaic) {
        FlipRawRows(samples.data(), width, height, int(bytes));
        // A depth is meaningful only for 16-bit one-plane data of 9 to 16 bits.
        bool depthKnown = deep && bitDepth >= 9 && bitDepth <= 16;
        uint8_t depth = uint8_t(!deep ? 8 : depthKnown ? bitDepth : 16);
        demosaic(code, width, height, samples.data(), pixels, depth, deep ? 48 : 24);
        if (depthKnown && bitDepth <= 15) h.biBitCount = uint16_t(3 * bitDepth);
        return picture;
    }
    size_t planeSize = size_t(width) * size_t(height);
    for (int y = 0; y < height; ++y) {
        // The file's first row is the top row, which is stored last.
        uint8_t* row = pixels + stride * size_t(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            size_t at = size_t(y) * size_t(width) + size_t(x);
            for (int c = 0; c < 3; ++c) {
                // Blue, green, red in the picture; planes are red, green, blue.
                size_t index = planes == 3 ? size_t(2 - c) * planeSize + at : at;
                if (deep) {
                    uint16_t v = FitsSample16(samples.data(), index);
                    std::memcpy(row + 6 * size_t(x) + 2 * size_t(c), &v, 2);
                } else {
                    row[3 * size_t(x) + size_t(c)] = samples[index];
                }
            }
        }
    }
    if (planes == 3 && deep && IsDeepRgbBitCount(int(bitDepth))) h.biBitCount = uint16_t(bitDepth);
    return picture;
}
