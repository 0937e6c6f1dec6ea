// DeviceExportsTest.cpp - tests of the device exports: both list versions, stored names, busy devices.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ResultCodes.h"
#include "driver/include/zenvoycam.h"

namespace {

// One simulated ZG410 and one ZC620: the simulator plugs what this names at the first enumeration.
const int kPlugged = setenv("ZENVOYCAM_SIM_DEVICES", "14C8,1625", 1);

// Both calls take only an array pointer and no length, so each array is sized to ZENVOYCAM_MAX
// before the call.
TEST(DeviceExports, FirstVersionListMatchesTheSecondWithCompactModels) {
    std::vector<ZenvoycamDeviceV2> v2(ZENVOYCAM_MAX);
    std::vector<ZenvoycamDevice> v1(ZENVOYCAM_MAX);
    const uint32_t n = Zenvoycam_EnumV2(v2.data());
    ASSERT_EQ(n, 2u);
    ASSERT_EQ(Zenvoycam_Enum(v1.data()), n);
    // A null array asks for the count alone.
    EXPECT_EQ(Zenvoycam_Enum(nullptr), n);
    for (uint32_t i = 0; i < n; ++i) {
        EXPECT_EQ(std::u16string(v1[i].displayname), std::u16string(v2[i].displayname));
        EXPECT_EQ(std::u16string(v1[i].id), std::u16string(v2[i].id));
        // Asserted rather than expected, because the following lines dereference this pointer.
        ASSERT_NE(v1[i].model, nullptr);
        EXPECT_EQ(std::u16string(v1[i].model->name), std::u16string(v2[i].model->name));
        // The cast keeps the low 32 bits of the second version's flag, so any higher bits go
        // uncompared.
        EXPECT_EQ(v1[i].model->flag, static_cast<uint32_t>(v2[i].model->flag));
        EXPECT_EQ(v1[i].model->preview, v2[i].model->preview);
        EXPECT_EQ(v1[i].model->res[0].width, v2[i].model->res[0].width);
    }
}

// The name is written under a decorated id and read under the plain one, which shows that the
// leading "$" and the ";ae=false" tail are not part of the key. It is cleared at the end because
// other tests work with the same device.
TEST(DeviceExports, StoredNamesByIdAndInTheNamedList) {
    std::vector<ZenvoycamDeviceV2> list(ZENVOYCAM_MAX);
    ASSERT_EQ(Zenvoycam_EnumV2(list.data()), 2u);
    const std::u16string id = list[1].id;
    const std::u16string marked = u"$" + id + u";ae=false";

    char name[64] = {};
    ASSERT_EQ(Zenvoycam_put_Name(marked.c_str(), "Left port"), 0);
    EXPECT_EQ(DllgetName(id.c_str(), name), 0);
    EXPECT_STREQ(name, "Left port");
    // 64 characters and the terminator need 65 bytes, one more than the 64-byte name buffer. The
    // name stored before survives the refusal, as the named list shows below.
    EXPECT_EQ(DllputName(id.c_str(), std::string(64, 'x').c_str()), kInvalidArg);

    std::vector<ZenvoycamDeviceV2> named(ZENVOYCAM_MAX);
    ASSERT_EQ(Zenvoycam_EnumWithName(named.data()), 2u);
    EXPECT_EQ(Zenvoycam_EnumWithName(nullptr), 2u);
    EXPECT_EQ(std::u16string(named[1].displayname), u"Left port");
    // A device without a stored name keeps its ordinary display name.
    EXPECT_EQ(std::u16string(named[0].displayname), std::u16string(list[0].displayname));

    // An empty name removes the stored one. Reading then answers 1, neither the 0 of a found name
    // nor an error code.
    ASSERT_EQ(Zenvoycam_put_Name(id.c_str(), ""), 0);
    EXPECT_EQ(Zenvoycam_get_Name(id.c_str(), name), 1);
}

TEST(DeviceExports, OpensByStoredNameAndTheDeviceIsBusyWhileOpen) {
    // The literal exceeds the largest int32_t, so the cast turns it into the negative code the
    // signed result carries.
    constexpr int32_t kBusy = static_cast<int32_t>(0x800700AA);
    std::vector<ZenvoycamDeviceV2> list(ZENVOYCAM_MAX);
    ASSERT_EQ(Zenvoycam_EnumV2(list.data()), 2u);
    const std::u16string id = list[1].id;
    ASSERT_EQ(Zenvoycam_put_Name(id.c_str(), "Left port"), 0);
    EXPECT_EQ(DllIsBusy(id.c_str()), 0);

    // The name ends at the semicolon; what follows is read as options.
    HZenvoycam h = Zenvoycam_Open(u"name:Left port;ae=false");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(Zenvoycam_query_Model(h), list[1].model);
    EXPECT_EQ(DllIsBusy(id.c_str()), kBusy);
    EXPECT_EQ(DllIsBusy((u"@" + id + u";wb=rgb").c_str()), kBusy);
    // Busy is a state of one device: the other camera stays free.
    EXPECT_EQ(DllIsBusy(list[0].id), 0);
    // The prefixes are case-sensitive: this is no name id.
    EXPECT_EQ(Zenvoycam_Open(u"NAME:Left port"), nullptr);
    Zenvoycam_Close(h);
    EXPECT_EQ(DllIsBusy(id.c_str()), 0);
    EXPECT_EQ(Zenvoycam_put_Name(id.c_str(), ""), 0);
}

TEST(DeviceExports, ByIdFunctionsRefuseMissingAndNetworkIds) {
    char text[64] = {};
    // The last two ids are a bare prefix and a prefix with options, so no device id is left in
    // either.
    for (const char16_t* id : {static_cast<const char16_t*>(nullptr), u"", u"@", u"$;x"}) {
        EXPECT_EQ(Zenvoycam_get_Name(id, text), kInvalidArg);
        EXPECT_EQ(Zenvoycam_put_Name(id, "x"), kInvalidArg);
        EXPECT_EQ(Zenvoycam_query_SerialNumber(id, text), kInvalidArg);
        EXPECT_EQ(DllIsBusy(id), kInvalidArg);
    }
    EXPECT_EQ(Zenvoycam_get_Name(u"ip:10.0.0.1", text), kNotImpl);
    EXPECT_EQ(Zenvoycam_query_SerialNumber(u"~cam", text), kNotImpl);

    std::vector<ZenvoycamDeviceV2> list(ZENVOYCAM_MAX);
    ASSERT_EQ(Zenvoycam_EnumV2(list.data()), 2u);
    // The id is valid here, so the null buffer is the only fault the call can report.
    EXPECT_EQ(Zenvoycam_get_Name(list[0].id, nullptr), kPointer);
    EXPECT_EQ(Zenvoycam_query_SerialNumber(list[0].id, nullptr), kPointer);
    // Nothing holds the simulated cameras open; their factory block carries a serial number.
    EXPECT_EQ(DllIsBusy(list[0].id), 0);
    EXPECT_EQ(Zenvoycam_query_SerialNumber(list[0].id, text), 0);
    EXPECT_EQ(std::string(text).substr(0, 8), "ZS261213");
    // An unknown serial number or name opens nothing; it does not fall back to a camera that is
    // plugged in.
    EXPECT_EQ(Zenvoycam_Open(u"sn:NOSUCH21031512"), nullptr);
    EXPECT_EQ(Zenvoycam_Open(u"name:Nobody"), nullptr);
}

}  // namespace
