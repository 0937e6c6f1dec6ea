// ToneTablesTest.cpp - tests of table rebuilds after a setting changes, and what reaches the device.
#include "driver/pipeline/tone/ToneTables.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "PipelineFixture.h"
#include "driver/pipeline/PseudoColourUpdate.h"
#include "driver/pipeline/tone/FixedToneCurve.h"
#include "driver/pipeline/tone/HueSatTables.h"
#include "driver/pipeline/tone/ToneColour.h"

// Checks what each table update changes: the table contents, the generation counter that tells of
// a rebuild, and the values handed to the device hooks. The tests write settings or gains straight
// into a pipeline and then call the matching PL_Update function themselves. Make8 builds an 8-bit
// pipeline whose hooks record into the fixture, so a test can tell a table kept in software from
// one sent to the device. The fixed curve is checked first, because the tone-mapping tests further
// down reuse its rows as expected values.
TEST(FixedToneCurveTest, PassesItsRowsAndAgreesBetweenDepths) {
    const uint8_t* t8 = FixedToneCurve8();
    const uint16_t* t16 = FixedToneCurve16();
    const int rows8[][2] = {{0, 0},     {8, 10},    {16, 27},   {32, 60},   {64, 115}, {96, 159},
                            {128, 194}, {160, 220}, {192, 239}, {224, 250}, {255, 255}};
    for (const auto& row : rows8)
        EXPECT_EQ(t8[row[0]], row[1]) << row[0];
    const int rows16[][2] = {{1024, 765},    {4096, 6907},   {16384, 29483},
                             {32768, 49730}, {49152, 61207}, {65280, 65535}};
    for (const auto& row : rows16)
        EXPECT_EQ(t16[row[0]], row[1]) << row[0];
    // Entry i of the 8-bit table corresponds to entry 256 x i of the 16-bit one. The two are
    // rounded separately, hence the tolerance of 1: t16[4096] = 6907 gives 6907 >> 8 = 26, while
    // t8[16] is 27.
    for (int i = 0; i < 256; ++i)
        EXPECT_LE(std::abs(t8[i] - (t16[256 * i] >> 8)), 1) << i;
    for (int i = 1; i < 65536; ++i)
        ASSERT_GE(t16[i], t16[i - 1]) << i;
}

class ToneTablesTest : public ::testing::Test {
  protected:
    // The hooks capture the fixture itself, so a pipeline made here must not outlive the test. The
    // tests keep it in a local variable, which is destroyed before the fixture.
    std::unique_ptr<Pipeline8> Make8(const ModelInfo& m, bool cpuLut = false) {
        PipelineParams params = TestParams(m, 16, 8);
        params.cpuLut = cpuLut;
        params.hooks.ispTone = [this](const void*) {
            ++toneSent;
            return S_OK;
        };
        params.hooks.ispWb = [this](const int32_t* gains) {
            deviceGains.assign(gains, gains + 3);
            return S_OK;
        };
        return PL_New<uint8_t>(params);
    }

    // Two models that differ in the kIsp flag: updates on the first must leave the hooks silent,
    // updates on the second may reach them.
    ModelInfo colour = TestModel();
    ModelInfo isp = TestModel(ModelFlag::kIsp);
    int toneSent = 0;
    std::vector<int32_t> deviceGains;
};

