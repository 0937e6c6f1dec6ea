// PipelineCfgTest.cpp - the pipeline's settings read from the camera's settings store at construction.
#include "driver/pipeline/PipelineCfg.h"

#include <gtest/gtest.h>

#include <boost/property_tree/ptree.hpp>
#include <memory>

#include "driver/core/CfgStore.h"
#include "tests/driver/pipeline/PipelineFixture.h"

namespace {

// A camera opened with the "hflip" or "vflip" argument starts flipped so until a flip is stored; a stored
// flip wins over them.
TEST(PipelineCfg, TheStoresFlipsAreTheFlipUntilOneIsStored) {
    const ModelInfo model = TestModel();
    struct Case {
        const char16_t* args;
        const char* stored;  // MirrorDirection in the store, or null
        uint8_t expected;
    };
    const Case cases[] = {
        {u"ini", nullptr, 0},         {u"ini;hflip=1", nullptr, 1},
        {u"ini;vflip=0", nullptr, 2}, {u"ini;hflip=1;vflip=1", nullptr, 3},
        {u"ini;hflip=1", "2", 2},     {u"ini;vflip=1", "0", 0},
    };
    for (const Case& c : cases) {
        CfgStore store(&model, c.args);
        if (c.stored) {
            store.tree = std::make_unique<boost::property_tree::ptree>();
            store.tree->put("MirrorDirection", c.stored);
        }
        PipelineParams params = TestParams(model, 64, 48);
        params.store = &store;
        auto p = PL_New<uint8_t>(params);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->settings.mirror, c.expected) << static_cast<int>(c.expected);
    }
}

}  // namespace
