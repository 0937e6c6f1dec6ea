// The lens controller's contrast autofocus: coarse scan, fine hill climb with a five-sample peak test,
// the flat-curve check and the continuous monitor that searches again when focus or zoom changes.
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "driver/device/AfCtl.h"

namespace {

constexpr uint32_t kAfSampleCapacity = 500;

bool AfSearchMode(int32_t m) {
    return m == 2 || m == 3;
}

}  // namespace

// Sample numbers restart with the list, so sample k stays at samples[k - 1], as EvaluatePeak
// expects.
void AfCtl::EmptySamples() {
    samples.clear();
    sampleNumber = 0;
    bestValue = 0;
}

// Sets the step sizes from the travel. For a range of 0 to 5500 the fine step is 20 and maxStep
// would be 3836, capped at 1500; for 0 to 600 they are 6 and 100. Result 8 stands while the search
// runs.
void AfCtl::PrepareSearch() {
    roiMode = 2;
    const int32_t d = std::abs(info.motorMax - info.motorMin);
    maxStep = static_cast<int32_t>(info.motorMax * 0.6666666666666666 + 170);
    if (d >= 1000 && d <= 1999) {
        fineStep = 10;
        coarseStep = 30;
        stepThreshold = 100;
        if (maxStep > 400) maxStep = 400;
    } else if (d < 1000) {
        fineStep = 6;
        coarseStep = 20;
        stepThreshold = 40;
        if (maxStep > 100) maxStep = 100;
    } else {
        fineStep = 20;
        coarseStep = 60;
        stepThreshold = 150;
        if (maxStep > 1500) maxStep = 1500;
    }
    if (info.lensId == 237) {
        maxStep = 350;
        fineStep = 10;
        coarseStep = 30;
    }
    step = fineStep;
    searchState = 0;
    trackResult = 0;
    result = 8;
    std::memset(history, 0, sizeof history);
    samples.reserve(kAfSampleCapacity);
    EmptySamples();
    bestIndex = 0;
    bestPos = 0;
    reversals = 0;
    repeatCount = 0;
}

