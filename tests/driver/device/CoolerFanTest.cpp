// The parameter layer's cooler, fan and light source on the simulated ZC620: the model's limits, and the
// coupling of fan and cooler that the settings store's tecfan switch asks for.
#include <memory>

#include <gtest/gtest.h>

#include "SimulatedCamera.h"

namespace {

constexpr uint16_t kZc620Pid = 0x1625;
constexpr uint16_t kRegCooler = 0x4200;

class CoolerFan : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        backend_ = sim::SimBackend::install();
        sim_ = sim::PlugSimCamera(*backend_, kZc620Pid);
        model_ = &ModelTable::Instance().Find(kVendorFamily, kZc620Pid)->info;
        store_ = std::make_unique<CfgStore>(model_, GetParam() ? u"tecfan=1" : u"tecfan=0");
        camera_ =
            std::make_unique<Zc620>(model_, store_.get(), MakeUsbDevicePath(sim_.device->info()).c_str());
        // Until its open result is known the device counts as closed: the setters keep the value only.
        EXPECT_EQ(camera_->SetFan(0), S_FALSE);
        camera_->hrOpen = camera_->CheckDevice();
        ASSERT_EQ(camera_->hrOpen, S_OK);
    }
    void TearDown() override {
        camera_.reset();
        backend_->removeAll();
    }

    std::shared_ptr<sim::SimBackend> backend_;
    sim::SimCamera sim_;
    const ModelInfo* model_ = nullptr;
    std::unique_ptr<CfgStore> store_;
    std::unique_ptr<Zc620> camera_;
};

TEST_P(CoolerFan, CoolerStartsAStoppedFanAndAStoppingFanStopsTheCoolerOnlyWhenCoupled) {
    const bool coupled = GetParam();
    Zc620& c = *camera_;
    ASSERT_EQ(c.SetFan(0), S_OK);
    ASSERT_EQ(c.SetTec(1), S_OK);
    EXPECT_EQ(c.tec, 1u);
    EXPECT_EQ(sim_.device->reg(kRegCooler), 1);
    EXPECT_EQ(c.fan, coupled ? model_->fanMaxSpeed : 0u);

    ASSERT_EQ(c.SetFan(static_cast<uint16_t>(model_->fanMaxSpeed)), S_OK);
    ASSERT_EQ(c.SetTec(1), S_OK);
    ASSERT_EQ(c.SetFan(0), S_OK);
    EXPECT_EQ(c.tec, coupled ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(TecFan, CoolerFan, ::testing::Bool());

TEST(CoolerLimits, ValuesOutsideTheModelAreRefusedAndChangeNothing) {
    SimulatedCamera<Zc620> cam(kZc620Pid);
    Zc620& c = cam.camera();
    c.hrOpen = c.CheckDevice();
    ASSERT_EQ(c.hrOpen, S_OK);
    const ModelInfo& m = *c.PlBase::model;
    EXPECT_EQ(c.SetFan(static_cast<uint16_t>(m.fanMaxSpeed + 1)), E_INVALIDARG);
    ASSERT_EQ(c.SetHeat(m.heatMax), S_OK);
    EXPECT_EQ(c.SetHeat(m.heatMax + 1), E_INVALIDARG);
    EXPECT_EQ(c.heat, m.heatMax);
    ASSERT_EQ(c.SetTECTarget(m.tecTargetMin), S_OK);
    EXPECT_EQ(c.SetTECTarget(m.tecTargetMax + 1), E_INVALIDARG);
    EXPECT_EQ(c.tecTarget, m.tecTargetMin);
    EXPECT_EQ(c.SetLightSource(1), E_NOTIMPL) << "the ZC620 drives no light source";
}

}  // namespace
