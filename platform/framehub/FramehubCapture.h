// FramehubCapture.h - grabbing the latest live frame and recording the live video into a file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/framehub/Framehub.h"

// Capture formats of a grab: 0 RGB 24 bits, 1 the 8-bit RAW mosaic (R G in its top row), 2 RGB 48 bits.
constexpr int kFramehubRgb24 = 0;
constexpr int kFramehubRaw = 1;
constexpr int kFramehubRgb48 = 2;

// What framehub_grab tells about the grabbed frame.
struct FramehubGrabInfo {
    uint32_t sequence;
    uint64_t timestamp;  // microseconds of the steady clock when the frame arrived
};

// Bytes a DIB of the frame takes in the given format (header included); 0 for a bad size.
size_t framehub_grab_size(int width, int height, int format);
// Copies the latest frame (with `still`, the still that arrived last) into `dib` (header and bottom-up
// rows) when its size is width x height and the buffer is large enough; the margins say how much of each edge
// the caller drops afterwards. 0 on success, a negative HRESULT when there is no frame or the sizes differ.
int32_t framehub_grab(FramehubHandle handle, void* dib, size_t bufferSize, int width, int height,
                      FramehubGrabInfo* info, int format, int still, int left, int top, int right,
                      int bottom);
// A driver camera takes one still at its still resolution; the engine posts the still message
// (msgCaptureDone) to the view with wParam 0 when it arrived, 1 when it did not, and lParam `type`
// (0..3, the program's still type). Then framehub_grab with `still` set copies it. An HRESULT;
// refused while a still is awaited and for every other kind of source.
int32_t framehub_grab_still(FramehubHandle handle, int type);
// The size of the still that arrived last, false when none did; an engine device answers the still size
// chosen for it.
bool framehub_still_size(FramehubHandle handle, int* width, int* height);
// The capture format grabs of the handle take by default (0..2; other values are ignored).
void framehub_put_capture(FramehubHandle handle, int format);
int framehub_get_capture(FramehubHandle handle);
// Whether a frame can be grabbed now in the format.
bool framehub_can_grab(FramehubHandle handle, int format);

// The per-frame callback of a live frame: called on the engine's thread after every new frame (never
// inside the engine's frame lock, so it may grab). Null removes it, waiting for a call in progress.
void framehub_put_frame_callback(FramehubHandle handle, void (*callback)(void* context), void* context);
// The hook that sees every new frame of a live frame before it is stored and drawn (install 1), or its
// removal (install 0), which waits for a call in progress.
void framehub_frame_pre(FramehubHandle handle, int install, FramehubFramePreHook hook, void* context);
// Whether a live frame's one frame hook is taken: a second hook would replace the first.
bool framehub_frame_pre_held(FramehubHandle handle);
// 1: every delivered frame is wanted (capture every frame), 0: back to normal pacing.
void framehub_control_framerate(FramehubHandle handle, int everyFrame);

// Where a SER recording goes: the program's SER writer behind a small interface, since the file
// format lives above the engine. Frames come as raw DIBs (8-bit Bayer, R G in the top row, bottom-up rows).
class FramehubSerSink {
  public:
    virtual ~FramehubSerSink() = default;
    virtual bool Open(const std::string& path) = 0;
    virtual bool Write(const uint8_t* rawDib, uint64_t utcTicks) = 0;
    virtual bool Close() = 0;
};
using FramehubSerSinkFactory = std::unique_ptr<FramehubSerSink> (*)();
void framehub_put_ser_writer(FramehubSerSinkFactory factory);

// Starts recording into `path` (".ser", ".avi" or ".mp4" by its extension) with a time limit in
// seconds and a frame limit (0: none). The file is opened at once; an HRESULT. A writer thread takes
// the frames from a bounded queue, so the live video never waits for the disk; the end of every
// recording is posted to the view as the record-state message with wParam 1.
int32_t framehub_record_astro(FramehubHandle handle, const char16_t* path, uint32_t timeLimit,
                              uint32_t frameLimit);
// The microscope's recording: the engine's record wizard names the file and its limits, asking the
// user unless `quick` is set or *showRename is 0 (the wizard may change *showRename, which the program
// keeps). The program provides the wizard; it answers false when the user cancelled. 0 recording,
// 1 (S_FALSE) nothing started because the user cancelled, else a failure HRESULT.
struct FramehubRecordPlan {
    std::u16string path;
    uint32_t timeLimit = 0;  // seconds, 0: none
    uint32_t frameLimit = 0;
};
using FramehubRecordWizard = std::function<bool(bool quick, int* showRename, FramehubRecordPlan* plan)>;
void framehub_put_record_wizard(FramehubHandle handle, FramehubRecordWizard wizard);
int32_t framehub_record_micro(FramehubHandle handle, int quick, int* showRename);
// The path of a quick recording the program planned as `planned`, moved into the folder of the engine's
// Directory Options and named by its File Name Options; " (n)" is added before the extension while that
// name is taken, and the folder is created. `planned` itself when the options change nothing.
std::u16string framehub_quick_record_path(const std::u16string& planned);
int32_t framehub_stop_record(FramehubHandle handle);
bool framehub_frecording(FramehubHandle handle);
bool framehub_fpreviewing(FramehubHandle handle);
// Frames written (or queued for writing) by the running or the last recording.
uint32_t framehub_get_framecount(FramehubHandle handle);
uint32_t framehub_get_framelimit(FramehubHandle handle);
uint32_t framehub_get_timelimit(FramehubHandle handle);
// Milliseconds of the steady clock at the start of the recording.
uint64_t framehub_get_capstarttime(FramehubHandle handle);
// Kilobytes written so far.
uint64_t framehub_filesize(FramehubHandle handle);
std::u16string framehub_filepath(FramehubHandle handle);
// Whether the last recording ended by a failed write (the file keeps what was written).
bool framehub_record_failed(FramehubHandle handle);
// Frames the writer dropped because its queue was full.
uint32_t framehub_get_dropped(FramehubHandle handle);
// Ends and forgets the recording of a handle that is being released.
void FramehubForgetRecording(FramehubHandle handle);