TEST_F(ToneTablesTest, EachSettingMovesOnlyTheGenerationOfTheTablesBuiltFromIt) {
    auto p = Make8(colour);
    // Counters are compared with these starting values and not with fixed numbers, as building the
    // pipeline may already have advanced them.
    const int32_t lut = p->lutGeneration;
    const int32_t tone = p->toneLutGeneration;
    const int32_t level = p->levelLutGeneration;

    p->settings.contrast = 40;
    PL_UpdateLut(*p);
    EXPECT_EQ(p->lutGeneration, lut + 1);
    EXPECT_EQ(p->toneLutGeneration, tone);
    EXPECT_EQ(p->levelLutGeneration, level);
    EXPECT_NE(p->toneLut[200], 200);

    // Exactly one tone-mapping flag is left set, so the rebuild has a single curve to choose. The
    // contrast table built above must keep its generation.
    p->settings.flags = (p->settings.flags & ~PipelineFlag::kToneMap2) | PipelineFlag::kToneMap1;
    PL_UpdateDownscaleLut(*p);
    EXPECT_EQ(p->lutGeneration, lut + 1);
    EXPECT_EQ(p->toneLutGeneration, tone + 1);
    EXPECT_EQ(p->levelLutGeneration, level);

    const std::vector<uint8_t> tonesBefore = p->toneLut;
    p->wbGain[0] = 256;
    p->wbGain[1] = p->wbGain[2] = 128;
    PL_UpdateWbLut(*p);
    EXPECT_TRUE(p->wbLutActive);
    EXPECT_EQ(p->lutGeneration, lut + 1);
    EXPECT_EQ(p->toneLutGeneration, tone + 1);
    // White balance has tables of its own; unequal gains must not leak into the tone table.
    EXPECT_EQ(p->toneLut, tonesBefore);
    EXPECT_TRUE(deviceGains.empty());
}

TEST_F(ToneTablesTest, EqualGainProductsLeaveWhiteBalanceInactive) {
    auto p = Make8(colour);
    p->wbLut[0][10] = 99;  // marks that the tables stay untouched
    p->wbGain[0] = p->wbGain[1] = p->wbGain[2] = 128;
    PL_UpdateWbLut(*p);
    EXPECT_FALSE(p->wbLutActive);
    EXPECT_EQ(p->wbLut[0][10], 99);
}

TEST_F(ToneTablesTest, RedGainDoublesTheRedTableAndReachesTheDevice) {
    for (const ModelInfo* model : {&colour, &isp}) {
        // Both models share this recorder, so gains left from an earlier round would spoil the
        // check for an empty one.
        deviceGains.clear();
        auto p = Make8(*model);
        p->wbGain[0] = 256;
        p->wbGain[1] = p->wbGain[2] = 128;
        PL_UpdateWbLut(*p);
        EXPECT_TRUE(p->wbLutActive);
        // Gain 256 against 128 doubles red: 100 becomes 200, and 200 would become 400 but is
        // clamped to 255. Green and blue pass unchanged.
        EXPECT_EQ(p->wbLut[0][100], 200);
        EXPECT_EQ(p->wbLut[0][200], 255);
        EXPECT_EQ(p->wbLut[1][200], 200);
        EXPECT_EQ(p->wbLut[2][77], 77);
        if (model == &isp) {
            // The device receives the gains on twice the scale, so 128 becomes 256 and 256 becomes
            // 512. The software tables are filled for this model as well.
            EXPECT_EQ(deviceGains, (std::vector<int32_t>{512, 256, 256}));
        } else {
            EXPECT_TRUE(deviceGains.empty());
        }
    }
}

TEST_F(ToneTablesTest, DeviceGetsTheToneTableUnlessCpuLutIsSet) {
    auto device = Make8(isp);
    const int32_t before = device->lutGeneration;
    device->settings.gamma = 150;
    PL_UpdateLut(*device);
    EXPECT_EQ(toneSent, 1);
    // The table went to the device, so the software generation stands still. The count of 1 also
    // shows that building the pipeline sent nothing.
    EXPECT_EQ(device->lutGeneration, before);

    auto software = Make8(isp, true);
    software->settings.gamma = 150;
    PL_UpdateLut(*software);
    EXPECT_EQ(toneSent, 1);
    // With cpuLut set the hook count stays at 1 and the software table is rebuilt instead.
    // Comparing with the other pipeline's start value works because both are built alike and begin
    // at the same generation.
    EXPECT_EQ(software->lutGeneration, before + 1);
}

