// ImplUsb.h - the final camera object over a USB device class, opened by its constructor.
#pragma once

#include "driver/api/camera/BaseImpl.h"
#include "driver/core/CfgStore.h"
#include "driver/device/CIo.h"

// The camera object over a USB device class T, which brings its device part and its parameter layer:
// one final object per open device, first opened by its constructor.
template <typename T>
class ImplUsb : public BaseImpl, public T {
  public:
    ImplUsb(const char16_t* path, CfgStore* store, const ModelInfo* model)
        : BaseImpl(model, store), T(model, store, path) {
        BaseImpl::device = this;
        BaseImpl::usbDevice = this;
        BaseImpl::params = this;
        BaseImpl::io = dynamic_cast<CIo*>(this);
        FirstOpen();
        settingsOwned = true;
    }

    HRESULT StartDevice(uint8_t resolution) override { return T::StartDevice(resolution); }
    void SendStopRequests() override { T::SendStopRequests(); }
};
