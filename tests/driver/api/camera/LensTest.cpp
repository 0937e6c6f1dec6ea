// The lens controller on a simulated camera with a lens: aperture table from the lens's range, the
// autofocus search ending at the simulated sharp position, and the operations' refusals.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "SimulatedHandle.h"
#include "driver/core/HResult.h"
#include "driver/core/ModelInfo.h"
#include "driver/core/ModelTable.h"
#include "driver/device/AfCtl.h"

namespace {

constexpr uint16_t kLensCameraPid = 0x7F25;
// Serves twice: the lens row is copied from this model, and the refusal test opens it as it
// stands, so the two cameras differ in the lens flag, the name and the product id.
constexpr uint16_t kPlainCameraPid = 0x14C8;

// No shipped row carries a lens mount: a ZG410 row of the tests' own does.
uint16_t RegisterLensCameraRow() {
    // The table is shared by the whole process and several tests call this, so the row is added on
    // the first call and later calls just return the id.
    if (!ModelTable::Instance().Find(kVendorFamily, kLensCameraPid)) {
        RegisterCameraClasses();
        const ModelEntry* plain = ModelTable::Instance().Find(kVendorFamily, kPlainCameraPid);
        // A copy, so the edits below leave the plain model's own row without a lens.
        ModelInfo row = plain->info;
        row.name = u"ZG410 lens (test)";
        row.flag |= ModelFlag::kLens;
        row.pid[0] = kLensCameraPid;
        row.pid[1] = 0;
        EXPECT_TRUE(ModelTable::Instance().Register(row, plain->factory));
    }
    return kLensCameraPid;
}

void IgnoreLensEvent(uint32_t, const void*, uint32_t, void*) {}
void IgnoreLensFrame(const void*, const void*, int32_t, void*) {}

// Push mode keeps frames, and with them the lens's focus statistics, flowing.
int32_t StartPush(ICam* h) {
    return h->Start(IgnoreLensFrame, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                    IgnoreLensEvent, nullptr, nullptr, 0);
}

// Polls `done` every 5 ms for at most `seconds`.
bool WaitFor(const std::function<bool()>& done, int seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < until) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // One last look after the deadline, so a condition that came true during the final sleep still
    // counts.
    return done();
}

int32_t OptionOf(ICam* h, uint32_t option) {
    // No test expects -100, so a failed read cannot pass for a real mode or state.
    int32_t value = -100;
    EXPECT_EQ(h->get_Option(option, &value), S_OK);
    return value;
}

// get_AFState fills this through a bare address, so field order and widths matter: mode at byte 0,
// result at byte 4, the ready flag at byte 8.
struct AfStateRecord {
    int32_t mode;
    int32_t result;
    uint8_t apertureReady;
};

TEST(LensController, ApertureTableAndAutofocusToTheSharpPosition) {
    SimulatedHandle camera(RegisterLensCameraRow());
    ICam* h = camera.handle();
    ASSERT_NE(h, nullptr);
    // Before Start even a valid mode is refused; the same call succeeds once frames flow.
    EXPECT_EQ(h->put_AFMode(0, 0, 0, 0), E_UNEXPECTED);
    ASSERT_EQ(h->put_eSize(1), S_OK);
    // Small frames come fast, and the search waits for a fresh one after every move.
    ASSERT_GE(h->put_Roi(0, 0, 256, 128), 0);
    ASSERT_EQ(StartPush(h), S_OK);
    // 5 is refused as a request although the option reads 5 once the camera has stopped.
    EXPECT_EQ(h->put_AFMode(5, 0, 0, 0), E_INVALIDARG);

    // Mode 0 wakes and calibrates the lens, then the controller holds it in manual mode.
    ASSERT_EQ(h->put_AFMode(0, 0, 0, 0), S_OK);
    // Refilled on every poll, so the checks after the wait see the reading that ended it.
    LensInfo lens{};
    ASSERT_TRUE(WaitFor(
        [&] {
            h->get_LensInfo(&lens);
            return OptionOf(h, ZENVOYCAM_OPTION_AFMODE) == 1 && lens.apertureCount > 0;
        },
        5));
    EXPECT_EQ(lens.apertureMin, 29);
    EXPECT_EQ(lens.apertureMax, 72);
    ASSERT_EQ(lens.apertureCount, 17);
    EXPECT_STREQ(lens.apertureLabels[0], "2.5");
    EXPECT_STREQ(lens.apertureLabels[16], "16");
    EXPECT_EQ(lens.motorMin, 0);
    EXPECT_EQ(lens.motorMax, sim::SimDevice::kLensTravel);

    // The search runs on after this call returns: the state reads mode 2 at first and falls back
    // to 1 when the search ends.
    ASSERT_EQ(h->put_AFMode(2, 0, 0, 0), S_OK);
    AfStateRecord state{};
    ASSERT_EQ(h->get_AFState(&state), S_OK);
    EXPECT_EQ(state.mode, 2);
    ASSERT_TRUE(WaitFor(
        [&] {
            // One reading of the state words: the option read apart may already show the end.
            return h->get_AFState(&state) == S_OK && state.mode == 1 && state.result != 8 &&
                   state.result != 0;
        },
        10))
        << "result " << state.result << " mode " << OptionOf(h, ZENVOYCAM_OPTION_AFMODE) << " motor "
        << camera.device().lensMotorPosition() << " frames " << camera.device().framesStarted();
    EXPECT_EQ(state.result, 1);
    EXPECT_EQ(state.mode, 1);
    EXPECT_EQ(state.apertureReady, 1);
    EXPECT_EQ(OptionOf(h, ZENVOYCAM_OPTION_AFSTATE), 1);
    EXPECT_NEAR(camera.device().lensMotorPosition(), sim::SimDevice::kLensSharpAt, 10);

    // Stopping the camera idles the controller.
    h->Stop(0);
    EXPECT_EQ(OptionOf(h, ZENVOYCAM_OPTION_AFMODE), 5);
}

