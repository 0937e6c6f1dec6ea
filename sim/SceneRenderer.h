// SceneRenderer.h - frames of the synthetic scene from planes kept between frames.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "driver/pipeline/BandWorkers.h"
#include "sim/SimScene.h"

namespace sim {

// Renders frames of the synthetic scene fast enough for full-resolution video. What does not change from
// frame to frame is kept: the scene's radiance through the colour filter for the current window and light
// (rebuilt when they change), and the noise-free level of every sample for the current exposure, gain and
// black level (rebuilt when those change). A frame then only adds noise from a fixed table, read at a
// different offset on every row of every frame, and limits the samples, in 16-bit integer arithmetic.
class SceneRenderer {
  public:
    void Render(uint8_t* pixels, uint32_t width, uint32_t height, const SceneShot& shot);

    // One sample from its level, its noise value and the frame's constants: the plain form of what the
    // vector loop does to every sample (tests compare the two).
    struct SampleMath {
        uint16_t blackQ = 0;    // black level in level units
        uint16_t one = 1;       // one delivered step in level units (2^fraction)
        uint16_t half = 0;      // half a delivered step in level units (0 without a fraction)
        int fraction = 0;       // fraction bits of a level
        uint16_t maxValue = 0;  // full scale of a delivered sample
    };
    static uint16_t ShadeSample(uint16_t level, int16_t noise, const SampleMath& m);
    // Shades `count` samples of one row (16-bit or byte output) with the widest vector loop the processor
    // has (256-bit where the driver found AVX2, else 128-bit).
    static void ShadeRow(const uint16_t* levels, const int16_t* noise, size_t count, const SampleMath& m,
                         uint8_t* out, bool twoBytes);
    static void ShadeRowPlain(const uint16_t* levels, const int16_t* noise, size_t count, const SampleMath& m,
                              uint8_t* out, bool twoBytes);

    // Threads that shade a frame of `samples` in bands: one for small frames, else one per processor the
    // process may use, up to four (one thread alone cannot move a 4K frame through memory at video rates).
    static uint32_t ShadeBands(size_t samples);

    // A level that always gives full scale, whatever the noise.
    static constexpr uint16_t kSaturated = 0xFFFF;
    // 0.02 in units of 1/65536: the shot-noise share of the signal.
    static constexpr uint32_t kShotNoiseShare = 1311;

  private:
    // The whole 32-sample blocks at the start of a row with 256-bit vectors, on AVX2 processors only; the
    // samples it shaded.
    static size_t ShadeBlocksAvx2(const uint16_t* levels, const int16_t* noise, size_t count,
                                  const SampleMath& m, uint8_t* out, bool twoBytes);

    struct Geometry {
        uint32_t width = 0, height = 0, fullWidth = 0, fullHeight = 0, originX = 0, originY = 0, step = 0;
        uint8_t bayerCode = 0;
        double lightKelvin = -1;
        SceneKind kind = SceneKind::Chart;
        uint32_t panX = 0, panY = 0;  // where the pan scene's picture lies under the sensor
        bool operator==(const Geometry&) const = default;
    };
    struct Exposure {
        double scale = -1;
        uint32_t blackLevel = 0;
        uint32_t maxValue = 0;
        bool operator==(const Exposure&) const = default;
    };

    void PrepareRadiance(const Geometry& g);
    // The pan scene's next frame from the last one: the picture moved by a few samples, so the samples still
    // under the sensor are moved (their levels too) and only those come into view are computed, to the same
    // values. False, and nothing changed, where the move does not allow it.
    bool MovePanRadiance(const Geometry& g);
    // The focus sweep's out-of-focus radiance: each colour of the scene blurred, then through the filter.
    void PrepareSweepBlur(const Geometry& g);
    void PrepareLevels(const Exposure& e);
    // Points each row of levels at the first of a run of equal rows two apart (one colour order), so that
    // the chart's plain bands read one row of levels from the cache instead of each of theirs from memory.
    void ShareEqualLevelRows();
    uint16_t LevelOf(float signal) const;
    void PrepareNoise(size_t length);
    void DrawMark(uint8_t* pixels, const SceneShot& shot, const int16_t* const* rowNoise);
    // Runs rows(from, to) over the rows [0, height) on `bands` threads, the calling one among them.
    void InBands(uint32_t height, uint32_t bands,
                 const std::function<void(uint32_t from, uint32_t to)>& rows);

    Geometry geometry_;
    Exposure exposure_;
    double light_[3] = {1, 1, 1};
    std::vector<float> radiance_;  // per sample: scene radiance times the light of the sample's colour
    std::vector<uint16_t> levels_;
    std::vector<uint32_t> levelRows_;  // the row of levels_ each frame row is shaded from
    std::vector<float> blurRadiance_;  // the focus sweep's radiance out of focus (empty for other scenes)
    std::vector<uint16_t> blurLevels_;
    SampleMath math_;
    std::vector<int16_t> noise_;
    std::vector<int16_t> quiet_;            // zeros, the noise of a scene with its noise switched off
    std::vector<const int16_t*> rowNoise_;  // each row's noise in the frame being rendered
    // The helper threads of banded frames, kept from frame to frame: a thread started for every frame costs
    // its stack's page faults and unmapping each time.
    BandWorkers helpers_{"sim bands"};
    uint32_t helperBands_ = 1;  // the bands the helpers were started for
};

}  // namespace sim
