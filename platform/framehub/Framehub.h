// The capture engine: configured once from the main window's creation, then enumerates the
// cameras that the driver library reports.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/framehub/CaptureEngineInit.h"

struct FramehubDevice {
    char16_t* id;  // null ends an enumerated array
    char16_t* name;
    int32_t kind;  // 1 driver camera, 2 network camera, 3 engine device
    int32_t index;
    intptr_t model;  // the driver's model record
    int32_t family;  // kind 3: 1 fbs, 2 his, 3 sam
};

// Copies the record; 0 on success, -1 when the record is null or the engine already runs.
int framehub_init(const CaptureEngineInit* record);
void framehub_fini();
// Copy of the record given to framehub_init, or null when the engine does not run.
const CaptureEngineInit* framehub_record();

int marker_init(intptr_t root, const char16_t* company, const char16_t* application);
void marker_fini();
bool marker_running();

// The attached devices, ended by an entry with a null id; null when there are none.
// Release with framehub_free_dsvi.
FramehubDevice* framehub_enum_device();
void framehub_free_dsvi(FramehubDevice* devices);

// Blocks handed between the program and the engine in either direction.
void* framehub_malloc(size_t size);
void framehub_free_block(void* block);

// What a live frame asks the engine to open.
struct FramehubSource {
    const char16_t* id;
    const char16_t* name;
    int32_t kind;    // 1 driver camera, 2 network camera, 3 engine device, 5 broadcast, 6 URL stream
    int32_t family;  // kind 3: 1 fbs, 2 his, 3 sam
    const void* model;
};

class LiveSession;
// An opened live source; null when opening failed.
using FramehubHandle = LiveSession*;
// Sees (and may change) every new frame before it is stored and drawn: 24-bit BGR rows, top row first,
// rows padded to 4 bytes, 8 bits per sample.
using FramehubFramePreHook = void (*)(void* context, uint8_t* pixels, int width, int height,
                                      int bitsPerSample);

// How the engine queues its notices (frame event, video size ...) for a window of the program. The
// engine calls it from its own thread; the program makes it an in-process event for that window.
using FramehubPost = void (*)(void* window, uint32_t message, intptr_t wParam, intptr_t lParam);
void framehub_put_post(FramehubPost post);
FramehubPost framehub_get_post();

// Opens the source for a frame window that shows it in its view window; null when the engine does
// not run or the source cannot be opened. The handle is released with framehub_free.
FramehubHandle framehub_device(void* frameWindow, void* viewWindow, int interpolation,
                               const FramehubSource* source);