// The wait for state 8 makes sure a search is under way when Close is called; without it a quick
// close would prove nothing.
TEST(LensController, CloseEndsAContinuousSearchWithoutWaiting) {
    SimulatedHandle camera(RegisterLensCameraRow());
    ICam* h = camera.handle();
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(h->put_eSize(1), S_OK);
    ASSERT_GE(h->put_Roi(0, 0, 256, 128), 0);
    ASSERT_EQ(StartPush(h), S_OK);
    ASSERT_EQ(h->put_AFMode(0, 0, 0, 0), S_OK);
    ASSERT_TRUE(WaitFor([&] { return OptionOf(h, ZENVOYCAM_OPTION_AFMODE) == 1; }, 5));
    ASSERT_EQ(h->put_Option(ZENVOYCAM_OPTION_AFMODE, 3), S_OK);
    ASSERT_TRUE(WaitFor([&] { return OptionOf(h, ZENVOYCAM_OPTION_AFSTATE) == 8; }, 5));
    const auto before = std::chrono::steady_clock::now();
    camera.Close();
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(2));
}

// The camera is never started, yet the answer is E_NOTIMPL and not the E_UNEXPECTED a lens camera
// gives then, so the missing lens is what decides.
TEST(LensController, CamerasWithoutALensRefuseTheLensOperations) {
    SimulatedHandle camera(kPlainCameraPid);
    ICam* h = camera.handle();
    ASSERT_NE(h, nullptr);
    LensInfo lens{};
    int32_t value = 0;
    EXPECT_EQ(h->get_LensInfo(&lens), E_NOTIMPL);
    EXPECT_EQ(h->put_AFMode(2, 0, 0, 0), E_NOTIMPL);
    EXPECT_EQ(h->get_Option(ZENVOYCAM_OPTION_AFMODE, &value), E_NOTIMPL);
    EXPECT_EQ(h->put_Option(ZENVOYCAM_OPTION_AFMODE, 2), E_NOTIMPL);
    EXPECT_EQ(h->put_Option(ZENVOYCAM_OPTION_LENSSTATE, 1), E_NOTIMPL);
}

TEST(LensController, LensStateIsSavedAndRestoredForTheSameLensOnly) {
    SimulatedHandle camera(RegisterLensCameraRow());
    ICam* h = camera.handle();
    ASSERT_NE(h, nullptr);
    const LensInfo lens = camera.camera().autofocus->Info();
    // Writing 1 saves the lens state to the start of the EEPROM, and writing 0 restores it from
    // there.
    ASSERT_EQ(h->put_Option(ZENVOYCAM_OPTION_LENSSTATE, 1), S_OK);
    uint8_t record[6] = {};
    ASSERT_GE(h->read_EEPROM(0, record, 6), 0);
    EXPECT_EQ(record[0], 1);
    EXPECT_EQ(record[1], lens.apertureIndex);
    EXPECT_EQ(record[2] | record[3] << 8, lens.lensId);
    // Both sides are narrowed to 16 signed bits, so a negative target compares equal: bytes FE FF
    // join to 65534, which narrows to -2.
    EXPECT_EQ(static_cast<int16_t>(record[4] | record[5] << 8), static_cast<int16_t>(lens.focusTarget));

    // The focus is stored low byte first: 0x2C + 0x01 * 256 = 44 + 256 = 300.
    const uint8_t saved[6] = {1, 3, record[2], record[3], 0x2C, 0x01};  // aperture 3, focus 300
    ASSERT_GE(h->write_EEPROM(0, saved, 6), 0);
    EXPECT_EQ(h->put_Option(ZENVOYCAM_OPTION_LENSSTATE, 0), S_OK);
    EXPECT_EQ(camera.camera().autofocus->apertureIndexRequest.load(), 3);
    EXPECT_EQ(camera.camera().autofocus->focusTargetRequest.load(), 300);

    // Only the lens id's low byte has to differ; at 255 the cast wraps it to 0, which is still
    // another id. Aperture 5 differs from the 3 restored above, so a record wrongly applied would
    // show.
    const uint8_t otherLens[6] = {1, 5, static_cast<uint8_t>(record[2] + 1), record[3], 0, 0};
    ASSERT_GE(h->write_EEPROM(0, otherLens, 6), 0);
    EXPECT_EQ(h->put_Option(ZENVOYCAM_OPTION_LENSSTATE, 0), static_cast<HRESULT>(0x80070017));
    EXPECT_EQ(camera.camera().autofocus->apertureIndexRequest.load(), 3);
    int32_t value = 0;
    // The null pointer is reported ahead of the option itself, which cannot be read even with a
    // valid pointer.
    EXPECT_EQ(h->get_Option(ZENVOYCAM_OPTION_LENSSTATE, nullptr), E_POINTER);
    EXPECT_EQ(h->get_Option(ZENVOYCAM_OPTION_LENSSTATE, &value), E_INVALIDARG);
}

}  // namespace
