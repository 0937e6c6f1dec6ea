// LiveSourceText.cpp - the live frame's source pane: what it records or captures, the quick-save notice,
// the captures waiting to be written, or the device's name.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "app/AppState.h"
#include "app/MainFrame.h"
#include "app/chrome/StatusBarLayouts.h"
#include "app/live/CaptureFolders.h"
#include "app/live/LiveCapture.h"
#include "app/live/VideoFrame.h"
#include "capture/AviCaptureQueue.h"
#include "capture/CaptureWorkers.h"
#include "files/ImageDocument.h"
#include "files/SettingsStore.h"
#include "platform/framehub/FramehubCapture.h"
#include "platform/lingo/Lingo.h"
#include "platform/lingo/Utf.h"
#include "view/ScopeView.h"

namespace {

constexpr int kSourceTextPane = 140;
// How long the source pane names the last quick save, or shows the readout of the recording that ended.
constexpr int kNoticeMs = 10000;

std::string SourceTextLingo(const char* key) {
    return lingo_string_utf8(key);
}

// The free space of the volume holding `folder`, in GB; 0 when it cannot be read.
double SourceTextFreeGb(const std::string& folder) {
    std::error_code error;
    const auto space = std::filesystem::space(folder, error);
    return error ? 0.0 : double(space.available) / 1048576.0 / 1024.0;
}

// The size of a file in KB, or nullopt when it cannot be read.
std::optional<double> SourceTextFileKb(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error) return std::nullopt;
    return double(size) / 1024.0;
}

// The captures waiting to be written: the image queue's and the time-lapse AVI queue's.
size_t SourceTextQueued() {
    return ProgramCaptureWorkers().Queued() + ProgramAviQueue().Queued();
}

// "; Waiting: k" while captures wait to be written, else nothing.
std::string SourceTextWaiting() {
    const size_t queued = SourceTextQueued();
    return queued ? "; " + SourceTextLingo("ids_bgfile") + ": " + std::to_string(queued) : std::string();
}

// "File: …M; Free: …G" of a time-lapse AVI file; nullopt while its size cannot be read.
std::optional<std::string> SourceTextAviFile(const std::string& path) {
    const std::optional<double> kb = SourceTextFileKb(path);
    if (!kb) return std::nullopt;
    char text[256];
    std::snprintf(text, sizeof text, "%s: %.1fM; %s: %.1fG", SourceTextLingo("ids_file").c_str(),
                  *kb / 1024.0, SourceTextLingo("ids_free").c_str(),
                  SourceTextFreeGb(std::filesystem::path(path).parent_path().string()));
    return std::string(text);
}

uint64_t SourceTextNowMs() {
    return uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count());
}

}  // namespace

void LiveCapture::NoteQuickSave(const std::string& path) {
    noticeText_ = SourceTextLingo("ids_quicksave") + ": ";
    noticePath_ = path;
    noticeFolder_ = std::filesystem::path(path).parent_path().string();
    noticeTimer_.StartOnce(kNoticeMs);
    UpdateSourcePane();
}

void LiveCapture::NoteRecordingEnded(FramehubHandle handle) {
    // The final counts, the file's size and the free space measured now.
    freeGbMeasured_ = -1;
    noticeText_ = RecordStatus(handle);
    noticePath_.clear();
    noticeFolder_ = std::filesystem::path(Utf16ToUtf8(framehub_filepath(handle))).parent_path().string();
    noticeTimer_.StartOnce(kNoticeMs);
    UpdateSourcePane();
}

std::string LiveCapture::TimeLapseStatus() const {
    char text[256];
    int32_t remaining = 0, discarded = 0;
    {
        std::lock_guard lock(tickLock_);
        remaining = remaining_;
        discarded = discarded_;
    }
    const int taken = totalImages_ - std::max(remaining, 0);
    if (totalImages_ == kTimeLapseNoLimit)
        std::snprintf(text, sizeof text, "%s: %d; %s: %d", SourceTextLingo("ids_autocapture").c_str(), taken,
                      SourceTextLingo("ids_discard").c_str(), discarded);
    else
        std::snprintf(text, sizeof text, "%s: %d/%d; %s: %d", SourceTextLingo("ids_autocapture").c_str(),
                      taken, totalImages_, SourceTextLingo("ids_discard").c_str(), discarded);
    std::string status = text;
    if (job_.avi)
        if (const std::optional<std::string> file = SourceTextAviFile(job_.path)) status += "; " + *file;
    return status + SourceTextWaiting();
}

