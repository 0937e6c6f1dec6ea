// The automatic-exposure controller: measures the AE rectangle of a frame and steps exposure time and
// gain towards the target, bracketing it between reference measurements.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>

#include "driver/core/Log.h"
#include "driver/pipeline/ExposureSetters.h"
#include "driver/pipeline/FrameStages.h"
#include "driver/pipeline/IntensityMeasures.h"
#include "driver/pipeline/PixelKinds.h"

namespace {

// Brightness above this value counts as overexposed. Such a measure is not trusted for
// interpolation and may not close a bracket as its bright side, because clipped pixels no longer
// follow the exposure.
constexpr int32_t kOverExposed = 230;
// Event codes that AutoExposureStep returns to its caller; 0 there means that this frame raises no
// event.
constexpr uint32_t kAeEventStable = 13;
constexpr uint32_t kAeEventOnceFailed = 14;
// Results of AeController::Step. A skipped frame changes neither the exposure nor aeStable,
// whereas an adjusting or ended one clears aeStable.
constexpr int kAeSkipped = -2;
constexpr int kAeOnceEnded = -1;
constexpr int kAeAdjusting = 0;
constexpr int kAeStable = 1;

// The arguments are evaluated by the caller even when debug logging is off, so they must be cheap
// and free of side effects.
void LogAe(const char* format, auto... args) {
    if (LogOn(LOGMASK_DEBUG)) LogPrintf(format, args...);
}

// One controller step over the pipeline's settings and state; the caller holds the settings lock.
template <typename T>
class AeController {
  public:
    // A controller lives for one frame. It copies the policy and the limits once, so they stay
    // constant for the whole step, while exposure, gain and the search state are changed through
    // the references. Both time limits are rounded by the anti-flicker function first, so
    // comparisons such as expoTime == tMax use rounded values. The rounded result for a time of 1
    // serves as the grid step, period.
    explicit AeController(Pipeline<T>& pipeline)
        : p(pipeline),
          s(pipeline.settings),
          tg(s.aeTarget),
          policy(s.aePolicy),
          overPolicy(s.overexposure),
          flickerRounds(s.lightFrequency == 0 || s.lightFrequency == 1),
          tMin(SetExpoTimeAntiFlicker(pipeline, pipeline.aeExpoMin)),
          tMax(SetExpoTimeAntiFlicker(pipeline, pipeline.aeExpoMax)),
          gMin(pipeline.aeGainMin),
          gMax(pipeline.aeGainMax),
          tolerance(flickerRounds ? 6 : 3),
          period(flickerRounds ? SetExpoTimeAntiFlicker(pipeline, 1) : 0) {}

