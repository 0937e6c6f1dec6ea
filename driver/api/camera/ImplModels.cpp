// The final camera classes and their factories in the model table.
#include "driver/api/camera/ImplModels.h"

#include <mutex>
#include <new>

#include "driver/api/camera/ImplUsb.h"
#include "driver/core/Log.h"
#include "driver/core/ModelTable.h"
#include "driver/device/CFilterWheel.h"
#include "driver/device/CFwUpdater.h"
#include "driver/device/CLEDLIGHTSOURCE.h"
#include "driver/device/models/CZC620.h"
#include "driver/device/models/CZF100.h"
#include "driver/device/models/CZG410.h"
#include "driver/device/models/CZG410Focus.h"
#include "driver/device/models/CZG410Io.h"
#include "driver/device/models/CZG410Sensor.h"

// Ties each device class to the USB camera implementation and makes the results available by name.
// RegisterCameraClasses stores one instance of NewCamera per class in the model table, and calling
// such a factory builds the matching object and returns it as an ICam. The classes add nothing but
// their device type and the inherited constructors.
class ImplZG410 final : public ImplUsb<CZG410> {
  public:
    using ImplUsb::ImplUsb;
};

class ImplZG410Io final : public ImplUsb<CZG410Io> {
  public:
    using ImplUsb::ImplUsb;
};

class ImplZG410Focus final : public ImplUsb<CZG410Focus> {
  public:
    using ImplUsb::ImplUsb;
};

class ImplZG410Sensor final : public ImplUsb<CZG410Sensor> {
  public:
    using ImplUsb::ImplUsb;
};

class ImplZC620 final : public ImplUsb<CZC620> {
  public:
    using ImplUsb::ImplUsb;
};

class ImplZF100 final : public ImplUsb<CZF100> {
  public:
    using ImplUsb::ImplUsb;
};

class ImplLEDLIGHTSOURCE final : public ImplUsb<CLEDLIGHTSOURCE> {
  public:
    using ImplUsb::ImplUsb;
};

class ImplFwUpdater final : public ImplUsb<CFwUpdater> {
  public:
    using ImplUsb::ImplUsb;
};

class ImplFILTERWHEEL final : public ImplUsb<CFilterWheel> {
  public:
    using ImplUsb::ImplUsb;
};

namespace {

// Every instance has the same signature whatever the class, which lets the table hold them all as
// one kind of factory.
template <typename Camera>
ICam* NewCamera(const char16_t* path, CfgStore* store, const ModelInfo* model) {
    try {
        // The raw pointer passes to the caller, and nothing here keeps or frees it. A bad_alloc
        // thrown inside the constructor is caught as well, and the language then releases the
        // object's memory, so the caller sees just null. Other exceptions pass through.
        ICam* handle = new Camera(path, store, model);
        if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: h = %p", "new_usb", static_cast<void*>(handle));
        return handle;
    } catch (const std::bad_alloc&) {
        if (LogOn(LOGMASK_ERROR)) LogPrintf("%s: out of memory", "new_usb");
        return nullptr;
    }
}

}  // namespace

void RegisterCameraClasses() {
    static std::once_flag once;
    // Repeated calls do nothing, and a thread that arrives during the first call waits until all
    // factories are set.
    std::call_once(once, [] {
        // The string is the lookup key and need not resemble the class name: "ZG410FM" creates an
        // ImplZG410Focus.
        ModelTable::Instance().SetFactory("ZG410", NewCamera<ImplZG410>);
        ModelTable::Instance().SetFactory("ZG410IO", NewCamera<ImplZG410Io>);
        ModelTable::Instance().SetFactory("ZG410FM", NewCamera<ImplZG410Focus>);
        ModelTable::Instance().SetFactory("ZG410SO", NewCamera<ImplZG410Sensor>);
        ModelTable::Instance().SetFactory("ZC620", NewCamera<ImplZC620>);
        ModelTable::Instance().SetFactory("ZF100", NewCamera<ImplZF100>);
        ModelTable::Instance().SetFactory("FILTERWHEEL", NewCamera<ImplFILTERWHEEL>);
        ModelTable::Instance().SetFactory("LEDLIGHTSOURCE", NewCamera<ImplLEDLIGHTSOURCE>);
        ModelTable::Instance().SetFactory("FwUpdater", NewCamera<ImplFwUpdater>);
    });
}
