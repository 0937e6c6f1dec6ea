// TriggerSequencer.cpp - sequencer steps and sets of trigger runs, and the byte form they are stored in.
#include "camera/trigger/TriggerSequencer.h"

#include <algorithm>
#include <cstring>

#include "digest/Md5.h"

namespace {

// Turns lists of sequencer sets into a byte block and back, and answers what exposure or gain a
// step runs with. The block is a 16-byte magic, the MD5 of what follows byte 32, then the set
// count and the sets, with numbers little-endian and names in UTF-16 units. Reader and writer must
// change together: a set named "A" with one step takes 32 + 4 + 4 + 2 + 4 + 12 = 58 bytes.
constexpr uint8_t kSequencerMagic[16] = {0xb0, 0xb8, 0x8c, 0xc3, 0x47, 0xc4, 0xf7, 0x4a,
                                         0x81, 0x54, 0x68, 0x9c, 0x4e, 0xfd, 0x0f, 0x61};
constexpr size_t kSequencerHeader = 32;
// Every set needs its name length and step count.
constexpr size_t kSequencerLeastSet = 8;

uint32_t SequencerReadU32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

void SequencerAppendU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

}  // namespace

std::vector<SequencerSet> ReadSequencerSets(const uint8_t* data, size_t length) {
    std::vector<SequencerSet> sets;
    if (!data || length < kSequencerHeader + 4 || std::memcmp(data, kSequencerMagic, 16) != 0) return sets;
    const Md5Digest digest = Md5Of(data + kSequencerHeader, length - kSequencerHeader);
    if (std::memcmp(digest.data(), data + 16, 16) != 0) return sets;
    size_t p = kSequencerHeader;
    const uint32_t announced = SequencerReadU32(data + p);
    p += 4;
    // A count the remaining bytes cannot hold reserves no more sets than they can, plus a library's worth.
    const size_t count =
        std::min<size_t>(announced, (length - p) / kSequencerLeastSet + kSequencerLibraryMax);
    sets.resize(count);
    for (SequencerSet& set : sets) {
        if (length - p < 4) break;
        const uint32_t units = SequencerReadU32(data + p);
        p += 4;
        // Dividing the bytes left, instead of multiplying the count read, keeps a huge count from
        // wrapping past the check. The step count below is tested the same way against 12 bytes a
        // step.
        if ((length - p) / 2 < units) break;
        set.name.resize(units);
        for (uint32_t i = 0; i < units; ++i, p += 2)
            set.name[i] = static_cast<char16_t>(data[p] | data[p + 1] << 8);
        if (length - p < 4) break;
        const uint32_t steps = SequencerReadU32(data + p);
        p += 4;
        if ((length - p) / 12 < steps) break;
        set.steps.resize(steps);
        for (SequencerStep& step : set.steps) {
            step.exposure = SequencerReadU32(data + p);
            step.gain = SequencerReadU32(data + p + 4);
            step.delay = SequencerReadU32(data + p + 8);
            p += 12;
        }
    }
    return sets;
}

std::vector<uint8_t> WriteSequencerSets(const std::vector<SequencerSet>& sets) {
    std::vector<uint8_t> out(kSequencerMagic, kSequencerMagic + 16);
    out.resize(kSequencerHeader, 0);
    SequencerAppendU32(out, static_cast<uint32_t>(sets.size()));
    for (const SequencerSet& set : sets) {
        SequencerAppendU32(out, static_cast<uint32_t>(set.name.size()));
        for (char16_t unit : set.name) {
            out.push_back(static_cast<uint8_t>(unit));
            out.push_back(static_cast<uint8_t>(unit >> 8));
        }
        SequencerAppendU32(out, static_cast<uint32_t>(set.steps.size()));
        for (const SequencerStep& step : set.steps) {
            SequencerAppendU32(out, step.exposure);
            SequencerAppendU32(out, step.gain);
            SequencerAppendU32(out, step.delay);
        }
    }
    // The digest comes last because it covers everything after the header; until then bytes 16 to
    // 31 hold zeros.
    const Md5Digest digest = Md5Of(out.data() + kSequencerHeader, out.size() - kSequencerHeader);
    std::copy(digest.begin(), digest.end(), out.begin() + 16);
    return out;
}

// Walks back from step i, or from the last step when i is past the end. With exposures 0, 500, 0,
// 800, step 2 gives 500 and step 0 gives 0.
uint32_t SequencerEffectiveExposure(const std::vector<SequencerStep>& steps, size_t i) {
    for (size_t k = std::min(i + 1, steps.size()); k-- > 0;)
        if (steps[k].exposure) return steps[k].exposure;
    return 0;
}

uint32_t SequencerEffectiveGain(const std::vector<SequencerStep>& steps, size_t i) {
    for (size_t k = std::min(i + 1, steps.size()); k-- > 0;)
        if (steps[k].gain) return steps[k].gain;
    return 0;
}

std::string FormatSequencerDelay(uint32_t ms) {
    if (ms == 0) return {};
    if (ms < 1000) return std::to_string(ms) + "ms";
    // Whole seconds drop the millisecond part: 2000 gives "2s", while 2250 goes on to the last
    // line and gives "2s250ms".
    if (ms % 1000 == 0) return std::to_string(ms / 1000) + "s";
    return std::to_string(ms / 1000) + "s" + std::to_string(ms % 1000) + "ms";
}
