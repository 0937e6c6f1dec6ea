// CaptureWorkers.h - the save queue of automatically captured frames and its writer threads.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "files/CaptureMetadata.h"
#include "files/ImageFileInfo.h"
#include "platform/picfile/DibLayout.h"

// One queued frame: its path and save record are prepared when it is queued, so a worker only
// writes it.
struct CaptureJob {
    DibBuffer dib;
    CaptureMetadata metadata;
    int format = 0;  // 0 RGB24, 1 RAW, 2 RGB48
    std::string path;
    ImageFileInfo saveInfo;
    std::vector<uint8_t> layers;
    bool astronomy = false;
    bool fitsStretch = true;
    bool timestampFile = false;  // append the frame's time stamp to "timestamp.txt" beside it
};

// What the workers ask of the machine, replaceable for tests.
struct CaptureWorkerHooks {
    std::function<uint64_t()> availableMemory;  // bytes of free physical memory; sysinfo by default
    std::function<long()> processors;           // sysconf by default
    // A job could not be written (called on the worker's thread).
    std::function<void(const std::string& path)> saveFailed;
};

// Bytes of free physical memory by sysinfo; 0 when it cannot be read.
uint64_t CaptureFreeMemory();
// Workers for a processor count: one, a second from 9 processors, a third from 13.
int CaptureWorkerCount(long processors);
// Whether another frame may be grabbed: with 1 GiB of free memory always, else while at most three
// frames wait.
bool CaptureMemoryAllows(uint64_t availableBytes, size_t queued);
// Writes one job: RAW as FITS (astronomy), DNG or RAW; FITS paths in astronomy mode as FITS; any
// other by picfile. False when nothing was written.
bool SaveCaptureJob(CaptureJob& job);

// The save queue: producers queue jobs and never wait; one to three workers, started on first use,
// write them in order. Destruction ends the workers after the job each is writing; queued jobs are
// dropped.
class CaptureWorkers {
  public:
    explicit CaptureWorkers(CaptureWorkerHooks hooks = {});
    ~CaptureWorkers();
    CaptureWorkers(const CaptureWorkers&) = delete;
    CaptureWorkers& operator=(const CaptureWorkers&) = delete;

    bool HasMemoryForCapture() const;
    void QueueCaptureForSaving(CaptureJob job);
    // Jobs queued and not yet taken by a worker.
    size_t Queued() const;
    int Workers() const;

  private:
    void Run();

    CaptureWorkerHooks hooks_;
    mutable std::mutex lock_;
    std::condition_variable wake_;
    std::deque<CaptureJob> queue_;
    bool run_ = true;  // under lock_, so a worker about to wait sees the end
    std::vector<std::thread> threads_;
};