// Waits for a statistics record not yet used and takes its value and count under one lock, so that
// they belong together. Leaving the search modes ends the wait with result 7.
bool AfCtl::FreshStatistics() {
    while (running) {
        {
            std::lock_guard lock(eventMutex);
            if (statCounter != statConsumed) {
                statConsumed = statCounter;
                sampleValue = focusValue;
                sampleCount = focusCount;
                break;
            }
        }
        if (!AfSearchMode(mode)) {
            result = 7;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return running;
}

bool AfCtl::SampleWait() {
    if (!FreshStatistics()) return false;
    // PrepareSearch set roiMode to 2, so another value means it was changed during the search;
    // state 3 makes the search loops end with result 5.
    if (roiMode != 2) searchState = 3;
    return true;
}

// Adds the newest statistic to the sample list and to history, where slot 4 is the newest, and
// picks the next step. bestIndex counts from 1.
void AfCtl::RecordSample() {
    SampleWait();
    for (int i = 0; i < 4; ++i)
        history[i] = history[i + 1];
    history[4] = {direction, pos, sampleValue};
    samples.push_back(sampleValue);
    ++sampleNumber;
    if (samples.size() >= kAfSampleCapacity) {
        searchState = 5;
        step = std::abs(pos - bestPos);
        return;
    }
    if (sampleValue > bestValue) {
        bestPos = pos;
        bestValue = sampleValue;
        bestIndex = sampleNumber;
    }
    if (info.lensId == 241) {
        const double f = fNumber;
        const double p = pos;
        // The step follows f-number and position, held between fineStep and coarseStep. With
        // limits 20 and 60, f-number 2 at position 1000 gives 766 / 8 = 95, cut to 60; at position
        // 5000 it gives 48 / 8 = 6, raised to 20.
        const auto g = static_cast<int32_t>(
            static_cast<int64_t>(f * 335.7 + 282.2 - p * 0.06465 - f * 0.06192 * p + p * 1.49e-6 * p) / 8);
        step = g < fineStep ? fineStep : std::min(g, coarseStep);
    } else {
        step = std::min(fineStep, coarseStep);
    }
    // Shortens the last step to land on the end: at 5490 of 5500 a step of 20 becomes 10. At the
    // end itself the step is kept, since 0 would not run into the end stop.
    const int32_t room = direction == 1 ? info.motorMax - pos : pos - info.motorMin;
    const int32_t end = direction == 1 ? info.motorMax : info.motorMin;
    if (room < step && pos != end) step = room;
}

// Sweeps in large steps for the best value and leaves the lens near it for the fine climb. Without
// a fixed distance it first drives to the nearer end; with one it sweeps upwards from where
// RunAutofocus put the lens.
void AfCtl::CoarseScan(int32_t m) {
    ReadMotorPosition();
    ReadApertureRange();
    pos = info.motorCur;
    fNumber = FNumberOf(info.apertureCur);
    if (fixedDistance) {
        direction = 1;
    } else if (pos < info.motorMax / 2) {
        direction = 0;
        MoveMotor(true, 0);
        direction = 1;
    } else {
        direction = 1;
        MoveMotor(true, 0);
        direction = 0;
    }
    SampleWait();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    SampleWait();
    double best = sampleValue;
    int32_t bp = pos;
    int32_t guardPos = pos;
    int32_t guardCount = 0;
    while (running) {
        // Five checks in a row at one position end the sweep, so a motor that does not move cannot
        // hold the loop.
        if (pos == guardPos) {
            if (++guardCount >= 5) break;
        } else {
            guardPos = pos;
            guardCount = 0;
        }
        if (!AfSearchMode(mode) || mode != m) {
            result = 7;
            return;
        }
        if (searchState == 3) {
            result = 5;
            return;
        }
        pos = info.motorCur;
        // Steps grow with travel and f-number. With motorMax 5500, f-number 8 gives 0.75 * 40 * 8
        // = 240, and f-number 2 gives 60, raised to the threshold of 150. Within one step of
        // either end the step is halved.
        const auto u = static_cast<int32_t>((info.motorMax / 10000.0 + 0.2) * 40 * std::min(16.0, fNumber));
        int32_t s = u < stepThreshold ? stepThreshold : std::min(u, maxStep);
        if (pos < s || pos > info.motorMax - s) s /= 2;
        if (MoveMotor(false, static_cast<uint16_t>(s))) break;
        if (fixedDistance && pos >= searchHigh) break;
        FreshStatistics();
        if (sampleValue > best) {
            best = sampleValue;
            bp = pos;
        } else {
            // The sweep stops early once the value has dropped clearly behind a peak: best 900
            // against 800 now passes, as 900 > 880, and with a count of 20000 also 900 > 600. A
            // peak within 40 steps of an end does not stop it.
            const double stopAt = sampleCount >= 20000 ? 600 : sampleCount >= 10000 ? 700 : 800;
            if (best > 1.1 * sampleValue && best > stopAt && bp >= info.motorMin + 40 &&
                bp <= info.motorMax - 40)
                break;
        }
    }
    if (!fixedDistance) {
        // A best position this close to an end is moved to 40 steps from it, and state 4 replaces
        // the five-sample peak test.
        if (bp <= info.motorMin + 40) {
            step = 0;
            searchState = 4;
            bp = info.motorMin + 40;
        } else if (bp >= info.motorMax - 40) {
            step = 0;
            searchState = 4;
            bp = info.motorMax - 40;
        }
    }
    direction = pos < bp ? 1 : 0;
    const int32_t d = std::abs(pos - bp);
    if (searchState == 4) {
        RelativeMove(d);
        SampleWait();
        double v = sampleValue;
        for (int i = 0; i < 4; ++i) {
            if (!AfSearchMode(mode)) {
                result = 7;
                return;
            }
            RelativeMove(fineStep);
            SampleWait();
            if (v > sampleValue) {
                Reverse();
                RelativeMove(fineStep);
                SampleWait();
                return;
            }
            v = sampleValue;
        }
        SampleWait();
        return;
    }
    // Stops two fine steps short of the best position, so the climb can cross the peak: from 3000
    // back towards 2400 with step 20 it moves 560, to 2440.
    RelativeMove(std::abs(d - 2 * fineStep));
    SampleWait();
}

// Tells a real peak from a flat curve by the variance of up to five samples on either side of the
// best. Best sample 8 of 20 takes samples 3 to 13. Values alternating between 1000 and 1030 have a
// variance near 225 and count as flat, result 2.
void AfCtl::EvaluatePeak() {
    const uint32_t from = bestIndex > 5 ? bestIndex - 5 : 1;
    const uint32_t to = std::min<uint32_t>(bestIndex + 5, static_cast<uint32_t>(samples.size()));
    if (samples.empty() || from > to) {
        result = 2;
        return;
    }
    double mean = 0;
    for (uint32_t i = from; i <= to; ++i)
        mean += samples[i - 1];
    const double n = to - from + 1;
    mean /= n;
    double variance = 0;
    for (uint32_t i = from; i <= to; ++i)
        variance += (samples[i - 1] - mean) * (samples[i - 1] - mean);
    variance /= n;
    if (variance < 300) {
        result = 2;
        return;
    }
    Reverse();
    RelativeMove(std::abs(pos - bestPos));
    result = pos <= searchLow ? 3 : pos >= searchHigh ? 4 : 1;
}

// The allowed change grows with the reference: at 2500 it is 400, so 2950 counts as changed and
// 2800 does not.
bool AfCtl::FocusChanged() const {
    double band = 100;
    if (refValue >= 5000)
        band = 1000;
    else if (refValue >= 4000)
        band = 800;
    else if (refValue >= 3000)
        band = 600;
    else if (refValue >= 2000)
        band = 400;
    else if (refValue >= 800)
        band = 200;
    return std::abs(sampleValue - refValue) > band;
}

// Waits until the count changes by less than 200 twice in a row, for at most five readings, then
// stores the reference that ContinuousMonitor compares with. The last reading is used even if the
// count never calmed.
void AfCtl::Settle(int32_t m) {
    double lastCount = sampleCount;
    int calm = 0;
    for (int i = 0; i < 5; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (!SampleWait() || mode != m) {
            result = 7;
            return;
        }
        calm = std::abs(sampleCount - lastCount) < 200 ? calm + 1 : 0;
        lastCount = sampleCount;
        if (calm == 2) break;
    }
    refValue = sampleValue;
    refCount = lastCount;
    trackResult = 1;
}

void AfCtl::RunAutofocus() {
    const int32_t m = mode;
    if (!AfSearchMode(m)) {
        result = 7;
        return;
    }
    PrepareSearch();
    if (fixedDistance && curve.focal != 0 && lensEntry) {
        bool windowKnown = true;
        // The curve holds for one focal length. After a zoom the lens is initialised again, which
        // calibrates the motor and chooses the curve anew.
        if (curve.focal != info.focalCur) {
            LensInit();
            windowKnown = lensEntry != nullptr;
        }
        if (windowKnown) {
            uint32_t nearValue = 0;
            uint32_t farValue = 0;
            {
                std::lock_guard lock(eventMutex);
                nearValue = nearInput;
                farValue = farInput;
            }
            // A near input below nearLimit keeps motorMin, and one from farLimit on uses the
            // position of farLimit. The upper end is narrowed only when the far input lies above
            // the near one and below farLimit.
            int32_t low = info.motorMin;
            if (nearValue >= lensEntry->nearLimit && nearValue < lensEntry->farLimit)
                low = curve.Position(nearValue);
            else if (nearValue >= lensEntry->farLimit)
                low = curve.Position(lensEntry->farLimit);
            int32_t high = info.motorMax;
            if (nearValue < farValue && farValue < lensEntry->farLimit) high = curve.Position(farValue);
            direction = low > info.motorCur ? 1 : 0;
            RelativeMove(std::abs(low - info.motorCur));
            SampleWait();
            // Set after the move, because MoveMotor rewrites both bounds when it meets an end
            // stop.
            searchLow = low;
            searchHigh = high;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    CoarseScan(m);
    if (result == 7 || !running) return;
    if (pos <= searchLow || pos >= searchHigh) {
        // At or outside a bound only the way into the window makes sense; canTurn = 0 and
        // reversals = 2 rule out turning back.
        direction = pos <= searchLow ? 1 : 0;
        canTurn = 0;
        reversals = 2;
        RecordSample();
    } else {
        direction = std::abs(pos - info.motorMin) >= std::abs(info.motorMax - pos) ? 1 : 0;
        RecordSample();
        // A trial step towards the nearer end shows which way is uphill: a lower value after it
        // reverses the direction. If the trial meets the end stop, endStop is cleared, or the loop
        // would take it for a limit reached by the climb.
        const double w = sampleValue;
        step = fineStep;
        if (RelativeMove(fineStep)) {
            Reverse();
            canTurn = 0;
            reversals = 2;
            RecordSample();
            endStop = false;
        } else {
            RecordSample();
            if (w > sampleValue) Reverse();
            canTurn = 1;
        }
    }
    double average = 0;
    int falls = 0;
    while (running) {
        if (pos == lastPos) {
            if (++repeatCount >= 5) {
                result = 2;
                break;
            }
        } else {
            lastPos = pos;
            repeatCount = 0;
        }
        if (mode != m) {
            result = 7;
            break;
        }
        if (searchState == 1) {
            result = 1;
            break;
        }
        if (searchState == 3) {
            result = 5;
            break;
        }
        if (searchState == 4 || searchState == 5) {
            result = pos <= searchLow ? 3 : pos >= searchHigh ? 4 : 1;
            break;
        }
        const bool atLimit =
            fixedDistance ? (direction == 1 && pos >= searchHigh) || (direction == 0 && pos <= searchLow)
                          : endStop;
        // The first limit turns the search round with fresh samples if that is still allowed; the
        // next one ends it in EvaluatePeak.
        if (atLimit && canTurn == 1) {
            Reverse();
            EmptySamples();
            canTurn = 0;
            reversals = 2;
        } else if (atLimit) {
            EvaluatePeak();
            if (mode != m) result = 7;
            break;
        } else if (sampleNumber % 2 == 0) {
            // Samples are judged in pairs. From an average of 1000, a pair at 880 falls by more
            // than a tenth and turns at once; 950 counts as one fall and becomes the average, and
            // a second fall in a row turns.
            const double h = (history[3].value + history[4].value) / 2;
            bool turn = false;
            if (sampleNumber < 3) {
                falls = 0;
                average = h;
            } else if ((average > h || std::abs(average - h) < 0.1) && reversals < 2) {
                if (std::abs(average - h) > 0.1 * average) {
                    turn = true;
                } else if (++falls == 2) {
                    turn = true;
                } else {
                    average = h;
                }
            } else {
                falls = 0;
                average = h;
            }
            if (turn) {
                Reverse();
                EmptySamples();
                average = 0;
                ++reversals;
                canTurn = 1;
            }
        }
        if (!running) break;
        RelativeMove(step);
        RecordSample();
        bool sameDirection = true;
        // The middle of five samples is a peak when none of the others is higher. All must share
        // one direction, since history is kept across turns, and a value above 0 in slot 0 shows
        // that the zeroed history has filled.
        for (const HistoryRecord& record : history)
            sameDirection = sameDirection && record.direction == history[0].direction;
        const double middle = history[2].value;
        bool peak = sameDirection && history[0].value > 0;
        for (int i = 0; i < 5; ++i)
            if (i != 2 && history[i].value > middle) peak = false;
        if (peak && searchState == 0) {
            int32_t back = 0;
            // Equality is exact when both are copies of one sample. If a higher value was seen
            // elsewhere, the lens returns there instead, and state 4 lets the position decide the
            // result.
            if (middle == bestValue) {
                searchState = 1;
                back = history[4].position - history[2].position;
            } else {
                searchState = 4;
                back = history[4].position - bestPos;
            }
            step = std::abs(back);
            Reverse();
            RelativeMove(step);
        }
    }
    if (result == 1 || result == 2 || result == 3 || result == 4)
        Settle(m);
    else if (result == 5)
        trackResult = 5;
    EmptySamples();
}

// Works by trackResult: 1 holds focus, 2 waits for steady readings and then searches, 4 checks a
// suspected focus change, 5 waits for roiMode 0 and 6 for the end of a zoom. Settle brings it back
// to 1 after a completed search.
void AfCtl::ContinuousMonitor() {
    if (!running) return;
    int big = 1, drift = 1, still = 0, calm = 0, zoom = 0;
    uint16_t lastFocal = info.focalCur;
    auto zoomCheck = [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(80));
        ReadFocalLength();
        zoom = info.focalCur == lastFocal ? zoom + 1 : 0;
    };
    while (running && mode == 3 && result != 8) {
        const double vb = sampleValue;
        const double cb = sampleCount;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        FreshStatistics();
        if (mode != 3) return;
        ReadFocalLength();
        if (mode != 3) return;
        ReadStatus();
        if (mode != 3) return;
        int32_t t = trackResult;
        if (roiMode != 2) trackResult = t = 5;
        if (info.focalCur != lastFocal) {
            zoom = 0;
            trackResult = 6;
            // Starting at 2 instead of 0, state 2 needs two steady readings after a zoom rather
            // than four.
            still = 2;
            lastFocal = info.focalCur;
            zoomCheck();
            continue;
        }
        switch (t) {
            case 1:
                // The count must be off by more than 800 in two turns running, so a single outlier
                // starts no search. The focus value below is held to the same rule through drift.
                if (std::abs(refCount - sampleCount) > 800) {
                    drift = 1;
                    if (big == 2) {
                        big = 1;
                        trackResult = 2;
                    } else {
                        ++big;
                    }
                } else {
                    big = 1;
                    if (FocusChanged()) {
                        if (drift == 2) {
                            trackResult = 4;
                            drift = 1;
                        } else {
                            ++drift;
                        }
                    } else {
                        drift = 1;
                    }
                }
                break;
            case 2:
                if (std::abs(cb - sampleCount) < 200 && std::abs(vb - sampleValue) < 50) {
                    if (still == 3) {
                        still = 0;
                        RunAutofocus();
                    } else {
                        ++still;
                    }
                } else {
                    still = 0;
                }
                break;
            case 4:
                if (std::abs(vb - sampleValue) < 50) {
                    if (calm == 3) {
                        calm = 0;
                        // The focus is compared again after steady readings, so a passing
                        // disturbance returns to state 1 without a search.
                        if (FocusChanged())
                            RunAutofocus();
                        else
                            trackResult = 1;
                    } else {
                        ++calm;
                    }
                }
                break;
            case 5:
                if (roiMode == 0) RunAutofocus();
                break;
            case 6:
                still = 2;
                // Three focal readings equal to the last one, each taken after an 80 ms pause, end
                // the zoom wait.
                if (zoom == 3) {
                    trackResult = 2;
                    zoom = 0;
                } else {
                    zoomCheck();
                }
                break;
            default:
                break;
        }
    }
}
