// TftLayersTest.cpp - a layer set holding a line and a rectangle saved with an image into the three
// ".tft" layouts and read back: the pixels, the objects and their places.
#include <gtest/gtest.h>
#include <wx/frame.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "WxTestApp.h"
#include "measure/layers/Layer.h"
#include "measure/layers/LayerSet.h"
#include "measure/objects/shapes/Rect.h"
#include "platform/picfile/PicFile.h"
#include "platform/picfile/TftContainer.h"
#include "tests/support/GuiHarness.h"

namespace {

// Puts a line and a rectangle into a layer set, serialises the set to a blob, and for the kinds 0,
// 1 and 2 saves that blob beside a generated picture and reads both back. The blob and the picture
// are made once before the loop, so the three passes are measured against the same bytes. The
// layers are checked twice: first as raw bytes, then through a fresh layer set loaded from them,
// whose objects must match in type and bounds.
DibBuffer TftTestPicture(int width, int height) {
    DibBuffer dib = AllocateDib(width, height, 24);
    const BitmapInfoHeader& header = *DibHeader(dib.get());
    uint8_t* pixels = dib.get() + DibPixelOffset(header);
    // Samples wrap at 256: byte 40 of row 2 is 280 + 6 = 286, stored as 30. Neighbouring bytes and
    // rows differ, so a shifted row or swapped channel shows up in the comparison.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width * 3; ++x)
            pixels[size_t(y) * DibStride(header) + size_t(x)] = uint8_t(x * 7 + y * 3);
    return dib;
}

struct TftPlacedObject {
    int32_t measureType;
    IRect bounds;
    bool operator==(const TftPlacedObject&) const = default;
};

// Flattens the layers in order, so the sequence of the objects counts in a comparison but not
// which layer holds them.
std::vector<TftPlacedObject> TftObjects(const LayerSet& set) {
    std::vector<TftPlacedObject> objects;
    for (const auto& layer : set.Layers())
        for (const auto& object : layer->objects)
            objects.push_back({object->GetMeasureType(), object->bounds});
    return objects;
}

class TftLayersTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(StartWxForTests()) << "needs an X display";
        RegisterRectCreator();
    }
    void SetUp() override { frame_ = new wxFrame(nullptr, wxID_ANY, "tft"); }
    // Destroy leaves the deletion of the frame to wxWidgets, which may still have events pending
    // for it.
    void TearDown() override { frame_->Destroy(); }

    wxFrame* frame_ = nullptr;
    FrameScratchFolder folder_;
};

TEST_F(TftLayersTest, LineAndRectangleRoundTripInEveryLayout) {
    LayerSet drawn;
    drawn.Init(frame_, nullptr);
    drawn.AddLayer(nullptr);
    auto line = std::make_unique<Rect>(kRectLine, IPoint{5, 6});
    line->bounds = {5, 6, 40, 30};
    auto rectangle = std::make_unique<Rect>(kRectRectangle, IPoint{10, 12});
    rectangle->bounds = {10, 12, 50, 44};
    drawn.AddObject(std::move(line));
    drawn.AddObject(std::move(rectangle));
    // Both calls get the same flag, so that the size asked for is that of the blob written.
    std::vector<uint8_t> blob(drawn.GetBlobSize(true));
    ASSERT_TRUE(drawn.SaveToBlob(blob.data(), true));
    const DibBuffer picture = TftTestPicture(64, 48);

    for (int kind : {0, 1, 2}) {
        SCOPED_TRACE(kind);
        const std::string path = folder_.File("layers" + std::to_string(kind) + ".tft");
        std::array<uint8_t, 2208> info{};
        picrec::Set<int32_t>(info.data(), picrec::kFormatId, kPicFmtTft);
        picrec::Set<int32_t>(info.data(), kTftKindOffset, kind);
        picrec::Set<int32_t>(info.data(), kTftRatioOffset, 95);
        // The record holds only a pointer to the layer bytes, so the blob has to live until the
        // save returns.
        picrec::Set<const uint8_t*>(info.data(), picrec::kLayerData, blob.data());
        picrec::Set<uint32_t>(info.data(), picrec::kLayerDataSize, uint32_t(blob.size()));
        ASSERT_NE(PicFile_Save(path, picture.get(), info.data()), 0);

        TftReadResult read = ReadTftFile(path, true);
        ASSERT_TRUE(read.image) << read.message;
        EXPECT_EQ(read.layers, blob);
        const BitmapInfoHeader& header = *DibHeader(read.image.get());
        EXPECT_EQ(header.biWidth, 64);
        EXPECT_EQ(DibHeight(header), 48u);
        // The bitmap layouts keep every sample; the JPEG layout is lossy.
        if (kind != 2) {
            // Each side starts from its own pixel offset, so only the samples are compared and not
            // the headers.
            const size_t bytes = DibBlockSize(header) - DibPixelOffset(header);
            EXPECT_EQ(std::memcmp(read.image.get() + DibPixelOffset(header),
                                  picture.get() + DibPixelOffset(*DibHeader(picture.get())), bytes),
                      0);
        }
        LayerSet reread;
        reread.Init(frame_, nullptr);
        ASSERT_TRUE(reread.LoadFromBlob(read.layers.data(), read.layers.size()));
        EXPECT_EQ(TftObjects(reread), TftObjects(drawn));
        EXPECT_EQ(reread.GetObjectCount(), 2);
    }
}

}  // namespace
