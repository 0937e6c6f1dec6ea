// The last steps of every frame path: the unsharp mask, then mirroring, pseudo colour, negative and
// rotation of the finished picture.
#include <algorithm>
#include <cstring>
#include <mutex>

#include "driver/pipeline/FrameLayout.h"
#include "driver/pipeline/FrameStages.h"
#include "driver/pipeline/Orientation.h"
#include "driver/pipeline/PixelKinds.h"
#include "driver/pipeline/kernels/PseudoColourKernels.h"
#include "driver/pipeline/kernels/SimdKernels.h"
#include "driver/pipeline/kernels/UnsharpKernels.h"

namespace {

// Bytes of the model's largest frame in either orientation, at least the current frame.
template <typename T>
size_t LargestFrameBytes(const Pipeline<T>& p, int width, int height) {
    // The model's largest size is used rather than the frame's, so a buffer sized once also fits
    // later frames without being allocated again. A frame larger than the model's maximum still
    // gets enough room, because the larger value wins on each axis.
    const int mw = std::max<int>(static_cast<int>(p.modelInfo->maxWidth), width);
    const int mh = std::max<int>(static_cast<int>(p.modelInfo->maxHeight), height);
    return zv::RotateScratchBytes(mw, mh, width, height, p.comp, sizeof(T));
}

void EnsureBuffer(AlignedBuffer& buffer, size_t bytes) {
    // Buffers only grow here. Replacing one drops its contents and its old address, so take data
    // pointers after this call.
    if (buffer.size() < bytes) buffer = AlignedBuffer(bytes, 256);
}

// Pseudo colour of an 8-bit frame from the 8-bit tables.
template <typename T>
void Pseudo8(Pipeline<T>& p, bool mono, uint8_t* frame, int width, int height) {
    // The table holds the red, green and blue planes end to end, 256 entries each. A missing or
    // short table leaves the frame as it is instead of being read past its end.
    if (p.pseudoLut.size() < 3 * 256) return;
    const uint8_t* r = p.pseudoLut.data();
    const uint8_t* g = r + 256;
    const uint8_t* b = g + 256;
    if (mono) {
        (p.bgr ? zv::PseudoMono8Bgr : zv::PseudoMono8Rgb)(width, height, frame, p.comp, r, g, b);
        return;
    }
    // The luma weights of the 8-bit frame: the 16-bit pipeline's tables cover the first 256 levels too.
    const double* wr = p.lumaCoef[0].data();
    const double* wg = p.lumaCoef[1].data();
    const double* wb = p.lumaCoef[2].data();
    (p.bgr ? zv::PseudoLuma8Bgr : zv::PseudoLuma8Rgb)(width, height, frame, p.comp, r, g, b, wr, wg, wb);
}

void Pseudo16(Pipeline16& p, bool mono, uint16_t* frame, int width, int height) {
    // Each plane has 2^bitDepth entries. At 12 bits levels is 4096, so the table needs 12288
    // entries, green starts at 4096 and blue at 8192. maxIndex is then 4095, the last entry of a
    // plane.
    const size_t levels = size_t{1} << p.bitDepth;
    if (p.pseudoLut16.size() < 3 * levels) return;
    const uint16_t* r = p.pseudoLut16.data();
    const uint16_t* g = r + levels;
    const uint16_t* b = g + levels;
    const uint32_t maxIndex = zv::MaxSample<uint16_t>(p.bitDepth);
    if (mono) {
        (p.bgr ? zv::PseudoMono16Bgr : zv::PseudoMono16Rgb)(width, height, frame, p.comp, r, g, b, maxIndex);
        return;
    }
    (p.bgr ? zv::PseudoLuma16Bgr : zv::PseudoLuma16Rgb)(width, height, frame, p.comp, r, g, b,
                                                        p.lumaCoef[0].data(), p.lumaCoef[1].data(),
                                                        p.lumaCoef[2].data(), maxIndex);
}

template <typename T, typename U>
void RotateStep(Pipeline<T>& p, U* frame, int width, int height) {
    const uint32_t flags = p.settings.flags;
    if (flags & PipelineFlag::kRotate90 || flags & PipelineFlag::kRotate270) {
        // The size is counted in the pipeline's sample type T, so in a 16-bit pipeline the one
        // buffer also covers the 8-bit picture, which needs less.
        EnsureBuffer(p.rotateScratch, LargestFrameBytes(p, width, height));
        U* scratch = reinterpret_cast<U*>(p.rotateScratch.data());
        // When both quarter-turn flags are set the 90 degree turn wins, and the 180 degree flag
        // counts only when neither is set.
        const bool quarter = (flags & PipelineFlag::kRotate90) != 0;
        if constexpr (sizeof(U) == 1) {
            (quarter ? zv::Rotate90_8 : zv::Rotate270_8)(frame, scratch, width, height, p.comp);
        } else {
            (quarter ? zv::Rotate90_16 : zv::Rotate270_16)(frame, scratch, width, height, p.comp);
        }
    } else if (flags & PipelineFlag::kRotate180) {
        if constexpr (sizeof(U) == 1) {
            zv::Rotate180_8(frame, width, height, p.comp);
        } else {
            zv::Rotate180_16(frame, width, height, p.comp);
        }
    }
}

// The frames the final steps work on: the 8-bit picture and, in the 16-bit pipeline, the 16-bit one.
// A 16-bit output format keeps only the 16-bit frame; an 8-bit frame that aliases it is not a second one.
template <typename T>
void FinalFrames(FrameJob<T>& job, uint8_t*& frame8, uint16_t*& frame16) {
    Pipeline<T>& p = job.p;
    frame8 = job.out;
    frame16 = nullptr;
    if constexpr (sizeof(T) == 2) {
        frame16 = job.out16;
        const bool keep16 = p.outputFormat == kRgb48 || p.outputFormat == kGray16 || p.outputFormat == kRgb64;
        if (keep16 || static_cast<void*>(frame8) == static_cast<void*>(frame16)) frame8 = nullptr;
    } else if (!frame8) {
        frame8 = reinterpret_cast<uint8_t*>(job.picture);
    }
}

template <typename T>
void UsmRun(Pipeline<T>& p, T* frame, int width, int height, int amount) {
    const size_t bytes = LargestFrameBytes(p, width, height);
    EnsureBuffer(p.usmCopy, bytes);
    EnsureBuffer(p.usmBlurred, bytes);
    EnsureBuffer(p.usmWork, bytes);
    const size_t frameBytes = zv::RowPitch<T>(width, p.comp) * height * sizeof(T);
    // The blur and the mask both read this copy, because the mask writes its result into frame.
    // The byte count includes the row padding: 5 pixels of three 8-bit samples take 16 bytes a
    // row.
    std::memcpy(p.usmCopy.data(), frame, frameBytes);
    T* copy = reinterpret_cast<T*>(p.usmCopy.data());
    T* blurred = reinterpret_cast<T*>(p.usmBlurred.data());
    T* work = reinterpret_cast<T*>(p.usmWork.data());
    const bool grey = p.outputFormat == kGray8 || p.outputFormat == kGray16 || p.comp == 1;
    const int channels = grey ? 1 : 3;
    // A radius of 0 stands for 2. The blur window is 2 * radius + 1, which keeps it odd and
    // centred on a pixel: radius 2 gives 5, radius 3 gives 7.
    const int radius = p.usmRadius == 0 ? 2 : static_cast<int>(p.usmRadius);
    const int threshold = static_cast<int>(p.usmThreshold);
    const uint32_t maxValue = zv::MaxSample<T>(p.bitDepth);
    if constexpr (sizeof(T) == 1) {
        zv::GaussianBlur8(copy, blurred, work, p.comp, channels, width, height, 2 * radius + 1);
        zv::UsmMask8(copy, blurred, frame, p.comp, channels, width, height, amount, threshold, maxValue,
                     p.useSimd);
    } else {
        zv::GaussianBlur16(copy, blurred, work, p.comp, channels, width, height, 2 * radius + 1);
        zv::UsmMask16(copy, blurred, frame, p.comp, channels, width, height, amount, threshold, maxValue,
                      p.useSimd);
    }
}

}  // namespace

