// MeasureFileFrameTest.cpp - Layer > Export... and Import... of measurement files in the real main
// frame: rectangles drawn with the mouse, written to a file, read into another image, and a damaged
// file refused.
#include <fstream>
#include <iterator>
#include <tuple>

#include <wx/clipbrd.h>
#include <wx/uiaction.h>

#include "ChromeFrameFixture.h"
#include "measure/layers/Layer.h"
#include "measure/layers/LayerSet.h"
#include "measure/layers/LayerSetBlob.h"
#include "measure/objects/Mobj.h"
#include "measure/objects/shapes/Rect.h"
#include "platform/picfile/DibLayout.h"
#include "view/DibClipboard.h"

class MeasureFileFrameTest : public ChromeFrameTest {
  protected:
    // Start-up makes every object kind readable; the tests draw rectangles only.
    static void SetUpTestSuite() {
        ChromeFrameTest::SetUpTestSuite();
        RegisterRectCreator();
    }
    void SetUp() override { StartMainFrame(); }

    void TearDown() override {
        answers_.yesNoAnswer = wxID_NO;
        ChromeFrameTest::TearDown();
    }

    CScopeView* OpenAt100(const std::string& name) {
        CScopeView* view = OpenPicture(400, 300, name);
        EXPECT_TRUE(ClickFrameMenu(main_, {"View", "Zoom", "100%"}));
        main_->Raise();
        GuiSettle();
        return view;
    }

    wxPoint ScreenAt(CScopeView* view, int x, int y) {
        const ViewRect display = view->GetImageDisplayRect();
        return view->ClientToScreen(wxPoint(display.left + x, display.top + y));
    }

    void DrawRectangle(CScopeView* view, int left, int top, int right, int bottom) {
        ASSERT_TRUE(ClickFrameMenu(main_, {"Measurements", "Rectangle", "2 Points"}));
        ClickAt(ScreenAt(view, left, top));
        ClickAt(ScreenAt(view, right, bottom));
    }

    static std::vector<IRect> Bounds(CScopeView* view) {
        std::vector<IRect> all;
        if (CLayer* layer = view->Layers().CurrentLayer())
            for (const Mobj* o : layer->Objects())
                all.push_back(o->bounds);
        return all;
    }

    bool Pick(const char* label, const std::string& path) {
        answers_.savePath = path;
        return ClickFrameMenu(main_, {"Measurements", "Layer", label});
    }
};

TEST_F(MeasureFileFrameTest, ExportedObjectsImportIntoAnotherImageWithTheirSheetRows) {
    CScopeView* first = OpenAt100("first.png");
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(FrameMenuItem(main_, {"Measurements", "Layer", "Export..."})->IsEnabled());
    DrawRectangle(first, 40, 40, 140, 100);
    DrawRectangle(first, 200, 120, 320, 260);
    ASSERT_EQ(Bounds(first).size(), 2u);
    const wxString rows = MeasurementSheet()->RowsAsText();
    const std::string file = folder_.File("objects.msm");
    ASSERT_TRUE(Pick("Export...", file));
    ASSERT_TRUE(std::filesystem::exists(file));

    CScopeView* second = OpenAt100("second.png");
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(Bounds(second).empty());
    ASSERT_TRUE(Pick("Import...", file));
    EXPECT_EQ(Bounds(second), Bounds(first));
    ASSERT_TRUE(GuiWaitFor([&] { return MeasurementSheet()->RowsAsText() == rows; }));
    EXPECT_TRUE(second->Document().IsLayerModified());
    EXPECT_TRUE(answers_.messages.empty());
    EXPECT_TRUE(SaveWindowShot(main_, "measurement-file-imported.png"));
}