    // Handles the cases in a fixed order: overexposure, frames too early to judge, values off the
    // grid or out of range, a met target, an exhausted range and at last the search in ByStatus.
    // Each early return relies on the checks before it; the search, for instance, may assume that
    // time and gain lie within their limits.
    int Step(int32_t raw) {
        t0 = s.expoTime;
        g0 = s.gain;
        // Called before any return, so that each frame is counted, overexposed ones included.
        const bool judged = Judged();
        if (raw > kOverExposed) {
            LogAe("%s: over exposure, nBri = %d, aeStatus = %d, autoexpo = %d", "AeStep", raw, p.aeState,
                  s.aeEnable);
            if (Continuous()) UseThreshold(s.aeThreshold, "%s: over exposure, threshold, old = %d, new = %d");
            // Only a judged frame may end the one-shot run here: an earlier one could still show
            // the exposure from before the minimum was set.
            if (Once() && judged && s.expoTime == tMin && s.gain == gMin) {
                LogAe("%s: once exit without stable, over exposure, nBri = %d, threshold = %d", "AeStep", raw,
                      p.aeThresholdNow);
                p.aeState = 0;
                return kAeOnceEnded;
            }
            // This jump to the minimum does not wait for a judged frame. Policy 0 takes it when no
            // search is running, policy 1 when slot 0 was overexposed as well. Other cases fall
            // through to the search, which lowers the exposure step by step.
            if ((overPolicy == 0 && p.aeState == 0) ||
                (overPolicy == 1 && p.aeRefs[0].brightness > kOverExposed)) {
                if (UsesTime()) s.expoTime = tMin;
                if (UsesGain()) s.gain = gMin;
                Settle();
                return kAeAdjusting;
            }
        }
        if (!judged) return kAeSkipped;
        // A time 10 or more off the flicker grid is moved onto it and the search starts over,
        // since the references were taken at other times. The difference is taken in the direction
        // that stays positive, because the values are unsigned and would wrap.
        if (flickerRounds && policy != 2) {
            const uint32_t aligned = SetExpoTimeAntiFlicker(p, s.expoTime);
            if ((aligned > s.expoTime ? aligned - s.expoTime : s.expoTime - aligned) >= 10) {
                s.expoTime = aligned;
                p.aeState = 0;
                return kAeAdjusting;
            }
        }
        // Limits may have moved since the last frame. Pulling the value back and resetting the
        // state drops references that belong to the old range.
        if (policy != 2 && (s.expoTime < tMin || s.expoTime > tMax)) {
            // std::clamp needs its lower bound not to exceed the upper one; the inner max ensures
            // that when the limits cross, and the minimum then wins.
            s.expoTime = std::clamp(s.expoTime, tMin, std::max(tMin, tMax));
            p.aeState = 0;
            return kAeAdjusting;
        }
        if (policy != 0 && (s.gain < gMin || s.gain > gMax)) {
            s.gain = std::clamp(s.gain, gMin, std::max(gMin, gMax));
            p.aeState = 0;
            return kAeAdjusting;
        }
        // A black frame counts as brightness 1, so a recorded reference is at least 1.
        b = raw == 0 ? 1 : raw;
        // The comparison is strict: with target 120 and threshold 10, brightness 111 to 129 is
        // stable, while 110 and 130 are not. A threshold of 0 can't be met.
        if (static_cast<uint32_t>(std::abs(b - tg)) < p.aeThresholdNow) {
            p.aeState = 0;
            LogAe(Once() ? "%s: stable now, once finish, nBri = %d, threshold = %d"
                         : "%s: stable now, nBri = %d, threshold = %d",
                  "AeStep", b, p.aeThresholdNow);
            return kAeStable;
        }
        // Outside the stable band, continuous mode returns to aeThreshold. AutoExposureStep
        // installs the trigger threshold once stable, which gives hysteresis: with aeThreshold 5
        // and a trigger of 15, the search runs until the error is below 5 and resumes only when it
        // reaches 15.
        if (Continuous()) UseThreshold(s.aeThreshold, "%s: threshold, old = %d, new = %d");
        LogAe("%s: nBri = %d, aeStatus = %d, aeRefBri = %d, %d, %d, %d", "AeStep", b, p.aeState,
              p.aeRefs[0].brightness, p.aeRefs[1].brightness, p.aeRefs[2].brightness, p.aeRefs[3].brightness);
        // One-shot mode gives up when the limit in the needed direction is reached, as no further
        // step could bring the target closer.
        if (Once() && RangeExhausted()) {
            LogAe(b < tg ? "%s: once exit without stable, too dark, nBri = %d, threshold = %d"
                         : "%s: once exit without stable, too bright, nBri = %d, threshold = %d",
                  "AeStep", b, p.aeThresholdNow);
            p.aeState = 0;
            return kAeOnceEnded;
        }
        return ByStatus();
    }

  private:
    bool Continuous() const { return s.aeEnable == 1; }
    bool Once() const { return s.aeEnable == 2; }
    bool UsesTime() const { return policy != 2; }
    bool UsesGain() const { return policy != 0; }

    // Frames carry no record of the exposure they were taken with: a frame counts as showing the current
    // values once the model's number of frames has passed since they were applied.
    bool Judged() {
        const uint32_t every = p.modelInfo ? p.modelInfo->autoExpoStep : 0;
        ++p.aeSkip;
        return every == 0 || p.aeSkip >= static_cast<int32_t>(every);
    }

    // The message needs one %s followed by two %d, for the old and the new value.
    void UseThreshold(uint32_t value, const char* message) {
        if (p.aeThresholdNow == value) return;
        LogAe(message, "AeStep", p.aeThresholdNow, value);
        p.aeThresholdNow = value;
    }

    // Looks only at the limit that lies in the needed direction: the upper one for a dark frame,
    // the lower one for a bright one. Where time and gain both take part, both must be at their
    // ends.
    bool RangeExhausted() const {
        const bool dark = b < tg;
        const bool timeEnd = dark ? s.expoTime == tMax : s.expoTime == tMin;
        const bool gainEnd = dark ? s.gain == gMax : s.gain == gMin;
        if (policy == 0) return timeEnd;
        if (policy == 2) return gainEnd;
        return timeEnd && gainEnd;
    }

    // Stores only the quantities that the policy controls; the other field of the slot keeps its
    // earlier content, so DiffersFrom and RefsOutOfOrder leave it out as well.
    void Record(int k) {
        AeRef& r = p.aeRefs[k];
        r.brightness = b;
        if (policy != 2) r.time = s.expoTime;
        if (policy != 0) r.gain = s.gain;
    }

