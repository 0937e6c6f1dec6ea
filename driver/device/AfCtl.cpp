// The lens controller's lens work: register protocol, wake-up, calibration, aperture table, manual mode
// and the worker thread's work items.
#include "driver/device/AfCtl.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "driver/core/Log.h"

namespace {

struct ApertureStop {
    uint8_t code;
    const char* label;
};

// Codes rise and stand in the same order as the labels, because BuildApertureTable uses one offset
// for both: index 13 is code 48 and label 5.6.
constexpr uint8_t kApertureCodeTable[30] = {13, 16, 19, 22, 24, 26, 29, 32, 35, 37, 40, 43, 45, 48, 51,
                                            53, 56, 59, 61, 64, 67, 69, 72, 75, 77, 79, 82, 85, 88, 91};
constexpr const char* kApertureLabelTable[30] = {
    "1.2", "1.4", "1.6", "1.8", "2",  "2.2", "2.5", "2.8", "3.2", "3.5", "4",  "4.5", "5",  "5.6", "6.3",
    "7.1", "8",   "9",   "10",  "11", "13",  "14",  "16",  "18",  "20",  "22", "25",  "29", "32",  "36"};

constexpr uint16_t kLensReady = 0x91;

}  // namespace

AfCtl::AfCtl(bool eventModeIn, AfChannel& channelIn)
    : eventMode(eventModeIn), channel(channelIn), pollForever(eventModeIn) {
    worker = std::thread(&AfCtl::Run, this);
}

AfCtl::~AfCtl() {
    // The worker's wait loops test this flag, so clearing it lets the join return. The channel is
    // held by reference and must outlive this object.
    running = false;
    if (worker.joinable()) worker.join();
}

// Eight code units make one stop: code 16 gives exponent 1 and sqrt(2) = 1.41, code 24 gives
// exponent 2 and sqrt(4) = 2.
double AfCtl::FNumberOf(uint8_t code) {
    const float exponent = static_cast<float>(code) / 8.0f - 1.0f;
    return std::sqrt(std::pow(2.0, static_cast<double>(exponent)));
}

void AfCtl::AF_Set_Mode(uint32_t modeIn, bool fixwd, uint32_t nearValue, uint32_t farValue) {
    if (LogOn(LOGMASK_DEBUG))
        LogPrintf("%s: mode = %u, fixwd = %d, near = %u, far = %u", "AF_Set_Mode", modeIn, fixwd ? 1 : 0,
                  nearValue, farValue);
    {
        std::lock_guard lock(eventMutex);
        nearInput = nearValue;
        farInput = farValue;
    }
    fixedDistance = fixwd;
    mode = static_cast<int32_t>(modeIn);
    request = static_cast<int32_t>(modeIn);
}

// Type 3 is a motor report of 6 bytes. Type 4 is a statistics record: an 8-byte sum, a 4-byte
// count and a 4-byte counter behind the type byte, 17 bytes in all. Shorter or other records are
// ignored.
void AfCtl::OnEvent(const uint8_t* record, uint32_t length) {
    if (!record || length == 0) return;
    std::lock_guard lock(eventMutex);
    if (record[0] == 3 && length >= 6) {
        std::memcpy(motorEvent, record, 6);
    } else if (record[0] == 4 && length >= 17) {
        uint64_t sum = 0;
        uint32_t count = 0;
        uint32_t counter = 0;
        std::memcpy(&sum, record + 1, 8);
        std::memcpy(&count, record + 9, 4);
        std::memcpy(&counter, record + 13, 4);
        // Leaving here avoids the division by zero and keeps statCounter unchanged, so
        // FreshStatistics does not see this record as new.
        if (count == 0) return;
        focusCount = count;
        statCounter = counter;
        focusValue = static_cast<double>(sum) / count;
    }
}

LensInfo AfCtl::Info() const {
    std::lock_guard lock(infoMutex);
    return published;
}

// The worker changes info without a lock and readers only get the copy made here, so a change
// shows in Info only after the next Publish.
void AfCtl::Publish() {
    info.apertureIndex = apertureIndexRequest;
    std::lock_guard lock(infoMutex);
    published = info;
    published.focusTarget = focusTargetRequest;
}