TEST_F(MeasureFileFrameTest, ADamagedFileIsRefusedAndChangesNothing) {
    CScopeView* first = OpenAt100("first.png");
    ASSERT_NE(first, nullptr);
    DrawRectangle(first, 40, 40, 140, 100);
    const std::string file = folder_.File("objects.msm");
    ASSERT_TRUE(Pick("Export...", file));
    std::vector<char> bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The layer count, the first field of the record after the blob's header.
    constexpr size_t kLayerCountOffset = 36;
    ASSERT_GT(bytes.size(), kLayerCountOffset);
    bytes[kLayerCountOffset] ^= 0x01;
    const std::string damaged = folder_.File("damaged.msm");
    std::ofstream(damaged, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));

    // Into an image without objects: the message, and still no object.
    CScopeView* second = OpenAt100("second.png");
    ASSERT_TRUE(Pick("Import...", damaged));
    ASSERT_EQ(answers_.messages.size(), 1u);
    EXPECT_EQ(answers_.messages[0], lingo_string_utf8("ids_errordata"));
    EXPECT_TRUE(Bounds(second).empty());

    // Into an image with a rectangle: the rectangle stays.
    DrawRectangle(second, 60, 60, 160, 160);
    const std::vector<IRect> drawn = Bounds(second);
    ASSERT_EQ(drawn.size(), 1u);
    ASSERT_TRUE(Pick("Import...", damaged));
    EXPECT_EQ(answers_.messages.size(), 2u);
    EXPECT_EQ(Bounds(second), drawn);

    // A file that passes its digest but whose layer ends in a negative group count (its last four
    // bytes): the layer fails after the set was emptied, and the rectangle comes back all the same.
    std::vector<uint8_t> sealed(bytes.begin(), bytes.end());
    sealed[kLayerCountOffset] ^= 0x01;
    sealed.back() = 0xFF;
    BlobDigest({sealed.data() + 32, sealed.size() - 32}, sealed.data() + 16);
    const std::string unreadable = folder_.File("unreadable.msm");
    std::ofstream(unreadable, std::ios::binary)
        .write(reinterpret_cast<const char*>(sealed.data()), std::streamsize(sealed.size()));
    ASSERT_TRUE(Pick("Import...", unreadable));
    EXPECT_EQ(answers_.messages.size(), 3u);
    EXPECT_EQ(answers_.messages.back(), lingo_string_utf8("ids_errordata"));
    EXPECT_EQ(Bounds(second), drawn);
}

TEST_F(MeasureFileFrameTest, DeepCopyPutsThePictureWithItsMeasurementsOnTheClipboard) {
    CScopeView* view = OpenAt100("deep.png");
    ASSERT_NE(view, nullptr);
    DrawRectangle(view, 40, 40, 140, 100);
    ASSERT_TRUE(ClickFrameMenu(main_, {"Edit", "Deep Copy"}));
    DibBuffer copied = ReadClipboardDib();
    ASSERT_TRUE(copied);
    const BitmapInfoHeader& header = *DibHeader(copied.get());
    EXPECT_EQ(header.biWidth, 400);
    EXPECT_EQ(DibHeight(header), 300u);
    // The rectangle's outline is drawn into the copy: it differs from the picture along the edge.
    const cv::Mat plain = cv::imread(view->Document().Path());
    ASSERT_FALSE(plain.empty());
    const uint8_t* bits = DibPixels(static_cast<const uint8_t*>(copied.get()));
    const size_t stride = (size_t(header.biWidth) * header.biBitCount / 8 + 3) & ~size_t(3);
    const size_t row = size_t(300 - 1 - 70);  // bottom-up rows; the left edge at x 40, y 70
    const uint8_t* pixel = bits + row * stride + 40 * (header.biBitCount / 8);
    const cv::Vec3b picture = plain.at<cv::Vec3b>(70, 40);
    EXPECT_NE(std::tuple(pixel[0], pixel[1], pixel[2]), std::tuple(picture[0], picture[1], picture[2]));
}

// Ctrl+Z is Deep Copy's key, in the Edit menu beside its item.
TEST_F(MeasureFileFrameTest, CtrlZIsDeepCopy) {
    CScopeView* view = OpenAt100("key.png");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(FrameMenuItem(main_, {"Edit", "Deep Copy"})->GetItemLabel().AfterFirst('\t'), "Ctrl+Z");
    if (wxTheClipboard->Open()) {
        wxTheClipboard->Clear();
        wxTheClipboard->Close();
    }
    view->SetFocus();
    GuiSettle();
    wxUIActionSimulator keys;
    keys.Char('Z', wxMOD_CONTROL);
    DibBuffer copied;
    ASSERT_TRUE(GuiWaitFor([&] { return bool(copied = ReadClipboardDib()); }));
    EXPECT_EQ(DibHeader(copied.get())->biWidth, 400);
    EXPECT_EQ(DibHeight(*DibHeader(copied.get())), 300u);
}