    // Two measures at the same exposure differ only through the scene and can't form a bracket, so
    // this must hold before a second slot is filled.
    bool DiffersFrom(int k) const {
        const AeRef& r = p.aeRefs[k];
        const bool time = policy != 2 && r.time != s.expoTime;
        const bool gain = policy != 0 && r.gain != s.gain;
        return time || gain;
    }

    // Caps the value before narrowing it to 32 bits, as a plain cast would wrap a very long time
    // into a short one.
    uint32_t Flicker(uint64_t t) const {
        return SetExpoTimeAntiFlicker(p, static_cast<uint32_t>(std::min<uint64_t>(t, UINT32_MAX)));
    }

    // Realignment onto the flicker grid, then the time and gain clamps.
    void Settle() {
        // Only a changed time is realigned. If rounding undoes the change, the time moves one
        // whole period in the wanted direction, or the search would stand still: from 20000 with
        // period 10000, a wish for 23000 that rounds back to 20000 becomes 30000. A downward step
        // is left out when it would reach zero or less.
        if (flickerRounds && (policy == 1 || policy == 3) && s.expoTime != t0) {
            const bool up = s.expoTime > t0;
            s.expoTime = SetExpoTimeAntiFlicker(p, s.expoTime);
            if (s.expoTime == t0) s.expoTime = up ? t0 + period : (t0 > period ? t0 - period : t0);
        }
        if (UsesTime()) s.expoTime = std::clamp(s.expoTime, tMin, std::max(tMin, tMax));
        if (UsesGain())
            s.gain = static_cast<uint16_t>(std::clamp<int64_t>(s.gain, gMin, std::max(gMin, gMax)));
    }

    // Every proposal ends here: it is compared with the current values, stored, damped and
    // settled.
    int Finish(int64_t newT, int64_t newG) {
        const bool sameT = newT == s.expoTime, sameG = newG == s.gain;
        // Only controlled quantities count. In one-shot mode an unchanged proposal would repeat
        // the same measure on each later frame, so the run ends; continuous mode goes on.
        const bool same = policy == 0 ? sameT : policy == 2 ? sameG : sameT && sameG;
        if (Once() && same) {
            LogAe(
                "%s: once exit without stable, step is too big and result is the same as the last one, nBri "
                "= %d, "
                "threshold = %d",
                "AeStep", b, p.aeThresholdNow);
            p.aeState = 0;
            return kAeOnceEnded;
        }
        if (UsesTime()) s.expoTime = static_cast<uint32_t>(std::clamp<int64_t>(newT, 0, UINT32_MAX));
        if (UsesGain()) s.gain = static_cast<uint16_t>(std::clamp<int64_t>(newG, gMin, std::max(gMin, gMax)));
        // Overexposed frames leave before the damping, so the way down isn't slowed. A time
        // outside the limits is then caught by the range check of a later Step.
        if (b > kOverExposed) return kAeAdjusting;
        // The damping is the share of the old value that is kept, in thousandths: with 250, a
        // proposal of 8000 and an old time of 4000 give 8000 * 0.75 + 4000 * 0.25 = 7000. Settle
        // must follow, since the mixed time may lie off the flicker grid.
        if (UsesTime() && s.expoTimeDamp) {
            const double d = s.expoTimeDamp / 1000.0;
            s.expoTime = static_cast<uint32_t>(s.expoTime * (1 - d) + t0 * d);
        }
        if (UsesGain() && s.expoGainDamp) {
            const double e = s.expoGainDamp / 1000.0;
            s.gain = static_cast<uint16_t>(s.gain * (1 - e) + g0 * e);
        }
        Settle();
        return kAeAdjusting;
    }

