// CalibrationControlTest.cpp - tests of the calibration part alone, over a host that stands in for the
// pipeline and a real settings store.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "driver/core/CfgStore.h"
#include "driver/core/ModelTable.h"
#include "driver/device/calibration/CalibrationControl.h"

namespace {

// The pipeline's settings record, with the calls that reach its calibrations recorded.
class CalibrationRecorder : public CalibrationHost {
  public:
    bool PipelineExists() const override { return pipeline; }
    // Runs body before returning, on a view of the test's own record and mutex, so changes made by
    // the calibration part can be read from settings straight afterwards.
    void OnSettings(const std::function<void(CalibrationSettings&)>& body) override {
        CalibrationSettings view{settings, lock};
        body(view);
    }
    HRESULT PipelineCalibrate(int kind) override { return Call("once " + std::to_string(kind)); }
    // The kind is part of the answer, so a test can tell that the right one arrived: kPattern is 2
    // and gives 12.
    int32_t PipelineCalibrationStatus(int kind) override { return 10 + kind; }
    HRESULT PipelineSetCalibrationStatus(int kind, int32_t status) override {
        return Call("status " + std::to_string(kind) + " " + std::to_string(status));
    }
    HRESULT PipelineExportCalibration(int kind, const std::filesystem::path& file) override {
        return Call("export " + std::to_string(kind) + " " + file.string());
    }
    HRESULT PipelineImportCalibration(int kind, const std::filesystem::path& file) override {
        return Call("import " + std::to_string(kind) + " " + file.string());
    }
    void PipelineVignet(bool enable) override { settings.vignetEnable = enable ? 1 : 0; }
    // Takes both vignetting values at once, so a caller that changes one must pass the current
    // value of the other.
    HRESULT PipelineVignetParams(double amount, double midPoint) override {
        settings.vignetAmount = amount;
        settings.vignetMidPoint = midPoint;
        return S_OK;
    }
    CfgStore* CalibrationStore() override { return store; }

    // Writes down each forwarded call as text and reports success. Comparing the list checks kind,
    // arguments and order in one step.
    HRESULT Call(std::string what) {
        calls.push_back(std::move(what));
        return S_OK;
    }

    // Setting this to false plays a camera whose pipeline does not exist yet.
    bool pipeline = true;
    PipelineSettings settings{};
    std::mutex lock;
    std::vector<std::string> calls;
    CfgStore* store = nullptr;
};

class CalibrationControlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const ModelInfo* model = &ModelTable::Instance().Find(kVendorFamily, 0x14C8)->info;
        store_ = std::make_unique<CfgStore>(model, u"");
        // The store starts with an empty tree, so the values read back can come only from the test
        // itself.
        store_->tree = std::make_unique<boost::property_tree::ptree>();
        host_.store = store_.get();
    }

    // Declared in order of dependence: the part works over the host, and the host points to the
    // store. Destruction runs the other way round.
    std::unique_ptr<CfgStore> store_;
    CalibrationRecorder host_;
    CalibrationControl part_{host_};
};

TEST_F(CalibrationControlTest, DefectThresholdsAreCheckedKeptAndStored) {
    // Each threshold is checked by itself; 100 is the highest value allowed and 101 is refused.
    EXPECT_EQ(part_.SetDynamicDefect(101, 0), E_INVALIDARG);
    EXPECT_EQ(part_.SetDynamicDefect(0, 101), E_INVALIDARG);
    ASSERT_EQ(part_.SetDynamicDefect(100, 7), S_OK);
    EXPECT_EQ(host_.settings.defectT1, 100);
    EXPECT_EQ(host_.settings.defectT2, 7);
    // Both thresholds are packed into one number, the first in the upper 16 bits: 100 x 65536 + 7
    // = 6553607.
    EXPECT_EQ(part_.DynamicDefect(), (100 << 16) + 7);
    EXPECT_EQ(store_->GetUChar("DefectT1", 0, 0, 255), 100);
    EXPECT_EQ(store_->GetUChar("DefectT2", 0, 0, 255), 7);

    // The same pair again changes nothing, in the record or in the store.
    store_->PutUChar("DefectT2", 9);
    EXPECT_EQ(part_.SetDynamicDefect(100, 7), S_FALSE);
    EXPECT_EQ(store_->GetUChar("DefectT2", 0, 0, 255), 9);

    ASSERT_EQ(part_.SetDefectCorrection(false), S_OK);
    EXPECT_EQ(part_.DefectCorrection(), 0);
    ASSERT_EQ(part_.SetDefectCorrection(true), S_OK);
    EXPECT_EQ(part_.DefectCorrection(), 1);

    // Without a pipeline: refused, and the readers give their defaults.
    host_.pipeline = false;
    EXPECT_EQ(part_.SetDynamicDefect(1, 1), E_UNEXPECTED);
    EXPECT_EQ(part_.DynamicDefect(), 0);
    EXPECT_EQ(part_.DefectCorrection(), 1);
}

TEST_F(CalibrationControlTest, CalibrationsVignettingAndCompletionHooksReachTheirKind) {
    ASSERT_EQ(part_.Once(CalibrationControl::kDark), S_OK);
    ASSERT_EQ(part_.SetStatus(CalibrationControl::kPattern, 3), S_OK);
    ASSERT_EQ(part_.Export(CalibrationControl::kFlat, "flat.bin"), S_OK);
    // The recorded numbers show the kinds as the host sees them: flat 0, dark 1, pattern 2.
    EXPECT_EQ(host_.calls, (std::vector<std::string>{"once 1", "status 2 3", "export 0 flat.bin"}));
    int32_t status = 0;
    ASSERT_EQ(part_.GetStatus(CalibrationControl::kPattern, &status), S_OK);
    EXPECT_EQ(status, 12);
    // The null output pointer is refused with an error of its own, although the pipeline exists.
    EXPECT_EQ(part_.GetStatus(CalibrationControl::kFlat, nullptr), E_POINTER);

    // Each vignetting value keeps the other.
    ASSERT_EQ(part_.SetVignetMidPoint(0.2), S_OK);
    ASSERT_EQ(part_.SetVignetAmount(1.5), S_OK);
    double amount = 0, midPoint = 0;
    ASSERT_EQ(part_.GetVignetAmount(&amount), S_OK);
    ASSERT_EQ(part_.GetVignetMidPoint(&midPoint), S_OK);
    EXPECT_EQ(amount, 1.5);
    EXPECT_EQ(midPoint, 0.2);

    // Two hooks are installed but one kind finishes, so the list must hold just the 2. Finishing a
    // kind without a hook must do nothing.
    std::vector<int> done;
    part_.SetDoneHook(CalibrationControl::kFlat, [&] { done.push_back(0); });
    part_.SetDoneHook(CalibrationControl::kPattern, [&] { done.push_back(2); });
    part_.Done(CalibrationControl::kPattern);
    part_.Done(CalibrationControl::kDark);  // none installed
    EXPECT_EQ(done, std::vector<int>{2});

    host_.pipeline = false;
    // Without a pipeline the requests are refused with an error and are not kept for later.
    EXPECT_EQ(part_.Once(CalibrationControl::kFlat), E_UNEXPECTED);
    EXPECT_EQ(part_.Import(CalibrationControl::kFlat, "flat.bin"), E_UNEXPECTED);
    EXPECT_EQ(part_.SetVignetAmount(1), E_UNEXPECTED);
}

}  // namespace
