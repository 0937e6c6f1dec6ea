// ProcessingControlTest.cpp - the processing part's sharpening alone: a real pipeline and settings store
// behind a small host instead of a camera.
#include "driver/device/processing/ProcessingControl.h"

#include <gtest/gtest.h>

#include <boost/property_tree/ptree.hpp>
#include <memory>

#include "driver/core/CfgStore.h"
#include "tests/driver/pipeline/PipelineFixture.h"

namespace {

// The processing part's host: a ZC410's 8-bit pipeline and a store with a tree.
class ProcessingHostFake : public PartHost {
  public:
    ProcessingHostFake() : model_(TestModel()), store_(&model_, u"ini") {
        store_.tree = std::make_unique<boost::property_tree::ptree>();
        pipe8_ = PL_New<uint8_t>(TestParams(model_, 64, 48));
    }

    Pipeline8* Pipe8() override { return pipe8_.get(); }
    Pipeline16* Pipe16() override { return nullptr; }
    CfgStore& Store() override { return store_; }
    const ModelInfo& Model() override { return model_; }

  private:
    ModelInfo model_;
    CfgStore store_;
    std::unique_ptr<Pipeline8> pipe8_;
};

// New values are checked, kept in the store and handed to the pipeline, unless the device sharpens itself;
// the next open reads them back clamped into range.
TEST(ProcessingSharpening, CheckedStoredAndHandedToThePipeline) {
    ProcessingHostFake host;
    ProcessingControl processing(host);
    processing.InitSharpening();
    EXPECT_EQ(processing.GetSharpening().strength, host.Model().defUsm);
    EXPECT_EQ(processing.SetSharpening({501, 2, 0}, false), E_INVALIDARG);
    EXPECT_EQ(processing.SetSharpening({100, 11, 0}, false), E_INVALIDARG);

    const Sharpening values{300, 4, 9};
    ASSERT_EQ(processing.SetSharpening(values, false), S_OK);
    EXPECT_EQ(processing.SetSharpening(values, false), S_FALSE);
    EXPECT_EQ(host.Pipe8()->usmStrength, 300u);
    EXPECT_EQ(host.Pipe8()->usmRadius, 4u);
    EXPECT_EQ(host.Pipe8()->usmThreshold, 9u);
    EXPECT_EQ(host.Store().tree->get<std::string>("UsmStrength"), "300");

    EXPECT_EQ(processing.SetSharpening({50, 3, 0}, true), S_FALSE);  // the device takes them at its next open
    EXPECT_EQ(host.Pipe8()->usmStrength, 300u);

    host.Store().tree->put("UsmStrength", "900");
    host.Store().tree->put("UsmRadius", "0");
    ProcessingControl reopened(host);
    reopened.LoadSharpening();
    EXPECT_EQ(reopened.GetSharpening(), (Sharpening{500, 1, 0}));
}

}  // namespace
