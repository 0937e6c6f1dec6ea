// V4l2Device - a UVC camera through the kernel's video capture interface: formats, buffers, controls.
#include "platform/framehub/V4l2Device.h"

#include <fcntl.h>
#include <linux/videodev2.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <thread>

#include "platform/framehub/UvcFrameConvert.h"
#include "platform/registry/Utf16Text.h"

namespace {

// Finds capture nodes, opens one as a UvcDevice and streams its frames through a
// UvcFrameConverter. OpenV4l2Device probes the node, hands the descriptor to a V4l2Device and has
// it negotiate a format, which sets the size and creates the converter that NextFrame relies on.
// StartStream maps and queues the kernel's buffers; NextFrame takes one filled buffer, converts it
// and queues it again; StopStream undoes the mapping. The control methods work on the same
// descriptor whether or not a stream runs, and translate between kernel controls and the engine's
// values, flags and HRESULTs.
constexpr int32_t kV4l2Fail = static_cast<int32_t>(0x80004005);
constexpr int32_t kV4l2NotImpl = static_cast<int32_t>(0x80004001);
constexpr int32_t kV4l2InvalidArg = static_cast<int32_t>(0x80070057);
// Serves both as the longest wait for a frame and as the pause after a device error, so one
// NextFrame call can wait for about twice this long.
constexpr int kV4l2WaitMs = 200;
// This is only a request: the driver may grant another number, and StartStream goes by what was
// granted.
constexpr uint32_t kV4l2BufferCount = 4;

// A signal can interrupt an ioctl before it has done its work; such a call is repeated, while any
// other error goes back to the caller with errno intact.
int V4l2Ioctl(int fd, unsigned long request, void* argument) {
    int result;
    do {
        result = ioctl(fd, request, argument);
    } while (result < 0 && errno == EINTR);
    return result;
}

// The formats the engine converts, most preferred first.
struct V4l2Format {
    uint32_t fourcc;
    UvcPixelFormat format;
};
// The order carries meaning: V4l2BestFormat compares addresses within this array, so moving an
// entry changes which format is preferred.
constexpr V4l2Format kV4l2Formats[] = {{V4L2_PIX_FMT_YUYV, UvcPixelFormat::Yuyv},
                                       {V4L2_PIX_FMT_MJPEG, UvcPixelFormat::Mjpeg},
                                       {V4L2_PIX_FMT_RGB24, UvcPixelFormat::Rgb24},
                                       {V4L2_PIX_FMT_BGR24, UvcPixelFormat::Bgr24}};

const V4l2Format* V4l2Known(uint32_t fourcc) {
    for (const V4l2Format& f : kV4l2Formats)
        if (f.fourcc == fourcc) return &f;
    return nullptr;
}

// The capabilities of the node itself (a driver may list those of the whole device beside them).
bool V4l2IsCapture(int fd, std::string* card) {
    v4l2_capability cap{};
    if (V4l2Ioctl(fd, VIDIOC_QUERYCAP, &cap) < 0) return false;
    // One camera can have several nodes, such as one for pictures and one for metadata. The
    // device-wide set would make the metadata node look like a capture node too.
    const uint32_t caps = (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
    if (!(caps & V4L2_CAP_VIDEO_CAPTURE) || !(caps & V4L2_CAP_STREAMING)) return false;
    // The name field has a fixed size, so the length is bounded in case no terminator is found.
    if (card)
        *card = std::string(reinterpret_cast<const char*>(cap.card),
                            strnlen(reinterpret_cast<const char*>(cap.card), sizeof cap.card));
    return true;
}

// The most preferred format the node offers, or null.
const V4l2Format* V4l2BestFormat(int fd) {
    const V4l2Format* best = nullptr;
    // The driver ends the list with an error; the limit of 64 also ends it for a driver that never
    // does.
    for (uint32_t index = 0; index < 64; ++index) {
        v4l2_fmtdesc desc{};
        desc.index = index;
        desc.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        if (V4l2Ioctl(fd, VIDIOC_ENUM_FMT, &desc) < 0) break;
        const V4l2Format* known = V4l2Known(desc.pixelformat);
        // A lower address means more preferred. If the node lists MJPEG first and YUYV second,
        // best moves from entry 1 to entry 0.
        if (known && (!best || known < best)) best = known;
    }
    return best;
}

// Non-blocking mode keeps VIDIOC_DQBUF from hanging when no frame is ready, so waiting is left to
// poll. Close-on-exec keeps child processes from holding the camera open.
int V4l2OpenNode(const std::string& path) {
    return open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
}

// Owns the descriptor from construction on, and the buffer mappings while streaming.
class V4l2Device : public UvcDevice {
  public:
    V4l2Device(std::u16string id, std::u16string name, int fd)
        : UvcDevice(std::move(id), std::move(name)), fd_(fd) {}
    ~V4l2Device() override {
        // The stream must end before the descriptor is closed, because stopping it and releasing
        // the buffers still issue ioctls on it.
        StopStream();
        close(fd_);
    }

    // Must succeed before the device is handed out: it creates converter_, which NextFrame uses
    // without a null check.
    bool Negotiate();
    int32_t StartStream() override;
    void StopStream() override;
    bool NextFrame(std::vector<uint8_t>& bgr, int* width, int* height) override;
    bool Size(int* width, int* height) const override {
        *width = width_;
        *height = height_;
        return width_ > 0 && height_ > 0;
    }
    int32_t ControlRange(UvcControl control, UvcRange* range) override;
    int32_t ControlGet(UvcControl control, int32_t* value, int32_t* flags) override;
    int32_t ControlPut(UvcControl control, int32_t value, int32_t flags) override;

  private:
    struct Mapped {
        // MAP_FAILED marks an entry that was never mapped, so ReleaseBuffers can skip it; mmap
        // does not report failure with null.
        void* start = MAP_FAILED;
        size_t length = 0;
    };
    bool Query(uint32_t id, v4l2_queryctrl* query) const;
    bool Read(uint32_t id, int32_t* value) const;
    bool Write(uint32_t id, int32_t value) const;
    // The automatic exposure mode the camera offers (aperture priority first), or -1.
    int32_t AutoExposureMode() const;
    void ReleaseBuffers();

    int fd_;
    int width_ = 0, height_ = 0;
    std::unique_ptr<UvcFrameConverter> converter_;
    // Kept in the kernel's order, so the index of a dequeued buffer is also the index here.
    std::vector<Mapped> buffers_;
    bool streaming_ = false;
};

bool V4l2Device::Negotiate() {
    const V4l2Format* best = V4l2BestFormat(fd_);
    if (!best) return false;
    v4l2_format format{};
    format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    // Starting from the current settings means that a replacement request changes just the pixel
    // format and field order and carries the rest over.
    if (V4l2Ioctl(fd_, VIDIOC_G_FMT, &format) < 0) return false;
    // The size the camera is set to stays; only a format the engine cannot convert is replaced.
    if (!V4l2Known(format.fmt.pix.pixelformat)) {
        format.fmt.pix.pixelformat = best->fourcc;
        format.fmt.pix.field = V4L2_FIELD_NONE;
        if (V4l2Ioctl(fd_, VIDIOC_S_FMT, &format) < 0) return false;
    }
    // VIDIOC_S_FMT writes back what the driver really set, which may differ from the request.
    // Format, size and line length are therefore read from the returned structure.
    const V4l2Format* chosen = V4l2Known(format.fmt.pix.pixelformat);
    const uint32_t w = format.fmt.pix.width, h = format.fmt.pix.height;
    // The size limit also keeps the converter's int arithmetic in range: 16384 pixels make a row
    // of 49152 bytes.
    if (!chosen || w == 0 || h == 0 || w > 16384 || h > 16384) return false;
    width_ = static_cast<int>(w);
    height_ = static_cast<int>(h);
    const int line = static_cast<int>(std::min<uint32_t>(format.fmt.pix.bytesperline, INT_MAX / 2));
    converter_ = std::make_unique<UvcFrameConverter>(chosen->format, width_, height_, line);
    return true;
}

// Mappings go first, since a driver can refuse to free buffers that are still mapped. Requesting
// zero buffers then frees the kernel's side, so a later StartStream can begin afresh.
void V4l2Device::ReleaseBuffers() {
    for (Mapped& m : buffers_)
        if (m.start != MAP_FAILED) munmap(m.start, m.length);
    buffers_.clear();
    v4l2_requestbuffers request{};
    request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    request.memory = V4L2_MEMORY_MMAP;
    request.count = 0;
    V4l2Ioctl(fd_, VIDIOC_REQBUFS, &request);
}

// Returns 0 when the stream was started, 1 when it was already running and a failure code
// otherwise. On a failure after buffers were granted they are released again, so the call can be
// repeated.
int32_t V4l2Device::StartStream() {
    if (streaming_) return 1;
    v4l2_requestbuffers request{};
    request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    request.memory = V4L2_MEMORY_MMAP;
    request.count = kV4l2BufferCount;
    if (V4l2Ioctl(fd_, VIDIOC_REQBUFS, &request) < 0 || request.count == 0) return kV4l2Fail;
    for (uint32_t i = 0; i < request.count; ++i) {
        v4l2_buffer buffer{};
        buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        buffer.memory = V4L2_MEMORY_MMAP;
        buffer.index = i;
        // Starts out as not mapped, so a failed VIDIOC_QUERYBUF ends in the same check as a failed
        // mmap.
        Mapped mapped;
        if (V4l2Ioctl(fd_, VIDIOC_QUERYBUF, &buffer) == 0) {
            mapped.length = buffer.length;
            mapped.start =
                mmap(nullptr, buffer.length, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, buffer.m.offset);
        }
        // The entry is stored before the check so that cleanup covers it: if queueing the third
        // buffer fails, all three mappings are undone.
        buffers_.push_back(mapped);
        // Each buffer is queued before streaming starts, because the driver can fill only queued
        // buffers.
        if (mapped.start == MAP_FAILED || V4l2Ioctl(fd_, VIDIOC_QBUF, &buffer) < 0) {
            ReleaseBuffers();
            return kV4l2Fail;
        }
    }
    int type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    if (V4l2Ioctl(fd_, VIDIOC_STREAMON, &type) < 0) {
        ReleaseBuffers();
        return kV4l2Fail;
    }
    streaming_ = true;
    return 0;
}

void V4l2Device::StopStream() {
    // Makes a repeated stop harmless, including the one the destructor issues after an explicit
    // stop.
    if (!streaming_) return;
    int type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    // Switching the stream off takes all buffers out of the driver's queues, so nothing is being
    // filled when they are unmapped.
    V4l2Ioctl(fd_, VIDIOC_STREAMOFF, &type);
    ReleaseBuffers();
    streaming_ = false;
}

// Delivers at most one frame per call. False covers a stopped stream, a timeout, a device error
// and a damaged or unconvertible frame alike; width and height are then left untouched.
bool V4l2Device::NextFrame(std::vector<uint8_t>& bgr, int* width, int* height) {
    if (!streaming_) return false;
    pollfd waiting{fd_, POLLIN, 0};
    if (poll(&waiting, 1, kV4l2WaitMs) <= 0) return false;
    v4l2_buffer buffer{};
    buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    buffer.memory = V4L2_MEMORY_MMAP;
    if ((waiting.revents & (POLLERR | POLLHUP | POLLNVAL)) || V4l2Ioctl(fd_, VIDIOC_DQBUF, &buffer) < 0) {
        // A camera that was unplugged or failed answers at once: wait instead of spinning.
        std::this_thread::sleep_for(std::chrono::milliseconds(kV4l2WaitMs));
        return false;
    }
    bool converted = false;
    // The driver sets the error flag on a frame whose data may be corrupt; it is dropped but its
    // buffer still goes back.
    if (buffer.index < buffers_.size() && !(buffer.flags & V4L2_BUF_FLAG_ERROR)) {
        const Mapped& m = buffers_[buffer.index];
        // The reported byte count is capped at the mapping, so the converter never reads beyond
        // it.
        const size_t used = std::min<size_t>(buffer.bytesused, m.length);
        converted = converter_->Convert(static_cast<const uint8_t*>(m.start), used, bgr);
    }
    // The buffer goes back even if conversion failed; otherwise each bad frame would cost one
    // buffer until none was left to fill. It must come after the conversion, as the driver may
    // overwrite a queued buffer at once.
    V4l2Ioctl(fd_, VIDIOC_QBUF, &buffer);
    if (!converted) return false;
    *width = width_;
    *height = height_;
    return true;
}

// A control that the driver lists as disabled counts as absent.
bool V4l2Device::Query(uint32_t id, v4l2_queryctrl* query) const {
    *query = v4l2_queryctrl{};
    query->id = id;
    return V4l2Ioctl(fd_, VIDIOC_QUERYCTRL, query) == 0 && !(query->flags & V4L2_CTRL_FLAG_DISABLED);
}

// Leaves the value unchanged on failure, which lets ControlGet rely on its zero start values.
bool V4l2Device::Read(uint32_t id, int32_t* value) const {
    v4l2_control control{id, 0};
    if (V4l2Ioctl(fd_, VIDIOC_G_CTRL, &control) < 0) return false;
    *value = control.value;
    return true;
}

bool V4l2Device::Write(uint32_t id, int32_t value) const {
    v4l2_control control{id, value};
    return V4l2Ioctl(fd_, VIDIOC_S_CTRL, &control) == 0;
}

int32_t V4l2Device::AutoExposureMode() const {
    v4l2_queryctrl query;
    if (!Query(V4L2_CID_EXPOSURE_AUTO, &query) || query.type != V4L2_CTRL_TYPE_MENU) return -1;
    // Menu entries may have gaps, so lying within the range is not enough and each mode is asked
    // for by itself. With a range of 0 to 3 where only 1 and 3 exist, 3 (aperture priority) is
    // returned.
    for (int32_t mode : {int32_t{V4L2_EXPOSURE_APERTURE_PRIORITY}, int32_t{V4L2_EXPOSURE_AUTO}}) {
        v4l2_querymenu item{};
        item.id = V4L2_CID_EXPOSURE_AUTO;
        item.index = static_cast<uint32_t>(mode);
        if (mode >= query.minimum && mode <= query.maximum && V4l2Ioctl(fd_, VIDIOC_QUERYMENU, &item) == 0)
            return mode;
    }
    return -1;
}

// The kernel's control of a picture control or the power-line frequency (manual only); 0 for the other
// controls.
uint32_t V4l2PictureControlId(UvcControl control) {
    switch (control) {
        case UvcControl::Brightness:
            return V4L2_CID_BRIGHTNESS;
        case UvcControl::Contrast:
            return V4L2_CID_CONTRAST;
        case UvcControl::Hue:
            return V4L2_CID_HUE;
        case UvcControl::Saturation:
            return V4L2_CID_SATURATION;
        case UvcControl::Sharpness:
            return V4L2_CID_SHARPNESS;
        case UvcControl::Gamma:
            return V4L2_CID_GAMMA;
        case UvcControl::PowerLineFrequency:
            return V4L2_CID_POWER_LINE_FREQUENCY;
        default:
            return 0;
    }
}

int32_t V4l2Device::ControlRange(UvcControl control, UvcRange* range) {
    // An id of 0 means that the control is not a plain picture control and falls through to the
    // switch.
    if (const uint32_t id = V4l2PictureControlId(control)) {
        v4l2_queryctrl picture;
        if (!Query(id, &picture)) return kV4l2NotImpl;
        *range =
            UvcRange{picture.minimum, picture.maximum, std::max(1, picture.step), picture.default_value, 2};
        return 0;
    }
    v4l2_queryctrl query, automatic;
    switch (control) {
        case UvcControl::Exposure:
            if (!Query(V4L2_CID_EXPOSURE_ABSOLUTE, &query)) return kV4l2NotImpl;
            // The kernel's range is shown in whole powers of two: 3 to 2047 units with default 250
            // becomes -12 to -2 with default -5. One step therefore doubles or halves the time.
            range->minimum = V4l2ExposureToLog2(query.minimum);
            range->maximum = V4l2ExposureToLog2(query.maximum);
            range->step = 1;
            range->defaultValue = V4l2ExposureToLog2(query.default_value);
            // The automatic bit is added only when a mode exists that ControlPut could switch to,
            // so the flags are 2 or 3.
            range->flags = 2 | (AutoExposureMode() >= 0 ? 1 : 0);
            return 0;
        case UvcControl::LowLight:
            if (!Query(V4L2_CID_EXPOSURE_AUTO_PRIORITY, &query)) return kV4l2NotImpl;
            *range = UvcRange{0, 1, 1, query.default_value ? 1 : 0, 2};
            return 0;
        case UvcControl::Gain:
        case UvcControl::WhiteBalance: {
            const bool gain = control == UvcControl::Gain;
            if (!Query(gain ? V4L2_CID_GAIN : V4L2_CID_WHITE_BALANCE_TEMPERATURE, &query))
                return kV4l2NotImpl;
            *range = UvcRange{query.minimum, query.maximum, std::max(1, query.step), query.default_value, 2};
            // The value and its automatic switch are separate kernel controls; a camera without
            // the switch still reports the value as manual.
            if (Query(gain ? V4L2_CID_AUTOGAIN : V4L2_CID_AUTO_WHITE_BALANCE, &automatic)) range->flags |= 1;
            return 0;
        }
        default:
            break;
    }
    return kV4l2NotImpl;
}

// Reports the current mode as exactly one flag, 1 or 2, whereas ControlRange combines the modes
// that are possible.
int32_t V4l2Device::ControlGet(UvcControl control, int32_t* value, int32_t* flags) {
    if (const uint32_t id = V4l2PictureControlId(control)) {
        if (!Read(id, value)) return kV4l2NotImpl;
        *flags = 2;
        return 0;
    }
    int32_t raw = 0, mode = 0;
    switch (control) {
        case UvcControl::Exposure:
            // Without a readable mode the exposure counts as manual; any mode other than manual,
            // shutter priority included, counts as automatic.
            if (!Read(V4L2_CID_EXPOSURE_ABSOLUTE, &raw)) return kV4l2NotImpl;
            *value = V4l2ExposureToLog2(raw);
            *flags = Read(V4L2_CID_EXPOSURE_AUTO, &mode) && mode != V4L2_EXPOSURE_MANUAL ? 1 : 2;
            return 0;
        case UvcControl::LowLight:
            if (!Read(V4L2_CID_EXPOSURE_AUTO_PRIORITY, &raw)) return kV4l2NotImpl;
            *value = raw ? 1 : 0;
            *flags = 2;
            return 0;
        case UvcControl::Gain:
        case UvcControl::WhiteBalance: {
            const bool gain = control == UvcControl::Gain;
            if (!Read(gain ? V4L2_CID_GAIN : V4L2_CID_WHITE_BALANCE_TEMPERATURE, value)) return kV4l2NotImpl;
            *flags = Read(gain ? V4L2_CID_AUTOGAIN : V4L2_CID_AUTO_WHITE_BALANCE, &mode) && mode ? 1 : 2;
            return 0;
        }
        default:
            break;
    }
    return kV4l2NotImpl;
}

// Automatic (flags 1) switches the camera's own control on; manual (2) switches it off and then writes
// the value, which the camera refuses while its automatic control runs.
int32_t V4l2Device::ControlPut(UvcControl control, int32_t value, int32_t flags) {
    if (const uint32_t id = V4l2PictureControlId(control)) {
        v4l2_queryctrl picture;
        if (!Query(id, &picture)) return kV4l2NotImpl;
        // Picture controls have no automatic mode here, so a request with that flag is refused
        // rather than written as manual.
        if ((flags & 1) || value < picture.minimum || value > picture.maximum) return kV4l2InvalidArg;
        return Write(id, value) ? 0 : kV4l2InvalidArg;
    }
    const bool automatic = (flags & 1) != 0;
    switch (control) {
        case UvcControl::Exposure: {
            v4l2_queryctrl query;
            if (!Query(V4L2_CID_EXPOSURE_ABSOLUTE, &query)) return kV4l2NotImpl;
            if (automatic) {
                const int32_t mode = AutoExposureMode();
                return mode >= 0 && Write(V4L2_CID_EXPOSURE_AUTO, mode) ? 0 : kV4l2InvalidArg;
            }
            // The result is ignored, so a camera without a mode control can still take the value;
            // the write of the exposure time decides the outcome.
            Write(V4L2_CID_EXPOSURE_AUTO, V4L2_EXPOSURE_MANUAL);
            // An exposure outside the camera's range is moved to the nearest limit, unlike gain
            // and white balance, which are refused. A value of -5 becomes 313 units before the
            // limits apply.
            const int32_t units = std::clamp(V4l2ExposureFromLog2(value), query.minimum, query.maximum);
            return Write(V4L2_CID_EXPOSURE_ABSOLUTE, units) ? 0 : kV4l2InvalidArg;
        }
        case UvcControl::LowLight:
            return Write(V4L2_CID_EXPOSURE_AUTO_PRIORITY, value ? 1 : 0) ? 0 : kV4l2InvalidArg;
        case UvcControl::Gain:
        case UvcControl::WhiteBalance: {
            const bool gain = control == UvcControl::Gain;
            const uint32_t valueId = gain ? V4L2_CID_GAIN : V4L2_CID_WHITE_BALANCE_TEMPERATURE;
            const uint32_t autoId = gain ? V4L2_CID_AUTOGAIN : V4L2_CID_AUTO_WHITE_BALANCE;
            v4l2_queryctrl query, autoQuery;
            if (!Query(valueId, &query)) return kV4l2NotImpl;
            const bool hasAuto = Query(autoId, &autoQuery);
            if (automatic) return hasAuto && Write(autoId, 1) ? 0 : kV4l2InvalidArg;
            // Checked before the automatic control is switched off, so a refused value leaves the
            // camera's mode as it was.
            if (value < query.minimum || value > query.maximum) return kV4l2InvalidArg;
            if (hasAuto) Write(autoId, 0);
            return Write(valueId, value) ? 0 : kV4l2InvalidArg;
        }
        default:
            break;
    }
    return kV4l2NotImpl;
}

// The number of a node name "video<n>", or -1.
int V4l2NodeNumber(const std::string& name) {
    // At most seven digits are accepted, so the number cannot overflow an int. "video10" gives 10,
    // while "video" alone gives -1.
    if (name.size() <= 5 || name.compare(0, 5, "video") != 0 || name.size() > 12) return -1;
    int number = 0;
    for (size_t i = 5; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return -1;
        number = number * 10 + (name[i] - '0');
    }
    return number;
}

}  // namespace

// Values below 1 count as 1 to keep the logarithm defined, and 1e-4 turns units into seconds.
// Rounding merges neighbours: 156 units give -6 and 100 give -7.
int32_t V4l2ExposureToLog2(int32_t units) {
    return static_cast<int32_t>(std::lround(std::log2(std::max(1, units) * 1e-4)));
}

int32_t V4l2ExposureFromLog2(int32_t log2Seconds) {
    // Multiplies the 10000 units of one second by the power of two. -15 gives about 0.3 and is
    // raised to 1 unit; 18 exceeds the int range and ends at INT32_MAX.
    const double units = std::ldexp(1e4, std::clamp(log2Seconds, -40, 20));
    return static_cast<int32_t>(std::clamp(std::lround(units), 1L, long{INT32_MAX}));
}

std::vector<V4l2Listing> EnumerateV4l2Devices(const std::string& folder) {
    std::vector<std::pair<int, std::string>> nodes;
    std::error_code error;
    // With the error code overload a missing or unreadable folder gives an empty list instead of
    // an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const int number = V4l2NodeNumber(entry.path().filename().string());
        if (number >= 0) nodes.emplace_back(number, entry.path().string());
    }
    // Sorting by number puts video2 before video10, which sorting by path would not.
    std::sort(nodes.begin(), nodes.end());
    std::vector<V4l2Listing> listed;
    for (const auto& [number, path] : nodes) {
        // Opened just for probing and closed again below; a node that cannot be opened is left
        // out.
        const int fd = V4l2OpenNode(path);
        if (fd < 0) continue;
        std::string card;
        // A device name that is empty or not well-formed UTF-8 is replaced by the node's path.
        if (V4l2IsCapture(fd, &card) && V4l2BestFormat(fd))
            listed.push_back(
                {registry::Utf8ToUtf16(path),
                 registry::Utf8ToUtf16(card.empty() || !registry::Utf8IsWellFormed(card) ? path : card)});
        close(fd);
    }
    return listed;
}

std::unique_ptr<UvcDevice> OpenV4l2Device(const std::u16string& id) {
    const std::string path = registry::Utf16ToUtf8(id);
    // Only the last path component is checked, so the node may lie in any folder.
    if (path.empty() || V4l2NodeNumber(std::filesystem::path(path).filename().string()) < 0) return nullptr;
    const int fd = V4l2OpenNode(path);
    if (fd < 0) return nullptr;
    std::string card;
    if (!V4l2IsCapture(fd, &card)) {
        close(fd);
        return nullptr;
    }
    // From here on the device owns the descriptor, so a failed negotiation closes it through the
    // destructor and needs no close of its own.
    auto device = std::make_unique<V4l2Device>(id, registry::Utf8ToUtf16(card), fd);
    if (!device->Negotiate()) return nullptr;
    return device;
}