    // Moves the gain into the time (type 1) or the time into the gain (type 3); true when it changed.
    bool Restart(int type) {
        // With overexposure policy 0 a clipped frame goes straight to the minimum instead of
        // having its exposure redistributed.
        if (overPolicy == 0 && b > kOverExposed) {
            if (type != 2) s.expoTime = tMin;
            if (type != 0) s.gain = gMin;
            p.aeState = 0;
            return true;
        }
        // Keeps the product of gain and time: gain 200 at time 10000 with gMin 100 gives (200 *
        // 10000 + 50) / 100 = 20000 at gain 100. The callers clamp the result, so a product that
        // doesn't fit below tMax is cut.
        if (type == 1 && s.gain != gMin && s.expoTime < tMax) {
            const uint64_t t = gMin ? (uint64_t{s.gain} * s.expoTime + gMin / 2) / gMin : 0;
            s.expoTime = t > UINT32_MAX ? 0 : Flicker(t);
            s.gain = gMin;
            return true;
        }
        if (type == 3 && s.expoTime != tMin && s.gain < gMax) {
            // The same exchange the other way: time 4000 with tMin 1000 and gain 100 gives gain
            // 400. The cap of 65535 keeps the conversion to 16 bits in range; the callers apply
            // gMax.
            s.gain = static_cast<uint16_t>(
                std::min<double>(65535, static_cast<double>(s.expoTime) / tMin * s.gain));
            s.expoTime = tMin;
            return true;
        }
        // Nothing can be exchanged, so the exposure stays and the next judged frame starts a new
        // search.
        p.aeState = 0;
        return false;
    }

    // Taken when a measure contradicts the references, which means that the scene has changed. The
    // frame counts as adjusting whether or not Restart changed the exposure.
    int Leave(int type) {
        LogAe("%s: condition change from %d, nBri = %d", "AeStep", p.aeState, b);
        if (!Restart(type)) return kAeAdjusting;
        if (policy == 2) {
            s.gain = static_cast<uint16_t>(std::clamp<int32_t>(s.gain, gMin, std::max(gMin, gMax)));
        } else {
            Settle();
        }
        return kAeAdjusting;
    }

    // The exposure was moved towards the target after the reference, so brightness must not drift
    // further away from it. With target 120, reference 180 and tolerance 6, a measure of 186 is
    // accepted and 187 ends the search.
    bool MustLeaveSlot(int k) const {
        const int32_t ref = p.aeRefs[k].brightness;
        return ref > tg ? b - ref > tolerance : ref - b > tolerance;
    }

    bool MustLeaveBracket(int dark, int bright) const {
        const AeRef& d = p.aeRefs[dark];
        const AeRef& l = p.aeRefs[bright];
        // The dark reference must lie at or below the target, the bright one at or above it, and
        // the new measure between the two, each within the tolerance.
        if (tg - l.brightness > tolerance || d.brightness - tg > tolerance || d.brightness - b > tolerance ||
            b - l.brightness > tolerance)
            return true;
        // A noticeable change ends the bracket only if it is less than a tenth of the remaining
        // error, so progress is too slow: target 120, measure 20 after 12 gives a change of 8
        // against 10. The gain bracket in slots 2 and 3 counts a change of 1 as noticeable.
        // Without a noticeable change, only overexposure ends it.
        const int32_t change = std::abs(b - p.aeLastValue);
        if (change > (dark == 0 ? tolerance : 0)) return 0.1 * std::abs(b - tg) > change;
        return b > kOverExposed;
    }

    // Slot 0 must hold the smaller exposure, or interpolation would run backwards. The quantity a
    // policy raises last is compared first: under policy 1 gain 100 at time 40000 ranks below gain
    // 120 at time 30000.
    bool RefsOutOfOrder() const {
        const AeRef& a = p.aeRefs[0];
        const AeRef& c = p.aeRefs[1];
        switch (policy) {
            case 0:
                return a.time > c.time;
            case 2:
                return a.gain > c.gain;
            case 1:
                return a.gain > c.gain || (a.gain == c.gain && a.time > c.time);
            default:
                return a.time > c.time || (a.time == c.time && a.gain > c.gain);
        }
    }

