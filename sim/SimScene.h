// SimScene.h - the synthetic scene the simulated cameras look at, and how one frame of it is taken.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sim {

// What the camera looks at: the test chart, a capped lens, an evenly lit surface with cos^4 fall-off, a
// textured picture without edges that moves under it (a specimen panned under a microscope), or the chart
// through a focus sweep (in focus only in one horizontal band, which moves down a step a frame).
enum class SceneKind : uint8_t { Chart, Capped, Even, Pan, Sweep };

// The panned picture extends without end; it moves by 1/kScenePanStepsAcross of the sensor's width and
// 1/kScenePanStepsDown of its height each frame, so the camera seems to travel right and slowly down.
inline constexpr uint32_t kScenePanStepsAcross = 32;
inline constexpr uint32_t kScenePanStepsDown = 128;

// The focus sweep: the band in focus is a kSceneSweepBandShare-th of the sensor's height and moves down
// a kSceneSweepSteps-th of it every frame, wrapping at the bottom, so every row stays in focus for several
// frames in a row (a fusion that skips frames still sees each row sharp); one sweep takes kSceneSweepSteps
// frames. The count is prime, so a fusion that takes the same number of frames for each frame it fuses
// still meets every position of the band within a few sweeps (with 64, one taking 16 frames would see half
// the rows only ever blurred). Outside the band the scene is box-blurred three times with the radius
// (about a Gaussian of sigma 3.5).
inline constexpr uint32_t kSceneSweepSteps = 61;
inline constexpr uint32_t kSceneSweepBandShare = 8;
inline constexpr int kSceneSweepBlurRadius = 3;
inline constexpr int kSceneSweepBlurPasses = 3;

// Whether sensor row `row` is in focus in frame `sequence` of the sweep.
inline bool SceneSweepInFocus(uint32_t sequence, uint32_t row, uint32_t fullHeight) {
    if (fullHeight == 0) return true;
    const uint32_t top =
        static_cast<uint32_t>(uint64_t{sequence % kSceneSweepSteps} * fullHeight / kSceneSweepSteps);
    return (row % fullHeight + fullHeight - top) % fullHeight < fullHeight / kSceneSweepBandShare;
}

// Radiance of the evenly lit surface, and the tangent of the field angle at the sensor's corners, which
// makes cos^4 there about 0.6 of the centre.
inline constexpr float kSceneEvenRadiance = 0.5f;
inline constexpr double kSceneCornerTangent = 0.54;

// How one frame of the synthetic scene is taken: where the frame lies on the sensor, the colour
// filter, and the exposure and gain that decide how bright it comes out.
struct SceneShot {
    uint32_t fullWidth = 0;  // sensor size the scene spans
    uint32_t fullHeight = 0;
    uint32_t originX = 0;  // sensor position of the frame's first sample
    uint32_t originY = 0;
    uint32_t step = 1;  // sensor pixels per frame pixel (binning)
    uint8_t bayerCode =
        1;  // colour-filter cell, codes 0..3 (first row, second row): GR/BG, RG/GB, BG/GR, GB/RG
    double exposureMicros = 0;
    double gain = 1.0;                  // 1.0 = 1x
    uint32_t maxValue = 255;            // full scale of a delivered sample
    uint32_t blackLevel = 0;            // offset of every sample, in delivered units
    bool twoBytes = false;              // little-endian 16-bit samples instead of bytes
    uint32_t sequence = 0;              // frame number: the noise changes from frame to frame
    double lightKelvin = 0;             // colour temperature of the scene light; 0 = white light
    SceneKind kind = SceneKind::Chart;  // what the camera looks at
};

// Exposure at gain 1 that takes a fully white surface to full scale.
inline constexpr double kSceneFullWellMicros = 40000.0;

// The moving mark: its radiance in every colour, and the frames it takes to cross the sensor.
inline constexpr float kSceneMarkRadiance = 0.9f;
inline constexpr uint32_t kSceneMarkSteps = 32;

// Relative red, green and blue of the scene light at `kelvin` (0: white light, all 1).
void SceneLight(double kelvin, double light[3]);

// Channel (0 red, 1 green, 2 blue) of the filter cell at frame position (x, y).
int SceneFilterChannel(uint8_t bayerCode, uint32_t x, uint32_t y);

// Where frame `sequence` of the pan scene lies on the panned picture: sensor position (x, y) sees picture
// position (x + offsetX, y + offsetY). Zero offsets for the other scenes.
void ScenePanOffset(SceneKind kind, uint32_t sequence, uint32_t fullWidth, uint32_t fullHeight,
                    uint32_t& offsetX, uint32_t& offsetY);

// One frame row of the pan scene through the colour filter, as SceneRadiance gives it times the light of each
// sample's colour: `width` samples `step` picture pixels apart from picture position (x0, y), the filter
// cells of frame row `row`. Builds the row's lattice once instead of per sample.
void ScenePanRadianceRow(float* out, uint32_t x0, uint32_t y, uint32_t step, uint32_t width,
                         uint8_t bayerCode, uint32_t row, uint32_t fullWidth, const double light[3]);

// Relative brightness (0..1) of colour channel c (0 red, 1 green, 2 blue) at sensor position (x, y):
// a grey gradient with a neutral grey patch, coloured shapes, white and black bars and fine stripes; for the
// pan scene (x, y) is a position on the panned picture, blotches of colour at two sizes.
float SceneRadiance(uint32_t x, uint32_t y, int channel, uint32_t fullWidth, uint32_t fullHeight,
                    SceneKind kind = SceneKind::Chart);

// The scene's defective sensor pixels: `count` of them; position i at (x, y) of a sensor of the given size,
// hot (full scale) or dead (0).
size_t SceneDefectCount();
void SceneDefectAt(size_t i, uint32_t fullWidth, uint32_t fullHeight, uint32_t& x, uint32_t& y, bool& hot);

// Renders width x height samples through the colour filter, with noise and a few hot and dead pixels.
// Builds its planes afresh on every call: a camera keeps a SceneRenderer instead.
void RenderScene(uint8_t* pixels, uint32_t width, uint32_t height, const SceneShot& shot);

// The ground truth of a frame: width x height pixels of red, green and blue (in that order), each the
// noise-free value a sample of that colour takes there at the shot's exposure, gain, black level and light,
// without the defects and the moving mark.
void RenderSceneTruth(uint16_t* rgb, uint32_t width, uint32_t height, const SceneShot& shot);

}  // namespace sim