template <typename T>
void UnsharpMask(FrameJob<T>& job) {
    Pipeline<T>& p = job.p;
    // The strength is a percentage turned into 128ths: 100 gives 128 and 50 gives 64.
    // ReduceAfterFinish in FramePaths.cpp repeats this formula to know that the mask will do
    // nothing, so the two must change together.
    const int amount = static_cast<int>(p.usmStrength * 128 / 100);
    if (amount <= 0 || !job.picture || job.width <= 0 || job.height <= 0) return;
    UsmRun(p, job.picture, job.width, job.height, amount);
}

template <typename T>
void FinalOutput(FrameJob<T>& job) {
    Pipeline<T>& p = job.p;
    uint8_t* frame8 = nullptr;
    uint16_t* frame16 = nullptr;
    // Both pointers are set when a 16-bit pipeline has separate 8-bit and 16-bit buffers and an
    // 8-bit output format. The steps below then run on both pictures.
    FinalFrames(job, frame8, frame16);
    const int w = job.width;
    const int h = job.height;
    if (w <= 0 || h <= 0) return;
    const bool mono = p.settings.mono != 0 || job.shape == FrameShape::Mono;
    // A stop is looked for between the steps, so an interrupted picture may be mirrored but not
    // yet inverted or rotated.
    const auto stopped = [&p] { return p.interrupt.load() != 0; };

    if (stopped()) return;
    if (frame8) zv::Flip8(p.settings.mirror, w, h, frame8, p.comp, p.useIpp);
    if (frame16) zv::Flip16(p.settings.mirror, w, h, frame16, p.comp, p.useIpp);

    if (stopped()) return;
    if (p.pseudoActive && p.comp > 1) {
        if (frame8) Pseudo8(p, mono, frame8, w, h);
        if constexpr (sizeof(T) == 2) {
            if (frame16) Pseudo16(p, mono, frame16, w, h);
        }
    }

    if (stopped()) return;
    if (p.settings.flags & PipelineFlag::kNegative) {
        if (frame8) zv::InvertImage8(frame8, w, h, p.comp, p.useSimd);
        if (frame16) zv::InvertImage16(frame16, w, h, p.comp, p.bitDepth, p.useSimd);
    }

    if (stopped()) return;
    // Rotation has to come last: a quarter turn swaps width and height, while the steps above use
    // w and h as the job gives them.
    if (frame8) RotateStep(p, frame8, w, h);
    if (frame16) RotateStep(p, frame16, w, h);
}

#define INSTANTIATE_FINAL_STAGE(T)              \
    template void UnsharpMask<T>(FrameJob<T>&); \
    template void FinalOutput<T>(FrameJob<T>&);

INSTANTIATE_FINAL_STAGE(uint8_t)
INSTANTIATE_FINAL_STAGE(uint16_t)

#undef INSTANTIATE_FINAL_STAGE
