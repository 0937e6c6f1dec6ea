// LibRaw's interpolations of a mosaic in memory: its processing with every colour step off, timed around the
// interpolation through the library's step callbacks.
#include "bench/LibRawDemosaic.h"

#include <dlfcn.h>
#include <libraw/libraw.h>
#include <sched.h>
#include <sys/resource.h>

#include <chrono>
#include <cstring>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

// The moments LibRaw's processing enters and leaves its interpolation step.
struct StepTimes {
    Clock::time_point before, after;
    double processorBefore = 0, processorAfter = 0;
};

double ProcessorSeconds() {
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    return seconds(use.ru_utime) + seconds(use.ru_stime);
}

// The step callbacks receive only the library object; the times of the one processing at a time go here.
thread_local StepTimes* currentTimes = nullptr;

void BeforeInterpolation(void*) {
    if (!currentTimes) return;
    currentTimes->processorBefore = ProcessorSeconds();
    currentTimes->before = Clock::now();
}

void AfterInterpolation(void*) {
    if (!currentTimes) return;
    currentTimes->after = Clock::now();
    currentTimes->processorAfter = ProcessorSeconds();
}

// The library with its step callbacks reachable, which it keeps to itself.
class TimedLibRaw : public LibRaw {
  public:
    void TimeInterpolation() {
        callbacks.pre_interpolate_cb = BeforeInterpolation;
        callbacks.post_interpolate_cb = AfterInterpolation;
    }
};

// LibRaw's OpenMP runtime held to one thread, as ours runs beside it; asked for by name, as the runtime comes
// with the library and is not linked here.
void OneOpenMpThread() {
    using SetThreads = void (*)(int);
    static const auto set = reinterpret_cast<SetThreads>(dlsym(RTLD_DEFAULT, "omp_set_num_threads"));
    if (set) set(1);
}

constexpr int kSampleBits = 16;
constexpr int kChannels = 3;

}  // namespace

LibRawResult LibRawDemosaic(const uint16_t* raw, int width, int height, int bits, LibRawMethod method) {
    LibRawResult result;
    OneOpenMpThread();
    // Its runtime binds the calling thread to the processors the process started with: the benchmark's own
    // choice of processors comes back after.
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    const bool keptAllowed = sched_getaffinity(0, sizeof allowed, &allowed) == 0;
    struct Restore {
        bool kept;
        cpu_set_t* mask;
        ~Restore() {
            if (kept) sched_setaffinity(0, sizeof *mask, mask);
        }
    } restore{keptAllowed, &allowed};
    auto lr = std::make_unique<TimedLibRaw>();
    std::vector<uint16_t> copy(raw, raw + static_cast<size_t>(width) * height);
    const auto bytes = static_cast<unsigned>(copy.size() * sizeof(uint16_t));
    if (lr->open_bayer(reinterpret_cast<unsigned char*>(copy.data()), bytes, static_cast<ushort>(width),
                       static_cast<ushort>(height), 0, 0, 0, 0, 0, LIBRAW_OPENBAYER_RGGB,
                       static_cast<unsigned>(kSampleBits - bits), 0, 0) != LIBRAW_SUCCESS)
        return result;
    libraw_output_params_t& p = lr->imgdata.params;
    p.user_qual = static_cast<int>(method);
    p.output_bps = kSampleBits;
    p.gamm[0] = p.gamm[1] = 1.0;
    p.no_auto_bright = 1;
    for (float& m : p.user_mul)
        m = 1.0f;
    p.use_camera_wb = p.use_auto_wb = p.use_camera_matrix = 0;
    p.output_color = 0;
    p.highlight = 0;
    p.user_black = 0;
    p.user_sat = (1 << bits) - 1;
    lr->imgdata.rawdata.color.maximum = static_cast<unsigned>((1 << bits) - 1);
    if (lr->unpack() != LIBRAW_SUCCESS) return result;
    lr->TimeInterpolation();
    StepTimes times;
    currentTimes = &times;
    const int processed = lr->dcraw_process();
    currentTimes = nullptr;
    if (processed != LIBRAW_SUCCESS) return result;
    int error = 0;
    libraw_processed_image_t* image = lr->dcraw_make_mem_image(&error);
    if (!image) return result;
    if (image->width == width && image->height == height && image->colors == kChannels &&
        image->bits == kSampleBits) {
        // Scaled by the library from the largest sample to 16 bits; back to the mosaic's scale, rounded.
        const double scale = static_cast<double>((1 << bits) - 1) / ((1 << kSampleBits) - 1);
        const size_t n = static_cast<size_t>(width) * height * kChannels;
        result.rgb.resize(n);
        const auto* samples = reinterpret_cast<const uint16_t*>(image->data);
        for (size_t i = 0; i < n; ++i)
            result.rgb[i] = static_cast<uint16_t>(samples[i] * scale + 0.5);
        result.interpolationSeconds = std::chrono::duration<double>(times.after - times.before).count();
        result.interpolationProcessorSeconds = times.processorAfter - times.processorBefore;
        result.ok = true;
    }
    LibRaw::dcraw_clear_mem(image);
    return result;
}
