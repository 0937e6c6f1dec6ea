// GeometryControlTest.cpp - the geometry part's flips alone, on a real pipeline behind a small host.
#include "driver/device/geometry/GeometryControl.h"

#include <gtest/gtest.h>

#include <memory>

#include "driver/core/CfgStore.h"
#include "tests/driver/pipeline/PipelineFixture.h"

namespace {

// The geometry part's host: a ZC410's 8-bit pipeline, or none.
class GeometryHostFake : public PartHost {
  public:
    GeometryHostFake() : model_(TestModel()), store_(&model_, u"ini") {}

    void Build() { pipe8_ = PL_New<uint8_t>(TestParams(model_, 64, 48)); }
    Pipeline8* Pipe8() override { return pipe8_.get(); }
    Pipeline16* Pipe16() override { return nullptr; }
    CfgStore& Store() override { return store_; }
    const ModelInfo& Model() override { return model_; }

  private:
    ModelInfo model_;
    CfgStore store_;
    std::unique_ptr<Pipeline8> pipe8_;
};

// Each flip is one bit of the pipeline's flip byte (horizontal bit 0, vertical bit 1), set and cleared
// alone; setting it as it is gives S_FALSE.
TEST(GeometryFlip, EachFlipIsItsOwnBit) {
    GeometryHostFake host;
    GeometryControl geometry(host);
    int32_t on = -1;
    EXPECT_EQ(geometry.SetFlip(GeometryControl::kHorizontal, true), E_UNEXPECTED);
    EXPECT_EQ(geometry.GetFlip(GeometryControl::kHorizontal, &on), E_UNEXPECTED);
    host.Build();
    EXPECT_EQ(geometry.GetFlip(GeometryControl::kHorizontal, nullptr), E_POINTER);

    EXPECT_EQ(geometry.SetFlip(GeometryControl::kHorizontal, true), S_OK);
    EXPECT_EQ(geometry.SetFlip(GeometryControl::kHorizontal, true), S_FALSE);
    EXPECT_EQ(host.Pipe8()->settings.mirror, 1);
    ASSERT_EQ(geometry.GetFlip(GeometryControl::kHorizontal, &on), S_OK);
    EXPECT_EQ(on, 1);
    ASSERT_EQ(geometry.GetFlip(GeometryControl::kVertical, &on), S_OK);
    EXPECT_EQ(on, 0);

    EXPECT_EQ(geometry.SetFlip(GeometryControl::kVertical, true), S_OK);
    EXPECT_EQ(host.Pipe8()->settings.mirror, 3);
    EXPECT_EQ(geometry.SetFlip(GeometryControl::kHorizontal, false), S_OK);
    EXPECT_EQ(geometry.SetFlip(GeometryControl::kHorizontal, false), S_FALSE);
    EXPECT_EQ(host.Pipe8()->settings.mirror, 2);
}

}  // namespace
