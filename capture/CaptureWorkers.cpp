// CaptureWorkers - writing automatically captured frames on background threads.
#include "capture/CaptureWorkers.h"

#include <sys/sysinfo.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "files/RawWriter.h"
#include "files/SaveRules.h"
#include "files/fits/FitsSave.h"
#include "platform/picfile/PicFile.h"

namespace {

// Saves captured frames on background threads, so that grabbing does not wait for the disk.
// QueueCaptureForSaving adds a job and starts the threads on first use; each thread's Run loop
// takes the front job under lock_ and writes it through SaveCaptureJob with the lock released. The
// queue has no limit of its own, so a caller bounds memory by asking HasMemoryForCapture before it
// grabs.
constexpr uint64_t kCaptureMemoryFloor = 1073741824ull;

double CaptureExposureSeconds(const CaptureMetadata& m, bool bothAtLeastOne) {
    if (bothAtLeastOne ? (m.exposureNumerator < 1 || m.exposureDenominator < 1) : m.exposureDenominator == 0)
        return 0;
    return double(m.exposureNumerator) / double(m.exposureDenominator);
}

void AppendCaptureTimestamp(const CaptureJob& job) {
    const std::filesystem::path path(job.path);
    // Append mode keeps the lines of earlier frames. A file that cannot be opened is skipped
    // quietly, since the image itself is already saved.
    std::FILE* file = std::fopen((path.parent_path() / "timestamp.txt").c_str(), "ab");
    if (!file) return;
    std::fprintf(file, "%llu\t%u\t%s\r\n", static_cast<unsigned long long>(job.metadata.frameTimeStamp),
                 job.metadata.sequenceNumber, path.filename().c_str());
    std::fclose(file);
}

}  // namespace

uint64_t CaptureFreeMemory() {
    struct sysinfo info {};
    if (::sysinfo(&info) != 0) return 0;
    // sysinfo counts in units of mem_unit bytes, so the sum is multiplied to get bytes.
    return (uint64_t(info.freeram) + uint64_t(info.bufferram)) * info.mem_unit;
}

int CaptureWorkerCount(long processors) {
    return processors >= 13 ? 3 : processors >= 9 ? 2 : 1;
}

bool CaptureMemoryAllows(uint64_t availableBytes, size_t queued) {
    // A reading of 0, which CaptureFreeMemory gives on failure, leaves the decision to the queue
    // length, so capture can still go on.
    return availableBytes >= kCaptureMemoryFloor || queued <= 3;
}

bool SaveCaptureJob(CaptureJob& job) {
    const uint8_t* dib = job.dib.get();
    if (!dib) return false;
    const std::string ext = LowerExtension(job.path);
    bool ok = false;
    // RAW in astronomy mode is caught first and becomes FITS whatever the extension; a "dng" path
    // outside astronomy falls through to picfile in the last branch.
    if (job.format == 1 && job.astronomy) {
        ok = SaveFitsWithMetadata(job.path, dib, job.metadata, CaptureExposureSeconds(job.metadata, false), 0,
                                  job.fitsStretch) == 0;
    } else if (job.format == 1 && ext != "dng") {
        CopyMetadataToSaveInfo(job.saveInfo, &job.metadata);
        ok = WriteRawImage(job.path, dib, job.saveInfo) != 0;
    } else if (job.astronomy && (ext == "fit" || ext == "fits")) {
        ok = SaveFitsWithMetadata(job.path, dib, job.metadata, CaptureExposureSeconds(job.metadata, true), 0,
                                  job.fitsStretch) == 0;
    } else {
        CopyMetadataToSaveInfo(job.saveInfo, &job.metadata);
        job.saveInfo.SetLayerData(job.layers.empty() ? nullptr : job.layers.data(),
                                  uint32_t(job.layers.size()));
        ok = PicFile_Save(job.path, dib, job.saveInfo.data()) != 0;
    }
    if (ok && job.timestampFile && job.metadata.frameTimeStamp != 0) AppendCaptureTimestamp(job);
    return ok;
}

CaptureWorkers::CaptureWorkers(CaptureWorkerHooks hooks) : hooks_(std::move(hooks)) {
    if (!hooks_.availableMemory) hooks_.availableMemory = CaptureFreeMemory;
    if (!hooks_.processors) hooks_.processors = [] { return ::sysconf(_SC_NPROCESSORS_ONLN); };
}

CaptureWorkers::~CaptureWorkers() {
    {
        // The lock ends with this block, before the joins: a woken worker must take lock_ to see
        // run_ and return, so joining while holding it would deadlock.
        std::lock_guard lock(lock_);
        run_ = false;
        queue_.clear();
    }
    wake_.notify_all();
    for (std::thread& thread : threads_)
        thread.join();
}

bool CaptureWorkers::HasMemoryForCapture() const {
    // Queued takes lock_, which is not recursive, so this must not be called with it held.
    return CaptureMemoryAllows(hooks_.availableMemory(), Queued());
}

size_t CaptureWorkers::Queued() const {
    std::lock_guard lock(lock_);
    return queue_.size();
}

int CaptureWorkers::Workers() const {
    std::lock_guard lock(lock_);
    return int(threads_.size());
}

void CaptureWorkers::QueueCaptureForSaving(CaptureJob job) {
    std::lock_guard lock(lock_);
    queue_.push_back(std::move(job));
    if (threads_.empty()) {
        const int count = CaptureWorkerCount(hooks_.processors());
        for (int i = 0; i < count; ++i)
            threads_.emplace_back([this] { Run(); });
    }
    wake_.notify_all();
}

void CaptureWorkers::Run() {
    for (;;) {
        CaptureJob job;
        {
            std::unique_lock lock(lock_);
            wake_.wait(lock, [this] { return !run_ || !queue_.empty(); });
            if (!run_) return;
            // Jobs start in queue order, but with several workers a later, smaller one may finish
            // first.
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        if (!SaveCaptureJob(job) && hooks_.saveFailed) hooks_.saveFailed(job.path);
    }
}
