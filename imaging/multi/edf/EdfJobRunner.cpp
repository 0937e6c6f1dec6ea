// EdfJobRunner.cpp - reference choice, file loading and method dispatch of one focus-stacking job.
#include "imaging/multi/edf/EdfJobRunner.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "imaging/multi/edf/EdfFft.h"
#include "imaging/multi/edf/EdfPyramid.h"
#include "imaging/multi/edf/EdfPyramidFusion.h"
#include "imaging/multi/edf/EdfWorkerPool.h"
#include "imaging/ops/ImageBands.h"
#include "platform/picfile/PicFile.h"
#include "platform/pixwork/Pixwork.h"

namespace {

// The share of the progress scale handed to FuseEdfFft: all of it when the images are already in
// memory.
constexpr int kFullSpan = 100;
constexpr int kFileSpan = 90;  // the files' loading takes the first 10 percent
constexpr int kAutoReference = 0;

// The flag is nonzero while the job may go on. Relaxed order is enough because no other data is
// read on the strength of it.
bool Cancelled(const std::atomic<int32_t>& run) {
    return run.load(std::memory_order_relaxed) == 0;
}

// Moves the image of highest entropy to the front when the job asks for it.
void ChooseReference(std::vector<const uint8_t*>& pixels, int width, int height, const EdfParams& params) {
    if (params.values[kAutoReference] == 0) return;
    const int k = pwx_entropy(pixels.data(), int(pixels.size()), width, height);
    // Only two pointers trade places: with k = 2, images 0 1 2 3 become 2 1 0 3. An index of 0 or
    // below leaves the order as it was.
    if (k > 0) std::swap(pixels[0], pixels[size_t(k)]);
}

// Owns the opened blocks, so each return of the job frees them. The pixel pointers taken from them
// are valid only while this object lives, and a copy of it would free the blocks twice.
struct OpenFiles {
    std::vector<uint8_t*> blocks;
    ~OpenFiles() {
        for (uint8_t* b : blocks)
            PicFile_Free(b);
    }
};

void RunFftFileJob(const char* const* files, int count, const EdfParams& params, EdfCallback callback,
                   uint64_t context, const std::atomic<int32_t>& run) {
    auto report = [&](intptr_t value, int32_t code) { callback(value, 0, 0, context, code); };
    OpenFiles open;
    std::vector<const uint8_t*> pixels;
    int width = 0;
    int height = 0;
    for (int k = 0; k < count; ++k) {
        std::array<uint8_t, picrec::kSize> info{};
        uint8_t* block = PicFile_Open(files[k], info.data());
        if (!block) return report(k, kEdfFileMissing);
        // Stored before the checks below, so that a rejected file is freed too.
        open.blocks.push_back(block);
        const BitmapInfoHeader& h = *DibHeader(block);
        if (h.biBitCount != 24 || h.biCompression != kBiRgb) return report(0, kEdfNot24Bit);
        if (k == 0) {
            width = h.biWidth;
            // A DIB whose rows run top down has a negative height, so sizes are compared by
            // magnitude.
            height = std::abs(h.biHeight);
        } else if (h.biWidth != width || std::abs(h.biHeight) != height) {
            return report(k, kEdfSizeDiffers);
        }
        if (Cancelled(run)) return report(0, kEdfCancelled);
        pixels.push_back(DibPixels(block));
        // With 4 files the integer division reports 2, 5, 7 and 10 percent.
        report(0, 10 * (k + 1) / count);
    }
    // The buffer is asked for only once all files agree in size; it must hold the header and the
    // pixels behind it.
    auto* buffer =
        static_cast<uint8_t*>(callback(0, uint32_t(width), uint32_t(height), context, kEdfAskResult));
    if (!buffer) return report(0, kEdfNoMemory);
    // ChooseReference reorders pixels but not open.blocks, so the header is the first file's
    // whichever image becomes the reference.
    std::memcpy(buffer, DibHeader(open.blocks[0]), sizeof(BitmapInfoHeader));
    ChooseReference(pixels, width, height, params);
    if (FuseEdfFft(pixels.data(), count, width, height, buffer + sizeof(BitmapInfoHeader), callback, context,
                   kFileSpan, run))
        callback(intptr_t(buffer), uint32_t(width), uint32_t(height), context, 0);
}

}  // namespace

void RunEdfImageJob(const void* const* images, uint64_t count, int32_t width, int32_t height, void* result,
                    int32_t jobWord, const EdfParams& params, EdfCallback callback, uint64_t context,
                    const std::atomic<int32_t>& run) {
    std::vector<const uint8_t*> pixels(count);
    // The pointers go into a separate list because ChooseReference may reorder it; the caller's
    // array stays as it was.
    for (uint64_t i = 0; i < count; ++i)
        pixels[i] = static_cast<const uint8_t*>(images[i]);
    switch (jobWord & kEdfMethodMask) {
        case kEdfMethodFft:
            ChooseReference(pixels, width, height, params);
            // The fused pixels start at result itself, with no header before them as in the file
            // job.
            if (FuseEdfFft(pixels.data(), int(count), width, height, static_cast<uint8_t*>(result), callback,
                           context, kFullSpan, run))
                callback(intptr_t(result), uint32_t(width), uint32_t(height), context, 0);
            return;
        default: {
            const EdfGeometry g = EdfGeometry::For(width, height);
            RunEdfPyramidImageJob(pixels, width, height, static_cast<uint8_t*>(result), jobWord, params,
                                  callback, context, run,
                                  EdfWorkersFor(size_t(count), width, height, g.paddedWidth, g.paddedHeight,
                                                unsigned(AllowedProcessorCount())));
        }
    }
}

void RunEdfFileJob(const void* const* files, uint64_t count, int32_t jobWord, const EdfParams& params,
                   EdfCallback callback, uint64_t context, const std::atomic<int32_t>& run) {
    const auto* names = reinterpret_cast<const char* const*>(files);
    switch (jobWord & kEdfMethodMask) {
        case kEdfMethodFft:
            RunFftFileJob(names, int(count), params, callback, context, run);
            return;
        default:
            // The whole job word is passed on, not just the method bits tested here.
            RunEdfPyramidFileJob(names, int(count), jobWord, params, callback, context, run);
    }
}