std::string LiveCapture::RecordStatus(FramehubHandle handle) {
    const uint64_t start = framehub_get_capstarttime(handle);
    const uint64_t now = SourceTextNowMs();
    uint32_t elapsed = uint32_t(now > start ? (now - start) / 1000 : 0);
    // A finished recording took no frame after its time limit, though its file was finished later.
    const uint32_t timeLimit = framehub_get_timelimit(handle);
    if (timeLimit > 0 && !framehub_frecording(handle)) elapsed = std::min(elapsed, timeLimit);
    const std::string path = Utf16ToUtf8(framehub_filepath(handle));
    double fileKb = double(framehub_filesize(handle));
    // The volume and, in microscope mode, the file are read every other tick, and at once for a new
    // recording or while the engine reports no size yet.
    if (start != measuredStart_) {
        measuredStart_ = start;
        freeGbMeasured_ = -1;
        statusTick_ = 0;
    }
    const bool microscope = !state_.astronomy();
    if (freeGbMeasured_ < 0 || statusTick_ % 2 == 1 || fileKb == 0) {
        freeGbMeasured_ = SourceTextFreeGb(std::filesystem::path(path).parent_path().string());
        if (microscope) fileKbMeasured_ = SourceTextFileKb(path).value_or(fileKb);
    }
    ++statusTick_;
    if (microscope) fileKb = fileKbMeasured_;
    const RecordStatusLabels labels{SourceTextLingo("ids_record"), SourceTextLingo("ids_time"),
                                    SourceTextLingo("ids_frame"),  SourceTextLingo("ids_file"),
                                    SourceTextLingo("ids_free"),   SourceTextLingo("ids_discard")};
    RecordBatchPosition batch{SourceTextLingo("ids_batchrecord"), batchIndex_ + 1, batchCount_};
    const bool inBatch = batch_ && state_.astronomy();
    if (inBatch)
        freeGbMeasured_ = SourceTextFreeGb(
            GetRecordFolder(frame_.View()->Document().Context().settings, true, state_.target));
    return RecordStatusText(labels, elapsed, timeLimit, framehub_get_framecount(handle),
                            framehub_get_framelimit(handle), fileKb / 1024.0, freeGbMeasured_,
                            inBatch ? &batch : nullptr, framehub_get_dropped(handle));
}

std::string LiveCapture::BatchPauseStatus() {
    const double freeGb =
        SourceTextFreeGb(GetRecordFolder(frame_.View()->Document().Context().settings, true, state_.target));
    const auto paused =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - batchStopTime_);
    const uint32_t p = uint32_t(std::clamp<int64_t>(paused.count(), 0, batchInterval_));
    return BatchPauseStatusText({SourceTextLingo("ids_batchrecord"), batchIndex_, batchCount_},
                                SourceTextLingo("ids_time"), p, batchInterval_, SourceTextLingo("ids_free"),
                                freeGb);
}

std::optional<LiveCapture::SourcePaneText> LiveCapture::MakeSourcePaneText() {
    FramehubHandle handle = frame_.CaptureHandle();
    const bool recording = handle && framehub_frecording(handle);
    if (timeLapse_) return SourcePaneText{TimeLapseStatus(), true, {}};
    if (batch_ && state_.astronomy() && !recording) return SourcePaneText{BatchPauseStatus(), true, {}};
    if (recording) return SourcePaneText{RecordStatus(handle), true, {}};
    // A time-lapse's AVI file its writer is still finishing.
    if (job_.avi && ProgramAviQueue().IsOpen()) {
        const std::optional<std::string> file = SourceTextAviFile(job_.path);
        if (!file) return std::nullopt;
        return SourcePaneText{*file + SourceTextWaiting(), true, {}};
    }
    if (!noticeText_.empty()) return SourcePaneText{noticeText_, false, noticePath_};
    if (const size_t queued = SourceTextQueued())
        return SourcePaneText{SourceTextLingo("ids_bgfile") + ": " + std::to_string(queued), true, {}};
    return SourcePaneText{Utf16ToUtf8(frame_.DeviceName()), false, {}};
}

void LiveCapture::UpdateSourcePane() {
    // The pane belongs to the live frame whose source is open; without a bar nothing is written.
    MainStatusBar* bar = g_mainFrame ? g_mainFrame->statusBar() : nullptr;
    if (!bar || ActiveVideoFrame() != &frame_) return;
    const std::optional<SourcePaneText> shown = MakeSourcePaneText();
    if (!shown) return;
    const wxString text = wxString::FromUTF8(shown->text);
    if (!shown->path.empty()) {
        bar->SetPanePathText(kSourceTextPane, text, wxString::FromUTF8(shown->path));
        return;
    }
    bar->SetPaneText(kSourceTextPane, text);
    bar->SetPaneTip(kSourceTextPane, shown->tip ? text : wxString());
}