TEST_F(ToneTablesTest, CurveTableFollowsTheToneMappingFlags) {
    auto p = Make8(colour);
    p->settings.flags &= ~(PipelineFlag::kToneMap1 | PipelineFlag::kToneMap2);
    EXPECT_EQ(PL_GetCurveTable(*p, 8), nullptr);
    p->settings.flags |= PipelineFlag::kToneMap1;
    const auto* fixed = static_cast<const uint8_t*>(PL_GetCurveTable(*p, 8));
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(fixed[128], 194);
    const uint8_t curve[256] = {};
    p->curve8 = curve;
    // A curve supplied by the user wins over the fixed one, even with kToneMap1 still set. The
    // same pointer comes back, so the array must stay alive while it is in use.
    EXPECT_EQ(PL_GetCurveTable(*p, 8), curve);
}

TEST_F(ToneTablesTest, TwelveBitPipelineResamplesTheFixedCurve) {
    auto p = PL_New<uint16_t>(TestParams(colour, 16, 8, 2));
    ASSERT_EQ(p->bitDepth, 12);
    p->settings.flags |= PipelineFlag::kToneMap1;
    PL_UpdateDownscaleLut(*p);
    ASSERT_EQ(p->toneMapLut.size(), 4096u);
    // Entry 1024 of 4096 stands for 1024 x 16 = 16384 on the 16-bit scale, where the fixed curve
    // holds 29483; dropping four bits gives 1842.
    EXPECT_EQ(p->toneMapLut[1024], 29483 >> 4);
    EXPECT_EQ(PL_GetCurveTable(*p, 12), p->toneMapLut.data());
    EXPECT_EQ(PL_GetCurveTable(*p, 16), FixedToneCurve16());
}

TEST_F(ToneTablesTest, NeutralHueAndSaturationGiveTheColourMatrixAndReachTheDevice) {
    std::vector<double> sent;
    PipelineParams params = TestParams(isp, 4, 4);
    params.hooks.ispMatrix = [&](const double* m) {
        sent.assign(m, m + 9);
        return S_OK;
    };
    auto p = PL_New<uint8_t>(params);
    // Coefficients are fixed-point with 16384 as 1.0, and i % 4 == 0 picks the diagonal of the 3 x
    // 3 matrix.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(p->matrixCoef[i], i % 4 == 0 ? 16384 : 0) << i;
    // Each coefficient has its own table of ready products: block 4 is the middle coefficient,
    // entry 200 its product with sample 200.
    EXPECT_EQ(p->matrixTables[4 * zv::MatrixTableStride<uint8_t> + 200], 200 * 16384);
    // Building the pipeline fills the tables but sends no matrix; the explicit update below does.
    EXPECT_TRUE(sent.empty());
    PL_UpdateHueSatMatrix(*p);
    EXPECT_EQ(sent, (std::vector<double>{1, 0, 0, 0, 1, 0, 0, 0, 1}));
}

TEST_F(ToneTablesTest, PseudoColourGradientNeedsBothColoursAndAColourPicture) {
    auto p = Make8(colour);
    p->settings.pseudoEnable = -1;
    // Red sits in the low byte and blue in the third. The top byte matters too: the same blue with
    // 0x00 there switches the gradient off further down.
    p->settings.pseudoStart = 0x800000FFu;  // red
    p->settings.pseudoEnd = 0x80FF0000u;    // blue
    PL_UpdatePseudoColor(*p);
    ASSERT_TRUE(p->pseudoActive);
    ASSERT_EQ(p->pseudoLut.size(), 768u);
    // Three planes of 256 entries, red, green, blue. Red fades from 255 to 0, so entry 128 holds
    // 255 - 128 = 127, while blue peaks at index 512 + 255.
    EXPECT_EQ(p->pseudoLut[0], 255);
    EXPECT_EQ(p->pseudoLut[512 + 255], 255);
    EXPECT_EQ(p->pseudoLut[128], 127);

    p->settings.pseudoEnd = 0x00FF0000u;
    PL_UpdatePseudoColor(*p);
    EXPECT_FALSE(p->pseudoActive);

    auto grey = PL_New<uint8_t>(TestParams(colour, 4, 4, 0, kGray8));
    grey->settings.pseudoEnable = 5;
    PL_UpdatePseudoColor(*grey);
    EXPECT_FALSE(grey->pseudoActive);
}
