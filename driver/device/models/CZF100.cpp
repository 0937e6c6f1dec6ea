// CZF100.cpp - the focuser: moves, position, temperature and its stored settings.
#include "driver/device/models/CZF100.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "driver/core/Log.h"
#include "driver/core/ModelInfo.h"
#include "platform/usb/RegisterGuard.h"

namespace {

// Drives the focuser by register writes sent through Command and register reads, with AAF turning
// a numeric code into a move, a query or a stored setting. CheckDevice must run first: it opens
// the device, loads the settings record from EEPROM, bounds its values and sends the ones the
// hardware needs. From then on record_ holds the live settings and the last position read, and the
// setters change it in memory. CloseUSB compares it with saved_ and writes the EEPROM only when
// the two differ.
constexpr uint8_t kFocuserBulkIn = 1;
constexpr uint8_t kFocuserCommand = 0x0D;
constexpr uint8_t kFocuserRecordVersion = 2;
constexpr uint32_t kFocuserRecordMax = 128;
// Equals kFocuserMaximum[1], the limit Range reports for codes 27 and 28, so the two must change
// together. It also fits in the 16 bits that Command can carry.
constexpr int32_t kFocuserMaxLimit = 65000;
constexpr int32_t kFocuserNoTemperature = -2730;

// Settings in the order of FocuserRecord's first eight words: minimum, maximum, default.
constexpr int32_t kFocuserMinimum[8] = {0, 0, 0, 0, 0, 100, 0, 0};
constexpr int32_t kFocuserMaximum[8] = {0, 65000, 5000, 1000, 255, 1, 0, 0};
constexpr int32_t kFocuserDefault[8] = {0, 60000, 1000, 100, 0, 100, 0, 0};

// Thermistor resistance in kOhm at whole degrees from -30 degC, interpolated between measured points.
struct ThermistorPoint {
    int32_t celsius;
    double kiloOhm;
};
constexpr ThermistorPoint kThermistor[] = {
    {-30, 175.2876}, {-20, 97.6037}, {-10, 55.5345}, {0, 32.7421}, {10, 19.9364}, {20, 12.5005}, {25, 10.0},
    {30, 8.0512},    {40, 5.315},    {50, 3.5893},   {60, 2.4755}, {70, 1.7411},  {80, 1.2471}};

// Finds the table segment that encloses r and interpolates linearly in it, relying on resistance
// falling as temperature rises. For r = 5.0 the segment is 40 to 50 degrees, giving 40 + (5.315 -
// 5.0) / (5.315 - 3.5893) * 10, about 41.8. Values beyond either end of the table are held at -30
// or 80.
double ThermistorCelsius(double r) {
    if (r > kThermistor[0].kiloOhm) return -30;
    for (size_t i = 0; i + 1 < std::size(kThermistor); ++i) {
        const ThermistorPoint& a = kThermistor[i];
        const ThermistorPoint& b = kThermistor[i + 1];
        if (r <= a.kiloOhm && r >= b.kiloOhm)
            return a.celsius + (a.kiloOhm - r) / (a.kiloOhm - b.kiloOhm) * (b.celsius - a.celsius);
    }
    return 80;
}

uint32_t FocuserTickMs() {
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

// The index of a setting's word in the range tables.
int RangeSlot(int32_t code) {
    switch (code) {
        case 7:
        case 8:
            return 0;
        case 27:
        case 28:
            return 1;
        case 11:
        case 12:
            return 2;
        case 9:
        case 10:
            return 3;
        case 15:
        case 16:
            return 4;
        default:
            return -1;
    }
}

}  // namespace

CZF100::CZF100(const ModelInfo* model, CfgStore* store, const char16_t* path)
    : CUsb(&resolution, kFocuserBulkIn, model, store, path), PlUsb<CZF100>(model, store) {
    device = this;
}

// The qualified call runs this class's version while record_ and saved_ still exist; a base
// destructor could no longer reach this override, and changed settings would not be written.
CZF100::~CZF100() {
    CZF100::CloseUSB();
}

HRESULT CZF100::Command(uint16_t index, uint16_t value) {
    const auto f = usb::RegisterGuard::write(guardWord, index, value);
    return WriteReq(kFocuserCommand, f.index, f.value);
}

// Refreshes record_.position as well as returning it, so each position query also updates what
// CloseUSB may store. A failed read yields 0.
int32_t CZF100::ReadPosition() {
    uint16_t value = 0;
    record_.position = Succeeded(bReadFPGA(1, &value)) ? value : 0;
    return record_.position;
}

HRESULT CZF100::CheckDevice() {
    const HRESULT opened = bOpenUSB(false);
    if (Failed(opened)) return opened;
    const EepromCfg stored = LoadEEPROMCfg();
    // Records of version 1 or below, or shorter than the structure, are ignored, and record_ keeps
    // the values it already has.
    if (stored.version > 1 && stored.body.size() >= sizeof record_) {
        std::memcpy(&record_, stored.body.data(), sizeof record_);
        record_.reserved0 = 0;
        record_.maxPosition = std::clamp(record_.maxPosition, 0, kFocuserMaximum[1]);
        record_.setting8 = std::clamp(record_.setting8, 0, kFocuserMaximum[2]);
        record_.setting12 = std::clamp(record_.setting12, 0, kFocuserMaximum[3]);
        record_.setting16 = std::clamp(record_.setting16, 0, kFocuserMaximum[4]);
        record_.reserved20 = kFocuserDefault[5];
        record_.reverse = record_.reverse ? 1 : 0;
        record_.moveFlag = record_.moveFlag ? 1 : 0;
        eepromCfgLoaded = 1;
    }
    // Taken after the clamping, so corrected values alone cause no EEPROM write. The position read
    // back at the end of this method comes later and can make the two copies differ.
    saved_ = record_;
    Command(0x0005, 0x50);
    Command(0x0009, 0x14);
    Command(0xFF01, 0);
    Command(0x0010, record_.reverse);
    Command(0x0008, static_cast<uint16_t>(record_.maxPosition));
    // Hands the stored position back to the device, so that counting continues from where the last
    // session ended.
    return SetCurrentPosition(record_.position);
}

// Declares where the focuser is without moving it, then reads the value back into record_.
HRESULT CZF100::SetCurrentPosition(int32_t position) {
    const HRESULT hr = Command(0xFF00, static_cast<uint16_t>(position));
    if (Failed(hr)) return hr;
    ReadPosition();
    return S_OK;
}

// Moves are relative in hardware: the distance and direction come from a fresh position read, and
// register 2 is written last, once the move is fully described. From 3000 to 2500 the difference
// is -500, so 500 goes to register 3 and direction 1 to register 4, or direction 0 when reverse is
// set. A target equal to the current position writes 0 to register 2 instead.
HRESULT CZF100::SetNewPosition(int32_t target) {
    if (target > record_.maxPosition || target < 0) {
        if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: target position out of range", "SetNewPosition");
        return E_INVALIDARG;
    }
    const int32_t d = target - ReadPosition();
    if (d == 0) return Command(0x0002, 0);
    Command(0x0004, static_cast<uint16_t>((d < 0 ? 1 : 0) ^ record_.reverse));
    Command(0x0003, static_cast<uint16_t>(std::abs(d)));
    Command(0x0007, 100);
    Command(0x0006, record_.moveFlag);
    return Command(0x0002, 1);
}

// Returns tenths of a degree and reads the hardware at most once per 2000 ms while a cached value
// exists. The unsigned tick difference stays right when the 32-bit millisecond counter wraps.
HRESULT CZF100::Temperature(int32_t* out) {
    const uint32_t now = FocuserTickMs();
    if (!tempValid_ || now - tempTick_ > 2000) {
        uint16_t present = 0, adc = 0, digital = 0;
        double celsius = 0;
        bReadFPGA(0, &present);
        // The thermistor is used when register 0 reads nonzero and the reading is below 4075;
        // otherwise register 9 supplies the value. The bound also keeps the divisor 4095 - adc
        // above zero. A reading of 1365 gives 13650 / 2730 = 5.0 kOhm, which ends up as 418.
        if (present != 0 && Succeeded(bReadFPGA(16, &adc)) && adc < 4075) {
            celsius = ThermistorCelsius(10.0 * adc / (4095 - adc));
        } else {
            bReadFPGA(9, &digital);
            // The upper 11 bits are a signed count of 0.125 degree steps. 0x1900 gives 200 steps,
            // or 25.0 degrees; 0xFF00 has the sign bit set and gives -(2048 - 2040) * 0.125 =
            // -1.0.
            celsius = (digital & 0x8000) ? -(2048 - digital / 32.0) * 0.125 : (digital >> 5) * 0.125;
        }
        const auto v = static_cast<int32_t>(celsius * 10);
        if (v > kFocuserNoTemperature) {
            tempValue_ = v;
            tempValid_ = 1;
            tempTick_ = now;
        }
    }
    if (tempValue_ <= kFocuserNoTemperature) return E_FAIL;
    *out = tempValue_;
    return S_OK;
}

// Here the setting code arrives in AAF's value argument, while code picks the table. AAF(254, 12,
// out) reaches slot 2 and returns 5000. Flag settings have no slot and report 0, and an unknown
// setting is refused even when out is null.
HRESULT CZF100::Range(uint32_t code, int32_t setting, int32_t* out) const {
    const bool flagSetting = setting == 5 || setting == 6 || setting == 13 || setting == 14;
    const int slot = RangeSlot(setting);
    if (!flagSetting && slot < 0) return E_INVALIDARG;
    if (!out) return S_FALSE;
    const int32_t* table = code == 253 ? kFocuserMinimum : code == 254 ? kFocuserMaximum : kFocuserDefault;
    *out = flagSetting ? 0 : table[slot];
    return S_OK;
}

// Changes only the record in memory; nothing reaches the device until a move uses the field or
// CloseUSB saves it. S_FALSE tells the caller that the value was already set.
template <typename T>
HRESULT CZF100::SetStored(T& field, int32_t value, int32_t maximum) {
    if (value < 0 || value > maximum) return E_INVALIDARG;
    if (static_cast<int32_t>(field) == value) return S_FALSE;
    field = static_cast<T>(value);
    return S_OK;
}

HRESULT CZF100::AAF(uint32_t code, int32_t value, int32_t* out) {
    // Getters accept a null out and answer S_FALSE rather than an error.
    const auto give = [out](int32_t v) {
        if (!out) return S_FALSE;
        *out = v;
        return S_OK;
    };
    switch (code) {
        case 1:
            return SetNewPosition(value);
        case 2: {
            const int32_t position = ReadPosition();
            if (out) *out = position;
            return S_OK;
        }
        case 3:
            if (value < 0 || value > record_.maxPosition) return E_INVALIDARG;
            return SetCurrentPosition(value);
        // The flag is both sent to register 0x10 and applied to the direction bit in
        // SetNewPosition.
        case 5:
            record_.reverse = value != 0 ? 1 : 0;
            return Command(0x0010, record_.reverse);
        case 6:
            return give(record_.reverse);
        case 7:
            return value == 0 ? S_FALSE : E_INVALIDARG;
        case 8:
            return give(record_.reserved0);
        case 9:
            return SetStored(record_.setting12, value, kFocuserMaximum[3]);
        case 10:
            return give(record_.setting12);
        case 11:
            return SetStored(record_.setting8, value, kFocuserMaximum[2]);
        case 12:
            return give(record_.setting8);
        case 13:
            return SetStored(record_.moveFlag, value != 0 ? 1 : 0, 1);
        case 14:
            return give(record_.moveFlag);
        case 15:
            return SetStored(record_.setting16, value, kFocuserMaximum[4]);
        case 16:
            return give(record_.setting16);
        case 20:
            return out ? Temperature(out) : E_POINTER;
        case 22: {
            uint16_t moving = 0;
            bReadFPGA(2, &moving);
            return give(moving != 0 ? 1 : 0);
        }
        case 23:
            Command(0x0003, 0);
            return Command(0x0002, 0);
        case 27: {
            if (value < 0 || value > kFocuserMaxLimit) return E_INVALIDARG;
            if (value == record_.maxPosition) return S_FALSE;
            // The new limit must reach both places: SetNewPosition checks the record, and the
            // device gets its own copy in register 8.
            record_.maxPosition = value;
            return Command(0x0008, static_cast<uint16_t>(value));
        }
        case 28:
            return give(record_.maxPosition);
        case 253:
        case 254:
        case 255:
            return Range(code, value, out);
        default:
            return E_INVALIDARG;
    }
}

void CZF100::CloseUSB() {
    // Comparing raw bytes works because the record is exactly 32 bytes with no padding. A changed
    // position counts as a change too.
    if (usb && std::memcmp(&record_, &saved_, sizeof record_) != 0) {
        SaveEEPROMCfg(kFocuserRecordVersion, reinterpret_cast<const uint8_t*>(&record_), sizeof record_,
                      kFocuserRecordMax);
        // Levels the copies so that a repeated close, such as the one from the destructor, finds
        // nothing to write.
        saved_ = record_;
    }
    CUsb::CloseUSB();
}

HRESULT CZF100::PutInfo(const char* name, const void* argument) {
    if (std::string_view(name) == "name") return E_ACCESSDENIED;
    return CUsb::PutInfo(name, argument);
}