    // States 1 and 2 search with slots 0 and 1, first for a second reference and then within the
    // bracket; states 3 and 4 do the same for gain alone with slots 2 and 3. Slots 0 and 2 hold
    // the dark side once a bracket exists. The references and the state must be updated before
    // Propose, which reads both.
    int ByStatus() {
        switch (p.aeState) {
            case 0:
                return FromNothing();
            case 1:
                if (MustLeaveSlot(0)) return Leave(policy);
                // The target now lies between the old reference and this measure. The old one is
                // the brighter, so it moves to slot 1 before Record overwrites slot 0.
                if (b < tg && p.aeRefs[0].brightness > tg && DiffersFrom(0)) {
                    p.aeRefs[1] = p.aeRefs[0];
                    p.aeState = 2;
                    p.aeLastValue = b;
                    Record(0);
                } else if (b >= tg && p.aeRefs[0].brightness < tg && b <= kOverExposed && DiffersFrom(0)) {
                    Record(1);
                    p.aeState = 2;
                    p.aeLastValue = b;
                } else {
                    Record(0);
                }
                return Propose(policy);
            case 2:
                if (MustLeaveBracket(0, 1) || RefsOutOfOrder()) return Leave(policy);
                Record(b < tg ? 0 : 1);
                p.aeLastValue = b;
                // Two times one period apart have no grid time between them. The time then stays
                // at the darker one and gain covers the rest, starting from gMin in slot 2.
                if (flickerRounds && policy == 1 && p.aeRefs[1].time - p.aeRefs[0].time == period &&
                    s.expoTime == p.aeRefs[0].time) {
                    p.aeState = 3;
                    p.aeRefs[2] = {b, p.aeRefs[0].time, gMin};
                }
                return Propose(policy);
            case 3:
                if (policy != 1) return kAeAdjusting;
                if (MustLeaveSlot(2)) return Leave(1);
                if (b < tg && p.aeRefs[2].brightness > tg && DiffersFrom(2)) {
                    p.aeRefs[3] = p.aeRefs[2];
                    p.aeState = 4;
                    p.aeLastValue = b;
                    Record(2);
                } else if (b >= tg && p.aeRefs[2].brightness < tg && DiffersFrom(2)) {
                    Record(3);
                    p.aeState = 4;
                    p.aeLastValue = b;
                } else {
                    Record(2);
                }
                return Propose(1);
            case 4:
                if (policy != 1) return kAeAdjusting;
                if (MustLeaveBracket(2, 3)) return Leave(1);
                Record(b < tg ? 2 : 3);
                p.aeLastValue = b;
                return Propose(1);
            default:
                p.aeState = 0;
                return kAeAdjusting;
        }
    }

    int FromNothing() {
        // Policy 1 wants the lowest gain while time is left, so gain is first turned into time.
        // Nothing is recorded, as this frame was not taken at the new values; the state stays 0
        // until a later frame finds no exchange left.
        if (policy == 1 && s.gain != gMin && s.expoTime < tMax) {
            Restart(1);
            s.expoTime = std::clamp(s.expoTime, tMin, std::max(tMin, tMax));
            Settle();
            return kAeAdjusting;
        }
        // The mirrored case for policy 3, which wants the shortest time while gain is left.
        if (policy == 3 && s.expoTime != tMin && s.gain < gMax) {
            Restart(3);
            s.gain = static_cast<uint16_t>(std::clamp<int32_t>(s.gain, gMin, std::max(gMin, gMax)));
            s.expoTime = SetExpoTimeAntiFlicker(p, tMin);
            Settle();
            return kAeAdjusting;
        }
        Record(0);
        p.aeState = 1;
        p.aeLastValue = b;
        return Propose(policy);
    }

    // Draws a straight line through both references: values 1000 and 3000 with brightness 80 and
    // 160 and target 120 give 3000 - 40 * 2000 / 80 = 2000. An overexposed bright side or equal
    // brightness, which would divide by zero, falls back to a fixed point: a quarter of the way
    // for time, 1500 here, and the middle for gain.
    int64_t Interpolate(int64_t q0, int64_t q1, int32_t b0, int32_t b1, bool time) const {
        if (b1 <= kOverExposed && b1 != b0) return q1 + (tg - b1) * (q1 - q0) / (b1 - b0);
        return time ? q0 + (q1 - q0) / 4 : (q0 + q1) / 2;
    }

