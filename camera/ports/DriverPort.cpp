// DriverPort.cpp - the camera pane's needs met through the driver's camera interface.
#include "camera/ports/DriverPort.h"

#include "camera/BlackBalanceGroup.h"
#include "camera/CameraGroup.h"
#include "driver/include/ModelFlags.h"

namespace {

// The driver's focus-motor record: its words, the largest and the smallest position among them.
constexpr int kMotorRecordWords = 7;
// The record holds the largest position before the smallest, and FocusTravel() returns them the
// other way round.
constexpr int kMotorLargestWord = 0;
constexpr int kMotorSmallestWord = 1;

}  // namespace

// The cast is unchecked and the methods here use the result without a null test.
// CameraPorts::Current() keeps that valid by handing out this port only for a driver camera whose
// handle is set. The handle is read anew on each call, so the port follows a change of camera.
ICam* DriverPort::Camera() const {
    return static_cast<ICam*>(context_.state.camera);
}

std::optional<int32_t> DriverPort::AntiFlicker() const {
    int32_t hz = 0;
    // Only an answer of 0 counts as read here, whereas the mirror, light and sampling reads accept
    // any answer that is not negative.
    if (Camera()->get_HZ(&hz) != 0) return std::nullopt;
    return hz;
}

void DriverPort::SetAntiFlicker(int32_t hz) {
    Camera()->put_HZ(hz);
}

std::optional<bool> DriverPort::Mirror(bool horizontal) const {
    int32_t value = 0;
    if ((horizontal ? Camera()->get_HFlip(&value) : Camera()->get_VFlip(&value)) < 0) return std::nullopt;
    return value != 0;
}

bool DriverPort::SetMirror(bool horizontal, bool on) {
    const int32_t value = on ? 1 : 0;
    horizontal ? Camera()->put_HFlip(value) : Camera()->put_VFlip(value);
    return true;
}

int DriverPort::BlackBalanceLimit() const {
    return BlackBalanceMaximum(Camera());
}

FocusMotorPort::Travel DriverPort::FocusTravel() const {
    // The driver receives only a pointer, so the array must have room for the full record. The
    // zero fill makes the travel 0 to 0 if the call writes nothing.
    int32_t record[kMotorRecordWords] = {};
    Camera()->get_FocusMotor(record);
    return {record[kMotorSmallestWord], record[kMotorLargestWord]};
}

int32_t DriverPort::FocusPosition() const {
    // Stays -1 when the driver writes no position.
    int32_t position = -1;
    Camera()->get_Option(ZENVOYCAM_OPTION_FOCUSPOS, &position);
    return position;
}

void DriverPort::SetFocusPosition(int32_t position) {
    Camera()->put_Option(ZENVOYCAM_OPTION_FOCUSPOS, position);
}

std::optional<LightPort::Range> DriverPort::LightRange() const {
    int32_t maximum = 0;
    if (Camera()->get_Option(ZENVOYCAM_OPTION_LIGHTSOURCE_MAX, &maximum) < 0) return std::nullopt;
    // The camera supplies only the upper end; the lower end is fixed at 0.
    return Range{0, maximum};
}

std::optional<int32_t> DriverPort::Light() const {
    int32_t level = 0;
    if (Camera()->get_Option(ZENVOYCAM_OPTION_LIGHTSOURCE, &level) < 0) return std::nullopt;
    return level;
}

void DriverPort::SetLight(int32_t level) {
    Camera()->put_Option(ZENVOYCAM_OPTION_LIGHTSOURCE, level);
}

int32_t DriverPort::GetOption(uint32_t option, int32_t* value) const {
    return Camera()->get_Option(option, value);
}

int32_t DriverPort::PutOption(uint32_t option, int32_t value) {
    return Camera()->put_Option(option, value);
}

int32_t DriverPort::QueryFeature(const char* name, int32_t* value) const {
    return Camera()->query_Feature(name, value);
}

bool DriverPort::TakesPixelFormat(int32_t code) const {
    // The question is a named read without a buffer: the code travels in the third argument, and a
    // nonzero return value means yes. The list's Fill() asks this for each entry before adding it.
    return Camera()->ReadPtr("checkepf", nullptr, static_cast<uint32_t>(code)) != 0;
}

bool DriverPort::PixelFormatsFollowRestart() const {
    // Cameras with extended pixel formats.
    int32_t answer = 0;
    // Both parts are needed: the query has to succeed and the answer has to be exactly 1.
    return Camera()->query_Feature("isepf", &answer) >= 0 && answer == 1;
}

int32_t DriverPort::Rotation() const {
    int32_t degrees = 0;
    // A failed read is reported as 0 degrees, so callers cannot tell it from an unturned picture.
    if (Camera()->get_Option(ZENVOYCAM_OPTION_ROTATE, &degrees) < 0) degrees = 0;
    return degrees;
}

std::optional<int32_t> DriverPort::Sampling() const {
    int32_t skip = 0;
    // Failure gives no value, which keeps it apart from a sampling of 0.
    if (Camera()->get_Mode(&skip) < 0) return std::nullopt;
    return skip;
}

void DriverPort::SetSampling(int32_t skip) {
    Camera()->put_Mode(skip);
}

bool DriverPort::SamplingMovesFrameRate() const {
    // Decided from the model flags alone, without asking the camera.
    return (context_.state.model.flag & ModelFlag::kPrecise) != 0;
}