// Opens a video file for a frame window; the file itself is read at the start, whose result tells
// whether it plays.
FramehubHandle framehub_file(void* frameWindow, void* viewWindow, int interpolation, const char16_t* path);
// Starts the video; an HRESULT. The engine thread then keeps the latest frame.
int32_t framehub_start(FramehubHandle handle, int frontQueue, int backQueue, int triggerMode);
// A framehub_start waiting on a stream's peer, on another thread, gives up at once with 0x80004004.
void framehub_cancel_start(FramehubHandle handle);
// Stops the video. With the code of a camera failure the program answers (`event`), the engine then
// reports camera event -1 (value: that code) so that the program ends what waited for frames.
int32_t framehub_stop(FramehubHandle handle, int32_t event = 0);
// Joins the engine thread, closes the source and releases the handle; null is ignored.
void framehub_free(FramehubHandle handle);
// 0 stopped, 1 previewing (playing), 2 frozen (paused), 3 a video file that has ended.
int framehub_get_state(FramehubHandle handle);
// 1 runs, 2 freezes; 1 plays a video file that has ended again from its start.
void framehub_put_state(FramehubHandle handle, int state);
// A video file: nonzero when it can be sought, with its length (100-nanosecond units) in *duration;
// `reserved` may be null. 0 for every other source.
int framehub_get_seek(FramehubHandle handle, int64_t* duration, int64_t* reserved);
// A video file's position (100 ns) of the frame shown, and a move to another; put_pos returns 0 when
// the handle is no open video file.
int64_t framehub_get_pos(FramehubHandle handle);
int framehub_put_pos(FramehubHandle handle, int64_t position);
// A video file's playing speed, -4 (16 times slower) .. 4 (16 times faster), 0 the file's own rate;
// get_speed is false and put_speed ignored for other sources.
bool framehub_get_speed(FramehubHandle handle, int* speed);
void framehub_put_speed(FramehubHandle handle, int speed);
// A paused video file shows its next frame.
void framehub_step(FramehubHandle handle);
// The driver camera object behind a driver camera, the library's handle of a network camera, and for
// an engine device the interface whose id text `iid` names (kIidVideoProcAmp), else null.
void* framehub_get_interface(FramehubHandle handle, const void* iid);
// How the live picture is scaled to the view: -1 the engine's default and 0 nearest neighbour, 1 bilinear,
// 2 bicubic, 3 area, 4 Lanczos-like smoothing. Values outside -1..4 are ignored.
void framehub_put_interp(FramehubHandle handle, int method);
int framehub_get_interp(FramehubHandle handle);
// The current video size in sensor orientation; false when there is none.
bool framehub_video_size(FramehubHandle handle, int* width, int* height);
// Changes the video resolution by the camera's index (restarting the video), or with `still` the
// resolution of the next still; 0 on failure, 1 done.
int framehub_put_esize(FramehubHandle handle, uint32_t index, int still);
// Hardware binning of x by y pixels of a driver camera, its video stopped for the change and started again;
// nonzero when the camera took it (a camera that does not bin in hardware refuses). The engine's next
// frames come at the binned size.
int framehub_put_hwbin(FramehubHandle handle, int x, int y);
// The displayed size the program computed (rotation, ROI and digital binning applied).
void framehub_put_size(FramehubHandle handle, int width, int height);

// The program's trigger mode (0 video, 1 software, 2 external) and trigger cycle state (0 idle, 1 single,
// 2 loop, 3 trigger and record, 4 multiple) of the handle's camera; the live frame reads them back.
void framehub_put_trigger(FramehubHandle handle, int mode, int state);
bool framehub_get_trigger(FramehubHandle handle, int* mode, int* state);

// A processing step in the live frame path. The input callback gets every new frame (24-bit BGR rows,
// top row first, padded to 4 bytes) on the engine thread, in place of showing it; the step hands its
// results to the output function of the slot, from any thread, and those are shown instead.
using FramehubFrameInput = void (*)(void* context, const uint8_t* bits, int32_t width, int32_t height);
using FramehubFrameOutput = void (*)(void* context, const uint8_t* bits, int32_t width, int32_t height,
                                     const uint8_t* result);
struct FramehubFrameOutputSlot {
    FramehubFrameOutput output;
    void* context;
};
// Hooks `input` into the frame path and fills `slot` with the engine's output function; with null
// arguments unhooks, after a call of the input in progress has returned. An HRESULT.
int32_t framehub_frame_inout(FramehubHandle handle, FramehubFrameInput input, void* context,
                             FramehubFrameOutputSlot* slot);

// The frame message (msgFrameEvent) comes with wParam 1 for a new frame and 2 for motion data: cells of
// an 8 x 8 grid over the picture whose level changed between frames. The view hands a type-2 message back
// with its parameters; the result is the mask of moved cells (bit 8 * row + column) since the last call,
// and the next motion notice is queued only after it. 0 for other types or without a handle.
int64_t framehub_moti_dx(FramehubHandle handle, intptr_t type, intptr_t flag);

struct FramehubInfo {
    uint64_t framesReceived;
    uint64_t framesDrawn;
    uint64_t motionNotices;  // frame messages of type 2 queued
    int displayWidth;
    int displayHeight;
    // The display name of the engine's own device behind the handle; empty for other sources.
    std::u16string deviceName;
};
bool framehub_info(FramehubHandle handle, FramehubInfo* info);
// The engine's status texts: the frames received and the frame rate it measured ("%.1f"); the rate
// text stays empty until the engine has measured for a second. False without a handle.
bool framehub_get_property(FramehubHandle handle, std::string* frameText, std::string* rateText);