    // Works out the next time and gain from the references of the current state. Policy 1
    // lengthens time before gain and lowers gain before time; policy 3 does the reverse. Branches
    // that set the state to 0 make the next judged frame begin a new search.
    int Propose(int type) {
        const AeRef& r0 = p.aeRefs[0];
        const AeRef& r1 = p.aeRefs[1];
        // Starting from the current values keeps a quantity unchanged when no branch sets it,
        // which the comparison in Finish depends on.
        int64_t newT = s.expoTime, newG = s.gain;
        const uint64_t aeMax = p.aeExpoMax, aeMin = p.aeExpoMin;
        // An overPolicy above 1 is a share, in thousandths, of the largest product of gain and
        // time. With gMax 500, a longest time of 100000 and overPolicy 200, the limit is 10000000.
        const uint64_t budget = uint64_t{gMax} * aeMax * overPolicy / 1000;
        if (p.aeState == 1) {
            // Brightness is taken as proportional to exposure: target 120 over a measured 60
            // doubles it. The clamp limits one step to a factor of ten either way.
            const double g = std::clamp(static_cast<double>(tg) / std::max(1, r0.brightness), 0.1, 10.0);
            const bool hot = r0.brightness > kOverExposed;
            if (g > 1) {
                if (type == 0) {
                    newT = static_cast<int64_t>(r0.time * g);
                } else if (type == 2) {
                    newG = static_cast<int64_t>(r0.gain * g);
                } else if (type == 3) {
                    if (r0.gain == gMax) {
                        newT = static_cast<int64_t>(r0.time * g);
                        newG = gMax;
                    } else {
                        newT = tMin;
                        newG = static_cast<int64_t>(r0.gain * g);
                    }
                } else if (r0.time == tMax) {
                    newT = r0.time;
                    newG = static_cast<int64_t>(r0.gain * g);
                } else {
                    newT = Flicker(static_cast<uint64_t>(r0.time * g));
                    // Rounding may swallow the increase; one period more makes sure that the time
                    // grows.
                    if (flickerRounds && newT == r0.time) newT += period;
                    newG = gMin;
                }
            } else if (type == 0 || type == 2) {
                if (type == 0) {
                    newT = static_cast<int64_t>(r0.time * g);
                    if (overPolicy > 1 && hot) {
                        const uint64_t cap = (aeMax * overPolicy + 500) / 1000;
                        if (static_cast<uint64_t>(newT) > cap) {
                            newT = cap > UINT32_MAX ? 0 : static_cast<int64_t>(cap);
                            p.aeState = 0;
                        }
                    }
                    newT = Flicker(static_cast<uint64_t>(newT));
                    // The same for a decrease, except where it would bring the time to zero or
                    // below.
                    if (flickerRounds && newT == r0.time && newT > period) newT -= period;
                } else {
                    newG = static_cast<int64_t>(r0.gain * g);
                    const int64_t cap = (int64_t{gMax} * overPolicy + 500) / 1000;
                    if (overPolicy > 1 && hot && newG > cap) {
                        newG = cap;
                        p.aeState = 0;
                    }
                }
            } else if (type == 3) {
                if (r0.time == tMin) {
                    newT = r0.time;
                    newG = static_cast<int64_t>(r0.gain * g);
                    const int64_t cap = (int64_t{gMax} * overPolicy + 500) / 1000;
                    if (overPolicy > 1 && hot && newG > cap) {
                        newG = cap;
                        p.aeState = 0;
                    }
                } else {
                    newG = r0.gain;
                    newT = static_cast<int64_t>(r0.time * g);
                    if (hot) {
                        // What the time can't give up below its minimum is taken from the gain:
                        // time 200, gain 400, factor 0.5 and a minimum of 160 give gain 250 at
                        // time 160, with the intended product of 40000.
                        if (static_cast<uint64_t>(newT) < aeMin) {
                            newG = static_cast<int64_t>(r0.gain * g * r0.time / std::max<uint64_t>(1, aeMin));
                            newT = static_cast<int64_t>(aeMin);
                        }
                        if (overPolicy > 1 && static_cast<uint64_t>(newG * newT) > budget) {
                            if (aeMin > aeMax * overPolicy / 1000) {
                                newT = static_cast<int64_t>(aeMin);
                                newG = static_cast<int64_t>(uint64_t{gMax} * aeMax /
                                                            std::max<uint64_t>(1, aeMin));
                            } else {
                                newG = gMax;
                                newT = static_cast<int64_t>(aeMax * overPolicy / 1000);
                            }
                        }
                        p.aeState = 0;
                    }
                }
            } else if (r0.gain == gMin) {
                newG = gMin;
                newT = static_cast<int64_t>(r0.time * g);
                if (overPolicy > 1 && hot && static_cast<uint64_t>(newT) * gMin > budget)
                    newT = static_cast<int64_t>(budget / std::max<uint16_t>(1, gMin));
                newT = Flicker(static_cast<uint64_t>(newT));
                if (flickerRounds && newT == r0.time && newT > period) newT -= period;
                p.aeState = 0;
            } else {
                newT = r0.time;
                newG = static_cast<int64_t>(r0.gain * g);
                if (hot) {
                    // What the gain can't give up is taken from the time: time 10000, gain 150,
                    // factor 0.5 and gMin 100 give time 7500 at gain 100.
                    if (newG < gMin) {
                        newT = static_cast<int64_t>(r0.time * g * r0.gain / std::max<uint16_t>(1, gMin));
                        newG = gMin;
                    }
                    if (overPolicy > 1 && static_cast<uint64_t>(newG * newT) > budget) {
                        // Splits the allowed product. If the gain share falls below gMin, gain
                        // stays at gMin and time shrinks to match; otherwise time takes its
                        // longest value and gain its share.
                        if (gMin > uint64_t{gMax} * overPolicy / 1000) {
                            newG = gMin;
                            newT = static_cast<int64_t>(aeMax * overPolicy / 1000 * gMax /
                                                        std::max<uint16_t>(1, gMin));
                        } else {
                            newT = static_cast<int64_t>(aeMax);
                            newG = static_cast<int64_t>(uint64_t{gMax} * overPolicy / 1000);
                        }
                    }
                    p.aeState = 0;
                }
                newT = Flicker(static_cast<uint64_t>(newT));
                if (flickerRounds && newT == r0.time && newT > period) newT -= period;
            }
        } else if (p.aeState == 2) {
            const int64_t iT = Interpolate(r0.time, r1.time, r0.brightness, r1.brightness, true);
            const int64_t iG = Interpolate(r0.gain, r1.gain, r0.brightness, r1.brightness, false);
            if (type == 0) {
                newT = iT;
            } else if (type == 2) {
                newG = iG;
            } else if (type == 3) {
                newG = r0.gain == gMax ? gMax : iG;
                newT = r0.gain == gMax ? iT : tMin;
            } else if (r0.time == tMax) {
                newT = r0.time;
                newG = iG;
            } else {
                newT = Flicker(static_cast<uint64_t>(std::max<int64_t>(iT, 0)));
                newG = gMin;
                if (flickerRounds) {
                    // A bracket wider than one period must be narrowed, so a result that lands on
                    // either end moves one period inwards. At one period or less the darker time
                    // is kept, which lets state 2 hand over to the gain search.
                    if (int64_t{r1.time} - r0.time > period) {
                        if (newT == r0.time)
                            newT = r0.time + period;
                        else if (newT == r1.time)
                            newT = r1.time - period;
                    } else {
                        newT = r0.time;
                    }
                }
            }
        } else if (p.aeState == 3) {
            // Time stays fixed here while gain is scaled towards the target, by at most ten times.
            const AeRef& r2 = p.aeRefs[2];
            newT = Flicker(r2.time);
            newG = static_cast<int64_t>(r2.gain *
                                        std::min(10.0, static_cast<double>(tg) / std::max(1, r2.brightness)));
        } else if (p.aeState == 4) {
            newG = Interpolate(p.aeRefs[2].gain, p.aeRefs[3].gain, p.aeRefs[2].brightness,
                               p.aeRefs[3].brightness, false);
        }
        if (type != 2) newT = Flicker(static_cast<uint64_t>(std::max<int64_t>(newT, 0)));
        return Finish(newT, newG);
    }