void AfCtl::Pause(uint32_t ms) const {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

uint16_t AfCtl::Read(uint16_t reg) {
    uint16_t value = 0;
    channel.AfReadRegister(reg, &value);
    return value;
}

void AfCtl::Write(uint16_t reg, uint16_t value) {
    channel.AfWriteRegister(reg, value);
}

// Polls every 5 ms until the lens reports ready. Failed reads do not count; without pollForever
// the fifth answer that is not ready gives S_FALSE. With it, only readiness or shutdown ends the
// wait.
HRESULT AfCtl::WaitReady() {
    int answered = 0;
    while (running) {
        Pause(5);
        uint16_t value = 0;
        if (Failed(channel.AfReadRegister(0x3100, &value))) continue;
        ++answered;
        if (value == kLensReady) return S_OK;
        if (!pollForever && answered >= 5) return S_FALSE;
    }
    return S_FALSE;
}

void AfCtl::LensWake() {
    if (!pollForever && Read(0x311A) == 0x6666) pollForever = true;
    const uint16_t wake[5][2] = {
        {0x3001, 0x0900}, {0x3002, 0x0B00}, {0x3004, 0x0D00}, {0x3005, 0x0E00}, {0x3006, 0x0F00}};
    for (const auto& command : wake) {
        Write(command[0], command[1]);
        WaitReady();
    }
}

// The pattern of the lens queries: write a command register, wait until ready, then read the
// result register. The position is signed, so 0xFF9C becomes -100.
void AfCtl::ReadMotorPosition() {
    Write(0x300D, 0xC000);
    WaitReady();
    info.motorCur = static_cast<int16_t>(Read(0x3116));
    if (LogOn(LOGMASK_DEBUG))
        LogPrintf("%s: %hu", "CL_Get_Focus_Motor_Cur", static_cast<uint16_t>(info.motorCur));
    Publish();
}

void AfCtl::ReadApertureRange() {
    Write(0x300C, 0xB000);
    WaitReady();
    info.apertureMin = static_cast<uint8_t>(Read(0x3113));
    info.apertureMax = static_cast<uint8_t>(Read(0x3114));
    Publish();
}

void AfCtl::ApertureOpen() {
    Write(0x3010, 0x1380);
    WaitReady();
    info.apertureCur = info.apertureMin;
}

void AfCtl::ApertureClose() {
    Write(0x3011, 0x137F);
    WaitReady();
    info.apertureCur = info.apertureMax;
}

void AfCtl::ReadFocalLength() {
    Write(0x300B, 0xA000);
    WaitReady();
    info.focalCur = Read(0x3110);
    Publish();
}

void AfCtl::ReadStatus() {
    Write(0x300A, 0x9000);
    WaitReady();
    info.statusBit = static_cast<uint8_t>(Read(0x310E) & 0x80);
    Publish();
}

// Waits for the motor report that OnEvent stores and returns whether the end stop was reached. In
// event mode, 100 ms without a report fall back to reading the position, and endStop keeps its
// last value. Otherwise only a report or shutdown ends the wait.
bool AfCtl::WaitMotorEvent() {
    auto since = std::chrono::steady_clock::now();
    while (running) {
        if (eventMode && std::chrono::steady_clock::now() - since > std::chrono::milliseconds(100)) {
            {
                std::lock_guard lock(eventMutex);
                std::memset(motorEvent, 0, sizeof motorEvent);
            }
            ReadMotorPosition();
            return endStop;
        }
        {
            std::lock_guard lock(eventMutex);
            if (motorEvent[0] == 3) {
                // In event mode a report with 1 in byte 3 is not final: it is dropped and restarts
                // the 100 ms.
                if (eventMode && motorEvent[3] == 1) {
                    std::memset(motorEvent, 0, sizeof motorEvent);
                    since = std::chrono::steady_clock::now();
                } else {
                    info.motorCur = static_cast<int16_t>(motorEvent[1] << 8 | motorEvent[2]);
                    endStop = (motorEvent[4] & 0x10) != 0;
                    std::memset(motorEvent, 0, sizeof motorEvent);
                    return endStop;
                }
            }
        }
        Pause(1);
    }
    return endStop;
}

// Finds the travel by driving to the upper end and then to the lower one, with up to six tries
// each, and shifts the range to start at 0. Ends at 5200 and -300 give motorMax = 5500 and
// motorMin = 0.
void AfCtl::CalibrateMotor() {
    {
        std::lock_guard lock(eventMutex);
        std::memset(motorEvent, 0, sizeof motorEvent);
    }
    // Must be cleared before each drive, because a timeout in WaitMotorEvent returns the old
    // value, which would pass for an end stop.
    endStop = false;
    Write(0x3014, 0x0500);
    WaitMotorEvent();
    for (int again = 0; again < 5 && running && !endStop; ++again) {
        Write(0x3014, 0x0500);
        WaitMotorEvent();
    }
    info.motorMax = info.motorCur;
    endStop = false;
    Write(0x3013, 0x0600);
    WaitMotorEvent();
    for (int again = 0; again < 5 && running && !endStop; ++again) {
        Write(0x3013, 0x0600);
        WaitMotorEvent();
    }
    info.motorMin = info.motorCur;
    info.motorMax = static_cast<int16_t>(info.motorMax - info.motorMin);
    Write(0x3003, 0x0C00);
    WaitReady();
    info.motorMin = 0;
    info.motorCur = 0;
    Publish();
}

// Cuts the shared tables down to the lens's range. With minimum 24 and maximum 64, first is 4 and
// last is 19, so 16 stops remain, labelled 2 to 11.
void AfCtl::BuildApertureTable() {
    apertureReady = false;
    ReadApertureRange();
    int first = 0;
    for (int i = 0; i < 30; ++i)
        if (kApertureCodeTable[i] <= info.apertureMin) first = i;
    if (info.apertureMin >= kApertureCodeTable[29]) first = 0;
    int last = 29;
    if (info.apertureMax > kApertureCodeTable[0]) {
        for (int i = 0; i < 30; ++i) {
            if (kApertureCodeTable[i] >= info.apertureMax) {
                last = i;
                break;
            }
        }
    }
    // Keeps the count at 1 or more when the limits are reversed: minimum 64 and maximum 24 give 19
    // and 4, and last becomes 19.
    if (last < first) last = first;
    const int count = last - first + 1;
    // Index 0 stands for fully open and is kept. Another index moves to the stop that matches the
    // current code or, between two stops, to the higher one: 25 between 24 and 26 takes the index
    // of 26.
    uint8_t index = apertureIndexRequest;
    for (int j = 0; j < count; ++j) {
        apertureCodes[j] = kApertureCodeTable[first + j];
        if (index != 0 &&
            (apertureCodes[j] == info.apertureCur ||
             (j > 0 && apertureCodes[j - 1] < info.apertureCur && apertureCodes[j] > info.apertureCur)))
            index = static_cast<uint8_t>(j);
    }
    // The lens's own limits replace the end codes: minimum 25 picks table code 24, and the entry
    // becomes 25 while its label stays 2.
    apertureCodes[0] = info.apertureMin;
    apertureCodes[count - 1] = info.apertureMax;
    info.apertureLabels = kApertureLabelTable + first;
    info.apertureCount = count;
    if (info.apertureCur < info.apertureMin) {
        ApertureOpen();
        Pause(50);
        index = 0;
    } else if (info.apertureCur > info.apertureMax) {
        ApertureClose();
        Pause(50);
        index = static_cast<uint8_t>(count - 1);
    }
    apertureIndexRequest = index;
    Publish();
    apertureReady = true;
}

void AfCtl::LensInit() {
    LensWake();
    Pause(1);
    Write(0x3007, 0x800A);
    WaitReady();
    info.lensId = Read(0x3108);
    info.focalMin = Read(0x3109);
    info.focalMax = Read(0x310A);
    if (LogOn(LOGMASK_DEBUG))
        LogPrintf("%s: id = %hu, min = %hu, max = %hu", "CL_Get_ID_Focal_Length_Min_Max", info.lensId,
                  info.focalMin, info.focalMax);
    Pause(1);
    Write(0x300F, 0x500F);
    WaitReady();
    Pause(500);
    CalibrateMotor();
    Pause(1);
    ReadApertureRange();
    ApertureOpen();
    Pause(50);
    info.apertureCur = info.apertureMin;
    Pause(1);
    ReadFocalLength();
    Pause(1);
    Write(0x300E, 0xC200);
    WaitReady();
    info.auxValue1 = Read(0x3118);
    info.auxValue2 = Read(0x3119);
    Pause(1);
    ReadStatus();
    Pause(1);
    Write(0x3016, 0xF000);
    WaitReady();
    Pause(1);
    // The aperture was opened above, and index 0 makes BuildApertureTable keep it open.
    apertureIndexRequest = 0;
    BuildApertureTable();
    lowerBound = info.motorMin;
    upperBound = info.motorMax;
    searchLow = info.motorMin + 40;
    searchHigh = info.motorMax - 40;
    focusTargetRequest = info.motorCur;
    pos = info.motorCur;
    const int32_t travel = info.motorMax - info.motorMin;
    if (travel > 10000)
        tolerance = 5;
    else if (travel > 5000)
        tolerance = 3;
    fNumber = FNumberOf(info.apertureCur);
    lensEntry = FindLens(info.lensId);
    if (lensEntry) {
        info.lensName = lensEntry->name;
        curve = FocusCurve{};
        if (const FocusCurve* chosen = lensEntry->CurveFor(info.focalCur)) {
            curve = *chosen;
            // The curve takes the actual focal length, so that RunAutofocus can tell by comparison
            // whether the lens was zoomed since.
            curve.focal = info.focalCur;
        }
    }
    Publish();
}

// Moves by steps, or to the end in the current direction, where steps is ignored. Returns true at
// an end stop, which also corrects the range: a stop at 5480 in 0 to 5500 lies past the middle, so
// upperBound becomes 5480 and searchHigh 5440.
bool AfCtl::MoveMotor(bool toEnd, uint16_t steps) {
    if (toEnd) {
        if (direction == 1)
            Write(0x3014, 0x0500);
        else
            Write(0x3013, 0x0600);
    } else {
        // The sign carries the direction: 300 steps down are written as 0xFED4.
        Write(0x3015, direction == 0 ? static_cast<uint16_t>(-steps) : steps);
    }
    Pause(5);
    const bool stopped = WaitMotorEvent();
    {
        std::lock_guard lock(eventMutex);
        // Marks the statistics received so far as used, so the next FreshStatistics waits for a
        // record that arrives after the move.
        statConsumed = statCounter;
    }
    if (stopped) {
        ReadMotorPosition();
        // Without this, ManualLoop would keep driving towards a target beyond the stop.
        focusTargetRequest = info.motorCur;
        if (info.motorCur > info.motorMin + (info.motorMax - info.motorMin) / 2)
            upperBound = info.motorCur;
        else
            lowerBound = info.motorCur;
        searchHigh = upperBound - 40;
        searchLow = lowerBound + 40;
        info.motorMin = static_cast<int16_t>(lowerBound);
        info.motorMax = static_cast<int16_t>(upperBound);
    }
    pos = info.motorCur;
    Publish();
    return stopped;
}

void AfCtl::ManualLoop() {
    ReadMotorPosition();
    ReadApertureRange();
    focusTargetRequest = info.motorCur;
    const uint8_t rememberedMin = info.apertureMin;
    if (!running) return;
    while (mode == 1 && running) {
        const uint8_t index = apertureIndexRequest;
        if (index == 0 && info.apertureCur >= apertureCodes[1] && info.statusBit == 0) {
            ApertureOpen();
            info.apertureCur = info.apertureMin;
            Pause(50);
        } else if (index != 0 && info.statusBit == 0 && index < info.apertureCount &&
                   apertureCodes[index] != info.apertureCur) {
            const int difference = apertureCodes[index] - info.apertureCur;
            // Sent as a signed difference in code units: from 40 to 24 is -16, written as 0xFFF0.
            Write(0x3012, static_cast<uint16_t>(static_cast<int16_t>(static_cast<int8_t>(difference))));
            WaitReady();
            int next = info.apertureCur + difference;
            if (next < info.apertureMin) next = info.apertureMin;
            if (next > info.apertureMax) next = info.apertureMax;
            info.apertureCur = static_cast<uint8_t>(next);
            Pause(50);
        }
        const int32_t target = focusTargetRequest;
        const int32_t d = target - info.motorCur;
        // A target at or beyond a limit is reached by driving to the end stop, not by counted
        // steps, so MoveMotor can correct the limit.
        if (info.statusBit == 0 && d > 0 && target >= info.motorMax) {
            direction = 1;
            MoveMotor(true, 0);
        } else if (info.statusBit == 0 && d < 0 && target <= info.motorMin + 1) {
            direction = 0;
            MoveMotor(true, 0);
        } else if (info.statusBit == 0 && std::abs(d) >= tolerance) {
            direction = d >= 0 ? 1 : 0;
            MoveMotor(false, static_cast<uint16_t>(std::abs(d)));
            ReadMotorPosition();
        } else {
            // Within tolerance the motor rests and the turn refreshes the readings. The mode is
            // tested between the queries, as each of them can wait for the lens.
            ReadStatus();
            if (mode != 1) break;
            ReadFocalLength();
            if (mode != 1) break;
            ReadApertureRange();
            if (mode != 1) break;
            ReadMotorPosition();
        }
        Publish();
        Pause(5);
        if (info.apertureMin != rememberedMin) BuildApertureTable();
    }
}

// Request 0 initialises the lens, 1 is manual mode, 2 searches once, 3 searches and then monitors,
// 4 returns to manual mode, and others idle.
void AfCtl::Run() {
    while (running) {
        const int32_t item = request;
        switch (item) {
            case 0:
                // The follow-up is stored before the work starts, so a request made by AF_Set_Mode
                // meanwhile stands; storing it afterwards would overwrite that request.
                request = 4;
                state = 0;
                LensInit();
                break;
            case 1:
                state = 1;
                ManualLoop();
                break;
            case 2:
                request = 4;
                state = 2;
                RunAutofocus();
                // Result 5 means that roiMode was changed during the search. The search is
                // repeated once roiMode is 0, unless mode 5 ends the wait.
                while (running && result == 5 && mode != 5) {
                    Pause(100);
                    if (roiMode == 0) RunAutofocus();
                }
                focusTargetRequest = info.motorCur;
                Publish();
                break;
            case 3:
                request = 4;
                state = 3;
                RunAutofocus();
                // Result 7 means the search was given up on a mode change, so there is no focus to
                // monitor.
                if (result != 7) ContinuousMonitor();
                break;
            case 4:
                state = 4;
                request = 1;
                mode = 1;
                break;
            default:
                state = 5;
                break;
        }
        Pause(20);
    }
}
