// Sensor modes of the parameter layer on a simulated camera: kept under their settings-store keys when
// set, restored at the next open and sent to the device when it starts.
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "SimulatedCamera.h"

namespace {

constexpr uint64_t kCapsCds = 0x100000;
constexpr uint64_t kCapsBlackLevelAuto = uint64_t{1} << 32;
// Where the test camera's sensor takes the modes; the simulated device keeps every register written.
constexpr uint16_t kRegCds = 0x3A00;
constexpr uint16_t kRegLane = 0x3B00;
constexpr uint16_t kRegBlackLevelAuto = 0x3C00;
constexpr uint32_t kLaneValues[] = {2, 4};

// No shipped camera has CDS, lanes or an automatic black level: a ZG410 whose sensor has them.
class ModesZg410 : public Zg410 {
  public:
    using Zg410::Zg410;
    uint64_t GetCaps() override { return Zg410::GetCaps() | kCapsCds | kCapsBlackLevelAuto; }
    CamList* GetLaneList(CamList* list) override {
        list->count = std::size(kLaneValues);
        std::copy(std::begin(kLaneValues), std::end(kLaneValues), list->values);
        return list;
    }
    HRESULT bSetCds(uint8_t value) override { return WriteRegister(kRegCds, value); }
    HRESULT bSetLane(uint8_t lane) override { return WriteRegister(kRegLane, lane); }
    HRESULT bSetBlackLevelAuto(uint8_t on) override { return WriteRegister(kRegBlackLevelAuto, on); }
};

class SensorModes : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::remove(ini_);
        backend_ = sim::SimBackend::install();
        sim_ = sim::PlugSimCamera(*backend_, 0x14C8);
        model_ = &ModelTable::Instance().Find(kVendorFamily, 0x14C8)->info;
        store_ = std::make_unique<CfgStore>(model_, (u"ini=" + ini_.u16string()).c_str());
        ASSERT_NE(store_->tree, nullptr);
    }
    void TearDown() override { backend_->removeAll(); }

    // A camera object as an open makes it: the device checked, then the stored settings read.
    std::unique_ptr<ModesZg410> Open() {
        auto camera = std::make_unique<ModesZg410>(model_, store_.get(),
                                                   MakeUsbDevicePath(sim_.device->info()).c_str());
        camera->hrOpen = camera->CheckDevice();
        EXPECT_EQ(camera->hrOpen, S_OK);
        camera->PlbFirstOpen1();
        camera->PlbFirstOpen2();
        return camera;
    }

    std::filesystem::path ini_ = std::filesystem::path(testing::TempDir()) / "sensor_modes.ini";
    std::shared_ptr<sim::SimBackend> backend_;
    sim::SimCamera sim_;
    const ModelInfo* model_ = nullptr;
    std::unique_ptr<CfgStore> store_;
};

TEST_F(SensorModes, SetWhileStoppedAreRestoredAtTheNextOpenAndSentAtStart) {
    {
        auto camera = Open();
        EXPECT_EQ(camera->SetCDS(3), S_FALSE) << "stopped: kept for the start";
        EXPECT_EQ(camera->SetLane(1), S_OK);
        EXPECT_EQ(camera->SetBlacklevelAuto(1), S_OK);
        EXPECT_EQ(camera->SetLane(2), E_INVALIDARG) << "only two lanes";
        EXPECT_EQ(camera->lane, 1);
    }
    for (const uint16_t reg : {kRegCds, kRegLane, kRegBlackLevelAuto})
        sim_.device->setReg(reg, 0);

    auto camera = Open();
    EXPECT_EQ(camera->cds, 3);
    EXPECT_EQ(camera->lane, 1);
    EXPECT_EQ(camera->blackLevelAuto, 1);
    uint32_t query = 0xFE000001;
    ASSERT_EQ(camera->GetLane(&query), S_OK);
    EXPECT_EQ(query, 4u) << "the second listed lane";
    ASSERT_EQ(camera->StartDevice(0), S_OK);
    camera->started = 1;
    camera->InitPipeLineStep2();
    EXPECT_EQ(sim_.device->reg(kRegCds), 3);
    EXPECT_EQ(sim_.device->reg(kRegLane), 4) << "the listed value of lane 1";
    EXPECT_EQ(sim_.device->reg(kRegBlackLevelAuto), 1);
    EXPECT_EQ(camera->SetCDS(5), S_OK) << "started: sent at once";
    EXPECT_EQ(sim_.device->reg(kRegCds), 5);
}

TEST_F(SensorModes, StoredValuesOutsideTheModelAreClampedAtOpen) {
    store_->PutUChar("CDS", 200);
    store_->PutUChar("Lane", 9);
    auto camera = Open();
    EXPECT_EQ(camera->cds, model_->cdsMax);
    EXPECT_EQ(camera->lane, 1) << "the highest lane index";
}

}  // namespace
