// SER recordings follow the byte order and zero padding kept under the capture engine's key.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "capture/CaptureEngineKey.h"
#include "capture/SerRecordSink.h"
#include "platform/picfile/DibLayout.h"
#include "platform/registry/RegKey.h"

namespace {

class SerRecordSettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "vireon-serkey-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        registry::SetUserConfigRoot(folder_ + "/config");
    }
    void TearDown() override {
        SetCaptureEngineKey({});
        registry::SetUserConfigRoot({});
        std::filesystem::remove_all(folder_);
    }

    // Records one 8x8 12-bit mono frame whose first sample is 0x0ABC; the file's bytes.
    std::vector<uint8_t> RecordOneFrame(const std::string& name) {
        DibBuffer frame = AllocateDib(8, 8, 12, MakeFourCC("YYYY"));
        std::memset(DibPixels(frame.get()), 0, 8 * 8 * 2);
        const uint16_t sample = 0x0ABC;
        // Rows are stored bottom-up: the top row is the last one.
        std::memcpy(DibPixels(frame.get()) + 7 * 8 * 2, &sample, 2);
        auto sink = MakeSerRecordSink();
        const std::string path = folder_ + "/" + name;
        EXPECT_TRUE(sink->Open(path));
        EXPECT_TRUE(sink->Write(frame.get(), 638000000000000000ull));
        EXPECT_TRUE(sink->Close());
        std::ifstream in(path, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }

    std::string folder_;
};

TEST_F(SerRecordSettingsTest, RecordingsUseTheStoredByteOrderAndPadding) {
    // Without a key (or before any value is stored) both settings read 1.
    EXPECT_EQ(ReadCaptureEngineDword("SerByteOrder"), 1u);
    EXPECT_FALSE(WriteCaptureEngineDword("SerByteOrder", 0));
    SetCaptureEngineKey("TestCompany\\TestApp");
    EXPECT_EQ(ReadCaptureEngineDword("SerStretch"), 1u);

    struct Case {
        uint32_t byteOrder, stretch;
        int depth;
        uint8_t first, second;
    };
    // Stretched samples fill 16 bits (0xABC0); big-endian puts the high byte first.
    const Case cases[] = {
        {1, 1, 16, 0xAB, 0xC0}, {0, 1, 16, 0xC0, 0xAB}, {0, 0, 12, 0xBC, 0x0A}, {1, 0, 12, 0x0A, 0xBC}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.byteOrder << " " << c.stretch);
        ASSERT_TRUE(WriteCaptureEngineDword("SerByteOrder", c.byteOrder));
        ASSERT_TRUE(WriteCaptureEngineDword("SerStretch", c.stretch));
        EXPECT_EQ(ReadCaptureEngineDword("SerByteOrder"), c.byteOrder);
        const std::vector<uint8_t> file = RecordOneFrame("r.ser");
        ASSERT_GE(file.size(), 178u + 128u);
        int32_t depth = 0;
        std::memcpy(&depth, file.data() + 34, 4);
        EXPECT_EQ(depth, c.depth);
        EXPECT_EQ(file[178], c.first);
        EXPECT_EQ(file[179], c.second);
    }
}

}  // namespace
