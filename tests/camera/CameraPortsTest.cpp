// CameraPortsTest.cpp - which camera kind's port serves the attached camera.
#include "camera/ports/CameraPorts.h"

#include <gtest/gtest.h>

#include "camera/CameraGroup.h"
#include "camera/ports/DriverPort.h"
#include "camera/ports/EnginePort.h"
#include "camera/ports/NetworkPort.h"
#include "camera/ports/UvcPort.h"
#include "capture/CaptureFamilyFlags.h"

namespace {

// Sets kind, camera pointer and family in one CameraState for each table row, asks
// CameraPorts::Current() for a port and compares its dynamic type with the expected one. State,
// context and ports are built once before the loop, so the rows pass only if Current() goes by the
// state as it stands at each call.
enum class Served { kNone, kDriver, kEngine, kUvc, kNetwork };

struct PortCase {
    const char* what;
    int kind;
    bool camera;
    uint32_t family;
    Served served;
};

// A null port and a port of a type not tested here both come out as kNone.
Served ServedBy(const CameraPort* port) {
    if (!port) return Served::kNone;
    if (dynamic_cast<const DriverPort*>(port)) return Served::kDriver;
    if (dynamic_cast<const EnginePort*>(port)) return Served::kEngine;
    if (dynamic_cast<const UvcPort*>(port)) return Served::kUvc;
    if (dynamic_cast<const NetworkPort*>(port)) return Served::kNetwork;
    return Served::kNone;
}

}  // namespace

TEST(CameraPorts, EachKindIsServedByItsOwnPort) {
    // Any non-null address stands for the camera; the ports are only chosen here, never called.
    int stand = 0;
    // Driver and network cameras need a non-null camera pointer to get a port. CameraEngine rows
    // leave it null and are told apart by family: a family flag such as kFamilyHis gives the
    // engine port, 0 gives the UVC port.
    const PortCase cases[] = {
        {"nothing attached", CameraNone, false, 0, Served::kNone},
        {"driver camera", CameraDriver, true, 0, Served::kDriver},
        {"driver camera gone", CameraDriver, false, 0, Served::kNone},
        {"network camera", CameraNetwork, true, 0, Served::kNetwork},
        {"network camera gone", CameraNetwork, false, 0, Served::kNone},
        {"fbs device", CameraEngine, false, kFamilyFbs, Served::kEngine},
        {"his device", CameraEngine, false, kFamilyHis, Served::kEngine},
        {"sam device", CameraEngine, false, kFamilySam, Served::kEngine},
        {"UVC device", CameraEngine, false, 0, Served::kUvc},
        {"video file", CameraVideoFile, false, 0, Served::kNone},
    };
    CameraState state;
    const NetParaCalls net;
    SettingsStore* store = nullptr;
    const CameraGroupContext context{state, net, store};
    const CameraPorts ports(context);
    for (const PortCase& c : cases) {
        state.kind = c.kind;
        state.camera = c.camera ? &stand : nullptr;
        state.family = c.family;
        EXPECT_EQ(ServedBy(ports.Current()), c.served) << c.what;
    }
}