    using AeRef = typename Pipeline<T>::AeReference;

    // Members are initialised in this order, whatever the order in the constructor's list: s must
    // precede the copies taken from it, and flickerRounds must precede tolerance and period.
    Pipeline<T>& p;
    PipelineSettings& s;
    const int32_t tg;
    const uint8_t policy;
    const uint16_t overPolicy;
    const bool flickerRounds;
    const uint32_t tMin, tMax;
    const uint16_t gMin, gMax;
    const int32_t tolerance;
    const uint32_t period;
    // Time and gain at the start of Step, used for damping and to tell which way the time moved.
    // The brightness b is set only after the range checks, so code that runs earlier must not read
    // it.
    uint32_t t0 = 0;
    uint16_t g0 = 0;
    int32_t b = 0;
};

bool IsRawKind(uint8_t kind) {
    return PixelKindGroup(kind) == PixelGroup::BayerRaw;
}

// A device with its own image processor sums each frame's pixels and sends the sums behind them.
template <typename T>
bool HasDeviceSums(const Pipeline<T>& p) {
    return (p.modelInfo->flag & ModelFlag::kIsp) != 0;
}

template <typename T>
uint8_t StatisticsBitDepth(const Pipeline<T>& p) {
    // A model without its own statistics depth, marked by 0, uses its maximum bit depth.
    return p.modelInfo->ispBitDepth ? p.modelInfo->ispBitDepth : p.modelInfo->maxBitDepth;
}

template <typename T>
int32_t MeasureAeRect(Pipeline<T>& p, const T* raw, const int32_t* rect, int width, int height) {
    // The brightness is negative for a pixel kind that can't be measured, and the caller then
    // leaves the exposure alone. The peak average comes before the device sums, so a percentage of
    // 1 to 99 on raw pixels takes precedence over them.
    const PipelineSettings& s = p.settings;
    const uint8_t percent = s.aePercent;
    if constexpr (sizeof(T) == 1) {
        if (percent >= 1 && percent <= 99 && IsRawKind(p.pixelKind)) {
            p.aePeakCounts.resize(256);
            return zv::PeakAverageIntensityByte(width, height, rect, percent, raw, p.aePeakCounts.data());
        }
        if (HasDeviceSums(p))
            return zv::GetAverageIntensityIsp(width, height, rect, StatisticsBitDepth(p), raw, p.pixelKind);
        if (IsRawKind(p.pixelKind)) return zv::AvgIntensityByte(width, height, rect, raw);
        if (PixelKindGroup(p.pixelKind) == PixelGroup::PackedYuv) {
            // The table is filled once, on first use; the language makes concurrent first calls
            // wait for that.
            static const auto* table = [] {
                static int32_t t[256];
                zv::FillYuvIntensityTable(t);
                return t;
            }();
            return zv::AvgIntensityYuv(width, height, rect, raw, table, p.pixelKind);
        }
        if (PixelKindGroup(p.pixelKind) == PixelGroup::ComplementaryRaw)
            return zv::AvgIntensityGmcy(width, height, rect, raw);
        return -1;
    } else {
        if (percent >= 1 && percent <= 99 && IsRawKind(p.pixelKind)) {
            // One counter for each possible sample value, so 12 bits need 4096.
            p.aePeakCounts.resize(size_t{1} << p.bitDepth);
            return zv::PeakAverageIntensityUshort(width, height, rect, percent, p.bitDepth, raw,
                                                  p.aePeakCounts.data());
        }
        if (HasDeviceSums(p))
            return zv::GetAverageIntensityIsp(width, height, rect, StatisticsBitDepth(p), raw, p.pixelKind);
        if (!IsRawKind(p.pixelKind)) return -1;
        return zv::AvgIntensityUshort(width, height, rect, p.bitDepth, raw);
    }
}

}  // namespace

