// CamIdTest.cpp - tests of camera ids: markers, arguments, stripping and network ids.
#include "driver/core/CamId.h"

#include <gtest/gtest.h>

namespace {

// Feeds camera ids to the parsing helpers and checks how they split off a leading marker and the
// arguments after the semicolon, and which prefixes make a network id.
TEST(CamIdTest, ParseOpenArgsSplitsMarkerIdAndArguments) {
    struct Case {
        const char16_t* camId;
        const char16_t* id;
        const char16_t* args;
    };
    for (const Case& c :
         {Case{u"@;registry", u"", u"wb=rgb;registry"}, Case{u"Name;ini=/c.ini", u"Name", u";ini=/c.ini"},
          Case{u"$cam", u"cam", u"wb=rgb;ae=false"}, Case{u"cam", u"cam", u""},
          Case{u"%cam;x", u"%cam", u";x"}, Case{u"", u"", u""}}) {
        // Both outputs start with old text, so a row expecting an empty result proves that they
        // are overwritten.
        std::u16string id = u"old";
        std::u16string args = u"old";
        ParseOpenArgs(c.camId, id, args);
        EXPECT_EQ(id, c.id);
        EXPECT_EQ(args, c.args);
    }
}

TEST(CamIdTest, StripAndNetworkIds) {
    EXPECT_EQ(StripCamId(u"$cam;x"), u"cam");
    EXPECT_EQ(StripCamId(u"cam"), u"cam");
    // Only one leading marker is removed; the second one stays as part of the id.
    EXPECT_EQ(StripCamId(u"!!cam"), u"!cam");
    EXPECT_EQ(StripCamId(nullptr), u"");
    EXPECT_TRUE(IsNetworkCamId(u"~0"));
    EXPECT_TRUE(IsNetworkCamId(u"ip:10.0.0.2"));
    EXPECT_TRUE(IsNetworkCamId(u"mac:00:11"));
    // The prefix is matched with regard to case.
    EXPECT_FALSE(IsNetworkCamId(u"IP:10.0.0.2"));
    EXPECT_FALSE(IsNetworkCamId(u""));
    EXPECT_FALSE(IsNetworkCamId(nullptr));
}

}  // namespace
