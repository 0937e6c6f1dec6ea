// The lens controller: wakes, calibrates and holds an electronically driven lens, and runs its autofocus
// search, all on a worker thread of its own that talks to the lens through camera registers.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "driver/core/HResult.h"
#include "driver/core/LensTable.h"

// The register channel the controller sends its lens commands through.
class AfChannel {
  public:
    virtual HRESULT AfWriteRegister(uint16_t reg, uint16_t value) = 0;
    virtual HRESULT AfReadRegister(uint16_t reg, uint16_t* value) = 0;

  protected:
    ~AfChannel() = default;
};

// The lens as the application reads it (48 bytes on a 64-bit build).
struct LensInfo {
    uint16_t lensId;
    uint8_t reserved;
    uint8_t statusBit;
    uint16_t focalMax;
    uint16_t focalCur;
    uint16_t focalMin;
    int16_t motorMax;
    int16_t motorCur;
    int16_t motorMin;
    uint16_t auxValue1;
    uint16_t auxValue2;
    uint8_t apertureCur;
    uint8_t apertureMin;
    uint8_t apertureMax;
    uint8_t apertureIndex;
    int32_t focusTarget;
    int32_t apertureCount;
    const char* const* apertureLabels;
    const char* lensName;
};
// Callers read the record by these byte places.
static_assert(sizeof(LensInfo) == 48 && offsetof(LensInfo, focalCur) == 6 &&
              offsetof(LensInfo, motorMax) == 10 && offsetof(LensInfo, apertureIndex) == 23 &&
              offsetof(LensInfo, apertureCount) == 28 && offsetof(LensInfo, apertureLabels) == 32 &&
              offsetof(LensInfo, lensName) == 40);

class AfCtl {
  public:
    AfCtl(bool eventMode, AfChannel& channel);
    ~AfCtl();
    AfCtl(const AfCtl&) = delete;
    AfCtl& operator=(const AfCtl&) = delete;

    void AF_Set_Mode(uint32_t mode, bool fixwd, uint32_t nearValue, uint32_t farValue);
    // A device event: its type byte followed by the event's data.
    void OnEvent(const uint8_t* record, uint32_t length);
    // A copy of the lens record, taken under the record lock.
    LensInfo Info() const;
    // f-number of an aperture code.
    static double FNumberOf(uint8_t code);

    std::atomic<int32_t> mode{5};
    std::atomic<int32_t> state{5};
    std::atomic<int32_t> result{0};
    std::atomic<int32_t> trackResult{0};
    std::atomic<bool> apertureReady{false};
    std::atomic<uint8_t> apertureIndexRequest{0};
    std::atomic<int32_t> focusTargetRequest{0};
    std::atomic<int32_t> roiMode{2};
    uint16_t afRoi[4] = {};  // width, height, x, y counted from the bottom

  private:
    void Run();
    HRESULT WaitReady();
    void LensWake();
    void LensInit();
    void CalibrateMotor();
    void ReadMotorPosition();
    void ReadApertureRange();
    void ApertureOpen();
    void ApertureClose();
    void ReadFocalLength();
    void ReadStatus();
    void BuildApertureTable();
    bool MoveMotor(bool toEnd, uint16_t steps);
    bool WaitMotorEvent();
    void ManualLoop();
    void Pause(uint32_t ms) const;
    uint16_t Read(uint16_t reg);
    void Write(uint16_t reg, uint16_t value);

    // Autofocus search.
    void PrepareSearch();
    bool SampleWait();
    bool FreshStatistics();
    void RecordSample();
    void CoarseScan(int32_t m);
    void EvaluatePeak();
    bool FocusChanged() const;
    void RunAutofocus();
    void ContinuousMonitor();
    bool RelativeMove(int32_t steps) { return MoveMotor(false, static_cast<uint16_t>(steps)); }
    void Reverse() { direction = direction ? 0 : 1; }
    void EmptySamples();
    void Settle(int32_t m);

    const bool eventMode;
    AfChannel& channel;
    std::atomic<bool> pollForever;
    std::atomic<bool> running{true};
    std::atomic<int32_t> request{5};

    void Publish();

    mutable std::mutex infoMutex;
    LensInfo published{};  // what Info() reports
    LensInfo info{};       // the worker's own copy
    uint8_t apertureCodes[30] = {};

    mutable std::mutex eventMutex;
    uint8_t motorEvent[6] = {};
    double focusValue = 0;
    double focusCount = 0;
    uint32_t statCounter = 0;
    uint32_t statConsumed = 0;
    uint32_t nearInput = 0;
    uint32_t farInput = 0;
    std::atomic<bool> fixedDistance{false};

    int32_t lowerBound = 0, upperBound = 0, searchLow = 0, searchHigh = 0;
    int32_t pos = 0;
    int32_t direction = 1;
    double fNumber = 0;
    int32_t tolerance = 1;
    bool endStop = false;
    const LensEntry* lensEntry = nullptr;
    FocusCurve curve{};

    double sampleValue = 0, sampleCount = 0;
    int32_t fineStep = 20, coarseStep = 60, stepThreshold = 150, maxStep = 1500;
    int32_t step = 0;
    int32_t reversals = 0;
    int32_t canTurn = 0;
    int32_t lastPos = 0, repeatCount = 0;
    struct HistoryRecord {
        int32_t direction;
        int32_t position;
        double value;
    };
    HistoryRecord history[5] = {};
    std::vector<double> samples;
    uint32_t sampleNumber = 0;
    uint32_t bestIndex = 0;
    int32_t bestPos = 0;
    double bestValue = 0;
    double refValue = 0, refCount = 0;
    int32_t searchState = 0;

    std::thread worker;
};
