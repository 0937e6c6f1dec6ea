// TriggerSequencer.h - sequencer steps and sets of trigger runs, and the byte form they are stored in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One step of a sequenced run: 0 in the exposure or gain keeps the value of the nearest earlier step
// that has one; the delay is waited before the step's trigger.
struct SequencerStep {
    uint32_t exposure = 0;  // microseconds
    uint32_t gain = 0;
    uint32_t delay = 0;  // milliseconds
    bool operator==(const SequencerStep&) const = default;
};

// Step 0 carries the exposure and gain the trigger group has when a run starts.
struct SequencerSet {
    std::u16string name;
    std::vector<SequencerStep> steps;
};

// 0 disabled, 1 the program runs the plan step by step, 2 the camera's own sequencer.
enum SequencerMode : int { kSequencerDisabled = 0, kSequencerPlan = 1, kSequencerHardware = 2 };

inline constexpr size_t kSequencerLibraryMax = 32;
inline constexpr uint32_t kSequencerStepsMax = 255;

// A stored list: magic, MD5 of the rest, the set count and the sets. A list with a wrong magic or digest
// reads as empty; one cut short keeps the announced sets, those not reached empty.
std::vector<SequencerSet> ReadSequencerSets(const uint8_t* data, size_t length);
std::vector<uint8_t> WriteSequencerSets(const std::vector<SequencerSet>& sets);

// The first non-zero exposure (or gain) among steps i, i-1, ..., 0; 0 when there is none.
uint32_t SequencerEffectiveExposure(const std::vector<SequencerStep>& steps, size_t i);
uint32_t SequencerEffectiveGain(const std::vector<SequencerStep>& steps, size_t i);

// A delay as shown in the step list: "250ms", "2s", "2s250ms"; empty for 0.
std::string FormatSequencerDelay(uint32_t milliseconds);
