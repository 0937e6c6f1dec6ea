// The program flash of a simulated camera: its geometry and busy query, page writes and sector erases
// through the device's registers, and the checks that refuse an access before anything is sent.
#include <numeric>
#include <vector>

#include <gtest/gtest.h>

#include "SimulatedCamera.h"

namespace {

constexpr uint32_t kPage = 1024;
constexpr uint32_t kSector = 65536;
constexpr uint32_t kWriteAt = 0x1000;
constexpr uint32_t kWriteBytes = 4096;
constexpr uint8_t kCameraFlash = 0;
constexpr uint16_t kRegFlashBusy = 0x2E00;
constexpr HRESULT kFlashBusy = static_cast<HRESULT>(0x8000000A);

enum : uint32_t { kSize = 0, kSector_ = 1, kPageSize = 2, kBusy = 3, kRead = 4, kWrite = 5, kErase = 6 };

class Flash : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(cam.camera().CheckDevice(), S_OK); }
    SimulatedCamera<Zg410> cam{0x14C8};
};

TEST_F(Flash, GeometryAndBusyQuery) {
    Zg410& c = cam.camera();
    EXPECT_EQ(c.bRwcFlash(kSize, 0, 0, nullptr), 0) << "no device class has a flash of its own size";
    EXPECT_EQ(c.bRwcFlash(kSector_, 0, 0, nullptr), static_cast<HRESULT>(kSector));
    EXPECT_EQ(c.bRwcFlash(kPageSize, 0, 0, nullptr), static_cast<HRESULT>(kPage));
    EXPECT_EQ(c.bRwcFlash(84, 0, 0, nullptr), 3000);
    EXPECT_EQ(c.bRwcFlash(7, 0, 0, nullptr), E_INVALIDARG);
    EXPECT_EQ(c.bRwcFlash(kBusy, 0, 0, nullptr), S_OK);
    cam.device().setReg(kRegFlashBusy, 1);
    EXPECT_EQ(c.bRwcFlash(kBusy, 0, 0, nullptr), kFlashBusy);
}

TEST_F(Flash, PagesWrittenThroughTheRegistersReadBackAndAnEraseLeavesOnes) {
    Zg410& c = cam.camera();
    std::vector<uint8_t> data(kWriteBytes);
    std::iota(data.begin(), data.end(), uint8_t{7});
    for (uint32_t done = 0; done < kWriteBytes; done += kPage)
        ASSERT_EQ(c.FlashWritePage(kWriteAt + done, data.data() + done, kPage), S_OK);
    std::vector<uint8_t> flash = cam.device().flash(kCameraFlash);
    EXPECT_TRUE(std::equal(data.begin(), data.end(), flash.begin() + kWriteAt));
    EXPECT_EQ(flash[kWriteAt - 1], 0xFF);
    EXPECT_EQ(flash[kWriteAt + kWriteBytes], 0xFF);

    ASSERT_EQ(c.FlashErase(0, kSector), S_OK);
    flash = cam.device().flash(kCameraFlash);
    EXPECT_TRUE(std::all_of(flash.begin(), flash.begin() + kSector, [](uint8_t b) { return b == 0xFF; }));
}

// Each access that does not fit is refused before a single request reaches the device.
TEST_F(Flash, AccessesOutsideTheFlashOrOffItsPagesSendNothing) {
    Zg410& c = cam.camera();
    std::vector<uint8_t> page(kPage, 0x5A);
    const struct {
        uint32_t action, address, length;
        uint8_t* buffer;
    } refused[] = {
        {kWrite, kWriteAt, kPage, page.data()},        // past the size (0)
        {kRead, kWriteAt, kPage, page.data()},         // past the size
        {kErase, 0, kSector, nullptr},                 // past the size
        {kRead, kWriteAt, kPage, nullptr},             // no buffer
        {kRead, kWriteAt, kPage - 24, page.data()},    // not a whole page
        {kWrite, kWriteAt + 1, kPage, page.data()},    // not on a page
        {kWrite, kWriteAt, 2 * kPage, page.data()},    // more than a page
        {kErase, kPage, kSector, nullptr},             // not on a sector
        {(1u << 24) | kWrite, 0, kPage, page.data()},  // another flash, no bigger
    };
    cam.device().clearJournal();
    for (const auto& r : refused)
        EXPECT_EQ(c.bRwcFlash(r.action, r.address, r.length, r.buffer), E_INVALIDARG)
            << r.action << " " << r.address << " " << r.length;
    EXPECT_TRUE(cam.device().requests().empty());
}

TEST_F(Flash, DefectAreaWritesFromItsStartAndReadsBack) {
    Zg410& c = cam.camera();
    const std::vector<uint8_t> area = {9, 8, 7, 6, 5, 4, 3, 2, 1};
    ASSERT_EQ(c.bWriteDefect(static_cast<uint32_t>(area.size()), area.data()),
              static_cast<int32_t>(area.size()));
    std::vector<uint8_t> back(area.size());
    ASSERT_EQ(c.CUsb::bReadDefect(static_cast<uint32_t>(back.size()), back.data()),
              static_cast<int32_t>(back.size()));
    EXPECT_EQ(back, area);
}

}  // namespace
