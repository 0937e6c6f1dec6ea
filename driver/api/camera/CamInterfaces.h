#pragma once

#include <array>
#include <cstdint>

#include "driver/api/zenvoycam.h"

// An interface identifier in its 16-byte memory layout (first three fields little-endian).
using InterfaceId = std::array<uint8_t, 16>;

namespace Iid {
extern const InterfaceId Unknown;
extern const InterfaceId Cam;
extern const InterfaceId StillImage;
extern const InterfaceId SerialNumber;
extern const InterfaceId Internal;
extern const InterfaceId Preset;
extern const InterfaceId Update;
extern const InterfaceId Version;
extern const InterfaceId ST4;
}  // namespace Iid

// The camera interface as the object implements it: every operation of ICam, each still pure here.
class ImplBase : public ICam {
  protected:
    ~ImplBase() = default;
};

// Companion interfaces the public header does not declare; their further operations belong to the property
// groups that fill them.
class IInternal : public ZenvoycamUnknown {};
class IPreset : public ZenvoycamUnknown {};
class IUpdate : public ZenvoycamUnknown {};

// The command interface the autofocus controller talks to the device through.
class IAF {
  protected:
    ~IAF() = default;
};

// Notifications from the parameter layer and the pipeline to the camera object.
class ImplCallback {
  public:
    virtual void OnExpoChanged() = 0;
    virtual void OnRawEvent(uint32_t a, uint32_t b) = 0;
    virtual void OnWbChanged(const int32_t* gains) = 0;
    virtual void OnChromeChanged() = 0;
    virtual void OnBlackChanged(const int16_t* values) = 0;
    virtual void OnEvent9() = 0;
    virtual void OnEvent10() = 0;
    virtual void OnEvent15() = 0;

  protected:
    ~ImplCallback() = default;
};
