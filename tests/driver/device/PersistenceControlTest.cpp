// PersistenceControlTest.cpp - the persistence part's preset list alone, kept in a real settings store behind
// a small host instead of a camera.
#include "driver/device/persistence/PersistenceControl.h"

#include <gtest/gtest.h>

#include <boost/property_tree/ptree.hpp>
#include <memory>
#include <string>

#include "driver/core/CfgStore.h"
#include "tests/driver/pipeline/PipelineFixture.h"

namespace {

// The persistence part's host: the current settings are a record marked with a counter, and the list is
// kept in a store with a tree.
class PersistenceHostFake : public PersistenceHost {
  public:
    PersistenceHostFake() : model_(TestModel()), store_(&model_, u"ini") {
        store_.tree = std::make_unique<boost::property_tree::ptree>();
        list_.cfg = &store_;
    }

    bool CaptureCurrent(PresetRecord& record) override {
        record = PresetRecord{};
        record.speed = current;
        return pipeline;
    }
    Preset& Presets() override { return list_; }

    bool pipeline = true;
    uint8_t current = 1;
    Preset list_;

  private:
    ModelInfo model_;
    CfgStore store_;
};

// A new record needs a pipeline and a name that fits and is not in use; updating keeps the record's name;
// every change is written back to the store.
TEST(PersistencePresets, AddUpdateAndReplaceKeepTheList) {
    PersistenceHostFake host;
    PersistenceControl persistence(host);
    host.pipeline = false;
    EXPECT_EQ(persistence.Add(u"day"), PersistenceControl::kFailed);
    host.pipeline = true;
    EXPECT_EQ(persistence.Add(u""), PersistenceControl::kBadName);
    EXPECT_EQ(persistence.Add(std::u16string(PersistenceControl::kNameUnits, u'x')),
              PersistenceControl::kBadName);
    ASSERT_EQ(persistence.Add(u"day"), 0);
    EXPECT_EQ(persistence.Add(u"day"), PersistenceControl::kDuplicate);
    EXPECT_EQ(host.list_.currentName, u"day");
    ASSERT_EQ(host.list_.presets.size(), 1u);
    const std::string stored = host.list_.cfg->tree->get<std::string>(host.list_.BlobKey());

    host.current = 7;
    ASSERT_EQ(persistence.Update(0), 0);
    EXPECT_EQ(host.list_.presets[0].speed, 7);
    EXPECT_EQ(host.list_.presets[0].name[0], u'd');
    EXPECT_NE(host.list_.cfg->tree->get<std::string>(host.list_.BlobKey()), stored);
    EXPECT_EQ(persistence.Update(1), PersistenceControl::kFailed);

    ASSERT_EQ(persistence.Replace(nullptr, 0), 0);
    EXPECT_TRUE(host.list_.presets.empty());
}

}  // namespace