// Measures first and takes the settings lock afterwards, so other users of the lock don't wait for
// the pass over the pixels. The controller then runs under the lock, as it changes exposure, gain
// and search state together.
template <typename T>
uint32_t AutoExposureStep(Pipeline<T>& p, const T* raw, const int32_t* roi, const void*) {
    int32_t rect[4] = {p.aeRectPx[0], p.aeRectPx[1], p.aeRectPx[2], p.aeRectPx[3]};
    int width = p.width, height = p.height;
    if (roi) {
        if (rect[0] < roi[0] || rect[1] < roi[1] || rect[2] > roi[2] || rect[3] > roi[3]) {
            LogAe("%s: bad roi, ae = [%d, %d, %d, %d], roi = [%d, %d, %d, %d]", "AutoExposure", rect[0],
                  rect[1], rect[2], rect[3], roi[0], roi[1], roi[2], roi[3]);
            return 0;
        }
        // Moves the rectangle from full-frame to region coordinates, with i % 2 choosing the x or
        // y origin: [100, 80, 300, 200] in a region starting at (50, 40) becomes [50, 40, 250,
        // 160].
        for (int i = 0; i < 4; ++i)
            rect[i] -= roi[i % 2];
        width = roi[2] - roi[0];
        height = roi[3] - roi[1];
    }
    const int32_t brightness = MeasureAeRect(p, raw, rect, width, height);
    if (brightness < 0) return 0;
    std::lock_guard lock(p.settingsLock);
    PipelineSettings& s = p.settings;
    const int r = AeController<T>(p).Step(brightness);
    if (r == kAeStable) {
        // A trigger of 0 means that none is set, and the search threshold then serves for both.
        const uint32_t trigger = s.aeThldTrigger ? s.aeThldTrigger : s.aeThreshold;
        if (s.aeEnable == 1 && p.aeThresholdNow != trigger) {
            LogAe("%s: conv, old = %d, new = %d", "AutoExposure", p.aeThresholdNow, trigger);
            p.aeThresholdNow = trigger;
        }
        p.aeStable = 1;
    } else if (r != kAeSkipped) {
        p.aeStable = 0;
    }
    // A one-shot run switches itself off on success or failure, so it reports one event. In
    // continuous mode each stable frame returns the stable event.
    if (s.aeEnable == 2 && r != kAeSkipped && r != kAeAdjusting) {
        s.aeEnable = 0;
        return r == kAeStable ? kAeEventStable : kAeEventOnceFailed;
    }
    return r == kAeStable ? kAeEventStable : 0;
}

// The template body is visible only here, so both sample types must be instantiated for callers to
// link.
template uint32_t AutoExposureStep<uint8_t>(Pipeline<uint8_t>&, const uint8_t*, const int32_t*, const void*);
template uint32_t AutoExposureStep<uint16_t>(Pipeline<uint16_t>&, const uint16_t*, const int32_t*,
                                             const void*);
