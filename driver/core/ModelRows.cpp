// ModelRows.cpp - the model rows of the cameras and accessories this driver ships with.
#include "driver/core/ModelRows.h"

#include "driver/core/ModelTable.h"

namespace {

const ResolutionRow kZg410Resolutions[] = {{3840, 2160, 47, 1, 1}, {1920, 1080, 75, 2, 1}};
const ResolutionRow kZc620Resolutions[] = {
    {6224, 4168, 14, 1, 1}, {3104, 2084, 37, 2, 1}, {2064, 1386, 110, 3, 1}};

// Values every row carries, cameras and accessories alike.
ModelInfo CommonRow(const char16_t* name, const char* code, uint64_t flag) {
    ModelInfo row{};
    row.name = name;
    row.code = code;
    row.flag = flag;
    row.reserved1 = 1;
    row.reserved3 = 100;
    row.reserved4 = 500;
    row.autoExpoStep = 3;
    row.defBlackLevelAuto = 1;
    row.fanOffAtClose = 1;
    row.grabRetries = 1;
    row.cdsMax = 15;
    row.defHdrK = 1;
    row.triggerTimeout[0] = 102;
    row.triggerTimeout[1] = 4000;
    row.triggerTimeout[2] = 8000;
    row.tecTargetDef = 100;
    row.tecTargetMin = -500;
    row.tecTargetMax = 400;
    row.gainMin = 100;
    row.gainDef = 100;
    return row;
}

ModelInfo AccessoryRow(const char16_t* name, const char* code, uint64_t flag, uint16_t pid0,
                       uint16_t pid1 = 0) {
    ModelInfo row = CommonRow(name, code, flag);
    row.pid[0] = pid0;
    row.pid[1] = pid1;
    row.bayerPattern = 4;
    return row;
}

ModelInfo CameraRow(const char16_t* name, const char* code, uint64_t flag, uint16_t pid0, uint16_t pid1) {
    ModelInfo row = CommonRow(name, code, flag);
    row.pid[0] = pid0;
    row.pid[1] = pid1;
    row.wbGain[0] = row.wbGain[1] = row.wbGain[2] = 256;
    row.colorMatrix[0] = row.colorMatrix[4] = row.colorMatrix[8] = 1.0;
    row.expoMin = 100;
    row.expoDef = 10000;
    return row;
}

ModelInfo Zg410Row(const char16_t* name, uint64_t flag, uint16_t pid0, uint16_t pid1) {
    ModelInfo row = CameraRow(name, "ZG410", flag, pid0, pid1);
    row.previewCount = 2;
    row.resTable = kZg410Resolutions;
    row.maxSpeed = 2;
    row.defSpeed = 2;
    row.pixelSizeX = row.pixelSizeY = 1.45f;
    row.gainMax = 15000;
    row.expoMax = 1000000000;
    row.bayerPattern = 3;
    return row;
}

ModelInfo Zc620Row(const char16_t* name, uint64_t flag, uint16_t pid0, uint16_t pid1) {
    ModelInfo row = CameraRow(name, "ZC620", flag, pid0, pid1);
    row.previewCount = 3;
    row.resTable = kZc620Resolutions;
    row.maxSpeed = 9;
    row.defSpeed = 9;
    row.pixelSizeX = row.pixelSizeY = 3.76f;
    row.gainMax = 10000;
    row.expoMax = 3600000000u;
    row.bayerPattern = 1;
    row.fanMaxSpeed = 1;
    row.defFan = 1;
    row.defTec = 1;
    row.heatMax = 4;
    row.heatDef = 2;
    row.defCg = 1;
    row.tecVoltageMax = 0x003D003D;
    row.defTecVoltageLimit = 61;
    return row;
}

}  // namespace

void RegisterBuiltinModels(ModelTable& table) {
    table.Register(AccessoryRow(u"LEDLightSource", "LEDLIGHTSOURCE", 0x4000000000000, 0x14D4), nullptr);
    table.Register(AccessoryRow(u"FwUpdater", "FwUpdater", 0x4000000000000, 0x158E, 0x00E1), nullptr);
    table.Register(AccessoryRow(u"AAF", "ZF100", 0x2000000000000, 0x14AD), nullptr);
    table.Register(AccessoryRow(u"FILTERWHEEL", "FILTERWHEEL", 0x100000000000, 0xBF10), nullptr);
    table.Register(Zg410Row(u"Zenvoy_ZC410", 0x40083682249, 0x14C8, 0xB4C8), nullptr);
    table.Register(Zg410Row(u"Zenvoy_ZC410(USB2.0)", 0x40083682309, 0x14C9, 0xB4C9), nullptr);
    table.Register(Zc620Row(u"ZC620", 0x480876B84C9, 0x1625, 0xB625), nullptr);
    table.Register(Zc620Row(u"ZC620(USB2.0)", 0x480876B8589, 0x1626, 0xB626), nullptr);
}
