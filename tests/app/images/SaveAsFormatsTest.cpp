// Save As of one capture into every format the program writes, each chosen by its type and by a typed
// extension, one into a typed sub-folder; every file is read by an outside reader and opened again.
#include <wx/mdi.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "ChromeFrameFixture.h"
#include "platform/picfile/DibLayout.h"
#include "tests/FfprobeStream.h"

namespace {

// Which outside reader checks a written file.
enum class Reader { Png, Jpeg, Bmp, Tiff, Fits, None };

struct SaveCase {
    const char* type;   // the start of the file type's text in the dialog
    const char* typed;  // what the user types into the name field
    const char* file;   // where the file must be, under the folder the dialog shows
    Reader reader;
    bool lossless;
};

constexpr int kWidth = 61;
constexpr int kHeight = 37;

std::string RunCommand(const std::string& command, bool& ok) {
    std::string out;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return out;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe))
        out += buffer;
    ok = ::pclose(pipe) == 0;
    return out;
}

// What the outside reader says is wrong with the file; empty when it reads a picture of the size saved.
std::string OutsideReaderFault(Reader reader, const std::string& path) {
    const std::string size = std::to_string(kWidth) + "," + std::to_string(kHeight);
    bool ok = false;
    switch (reader) {
        case Reader::Png:
        case Reader::Jpeg:
        case Reader::Bmp: {
            const char* codec = reader == Reader::Png ? "png" : reader == Reader::Jpeg ? "mjpeg" : "bmp";
            const std::string seen = FfprobeStream(path, "codec_name,width,height", false);
            return seen == std::string(codec) + "," + size ? std::string() : "ffprobe: " + seen;
        }
        case Reader::Tiff: {
            const std::string info = RunCommand("tiffinfo '" + path + "'", ok);
            const std::string wanted =
                "Image Width: " + std::to_string(kWidth) + " Image Length: " + std::to_string(kHeight);
            return ok && info.find(wanted) != std::string::npos ? std::string() : "tiffinfo: " + info;
        }
        case Reader::Fits: {
            const std::string verify = RunCommand("fitsverify -q '" + path + "'", ok);
            if (!ok) return "fitsverify: " + verify;
            const std::string shape = RunCommand(
                "/usr/bin/python3 -c 'import sys; from astropy.io import fits; "
                "print(fits.open(sys.argv[1])[0].data.shape)' '" +
                    path + "'",
                ok);
            const std::string wanted =
                "(3, " + std::to_string(kHeight) + ", " + std::to_string(kWidth) + ")\n";
            return ok && shape == wanted ? std::string() : "astropy: " + shape;
        }
        case Reader::None:
            break;
    }
    return {};
}

// The picture's pixel rows without their padding, top row last as stored.
std::vector<uint8_t> PixelRows(const uint8_t* dib) {
    const BitmapInfoHeader& h = *DibHeader(dib);
    const size_t rowBytes = size_t(h.biWidth) * h.biBitCount / 8;
    std::vector<uint8_t> rows;
    for (size_t y = 0; y < DibHeight(h); ++y) {
        const uint8_t* row = DibPixels(dib) + DibStride(h) * y;
        rows.insert(rows.end(), row, row + rowBytes);
    }
    return rows;
}

class SaveAsFormatsTest : public ChromeFrameTest {
  protected:
    // A colour picture with a different colour in every pixel, as a camera capture opens it: in a
    // window of its own, without a file.
    CScopeView* CaptureColourPicture() {
        std::filesystem::create_directories(folder_.File("out/out2"));
        DibBuffer picture = AllocateDib(kWidth, kHeight, 24);
        const BitmapInfoHeader& h = *DibHeader(picture.get());
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                uint8_t* pixel = DibPixels(picture.get()) + DibStride(h) * size_t(y) + 3 * size_t(x);
                pixel[0] = uint8_t(4 * x);
                pixel[1] = uint8_t(6 * y);
                pixel[2] = uint8_t(200 - 3 * x);
            }
        CScopeView* view = main_->imageFrames().NewCapturedImageFrame(std::move(picture), {}, 0);
        GuiSettle();
        return view;
    }
};

TEST_F(SaveAsFormatsTest, EveryFormatIsWrittenWhereTypedAndOpensAgain) {
    StartMainFrame();
    CScopeView* view = CaptureColourPicture();
    ASSERT_NE(view, nullptr);
    auto* frame = dynamic_cast<wxMDIChildFrame*>(view->GetParent());
    const std::vector<uint8_t> original = PixelRows(view->Image());
    const std::string out = folder_.File("out");
    // The capture's first Save As gives it its file; the dialog shows that file's folder from then on.
    answers_.savePath = out + "/capture.png";
    ASSERT_TRUE(ClickFrameMenu(main_, {"File", "Save As..."}));
    ASSERT_EQ(view->SourcePath(), out + "/capture.png");

    const SaveCase cases[] = {
        // Chosen by the file type, the name typed without an extension.
        {"PNG image", "type-a", "type-a.png", Reader::Png, true},
        {"TIFF image", "type-b", "type-b.tif", Reader::Tiff, true},
        {"JPEG image", "type-c", "type-c.jpg", Reader::Jpeg, false},
        {"BMP image", "type-d", "type-d.bmp", Reader::Bmp, true},
        {"FITS", "type-e", "type-e.fit", Reader::Fits, true},
        {"TFT", "type-f", "type-f.tft", Reader::None, true},
        // Chosen by the extension typed while another type is selected.
        {"BMP image", "ext-a.png", "ext-a.png", Reader::Png, true},
        {"BMP image", "ext-b.tif", "ext-b.tif", Reader::Tiff, true},
        {"BMP image", "ext-c.jpg", "ext-c.jpg", Reader::Jpeg, false},
        {"PNG image", "ext-d.bmp", "ext-d.bmp", Reader::Bmp, true},
        {"BMP image", "ext-e.fit", "ext-e.fit", Reader::Fits, true},
        {"BMP image", "ext-f.tft", "ext-f.tft", Reader::None, true},
        // A folder typed in front of the name lies under the folder the dialog shows.
        {"PNG image", "out2/cap15.bmp", "out2/cap15.bmp", Reader::Bmp, true},
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.typed);
        frame->Activate();
        GuiSettle();
        answers_.messages.clear();
        answers_.savePath.clear();
        answers_.typeLabel = c.type;
        answers_.typedName = c.typed;
        ASSERT_TRUE(ClickFrameMenu(main_, {"File", "Save As..."}));
        EXPECT_EQ(answers_.shownFolder, out);
        EXPECT_TRUE(answers_.messages.empty()) << answers_.messages.front();
        const std::string path = out + "/" + c.file;
        ASSERT_TRUE(std::filesystem::exists(path));
        EXPECT_EQ(OutsideReaderFault(c.reader, path), "");

        // File > Open shows the same picture again.
        answers_.typedName.clear();
        answers_.savePath = path;
        ASSERT_TRUE(ClickFrameMenu(main_, {"File", "Open..."}));
        CScopeView* reopened = ScopeViewList().back();
        ASSERT_NE(reopened, view);
        EXPECT_EQ(reopened->SourcePath(), path);
        ASSERT_NE(reopened->Image(), nullptr);
        const BitmapInfoHeader& h = *DibHeader(reopened->Image());
        EXPECT_EQ(h.biWidth, kWidth);
        EXPECT_EQ(int(DibHeight(h)), kHeight);
        if (c.lossless) {
            EXPECT_TRUE(PixelRows(reopened->Image()) == original);
        }
        EXPECT_TRUE(answers_.messages.empty()) << answers_.messages.front();
        if (&c == &cases[4]) {
            EXPECT_TRUE(SaveWindowShot(main_, "save-as-fits-reopened.png"));
        }
        ASSERT_TRUE(ClickFrameMenu(main_, {"File", "Close"}));
    }
    // The capture keeps the file it was first saved to.
    EXPECT_EQ(view->SourcePath(), out + "/capture.png");
}

// In the astronomy mode FITS is a type of its own too, and its three extensions choose it.
TEST_F(SaveAsFormatsTest, AstronomyFitsIsChosenByTypeAndByEachExtensionAndOpensAgain) {
    StartMainFrame(true);
    CScopeView* view = CaptureColourPicture();
    ASSERT_NE(view, nullptr);
    answers_.savePath = folder_.File("out/capture.png");
    ASSERT_TRUE(ClickFrameMenu(main_, {"File", "Save As..."}));
    auto* frame = dynamic_cast<wxMDIChildFrame*>(view->GetParent());
    const std::vector<uint8_t> original = PixelRows(view->Image());
    const SaveCase cases[] = {{"FITS", "sky", "sky.fit", Reader::Fits, true},
                              {"PNG image", "sky.fits", "sky.fits", Reader::Fits, true},
                              {"PNG image", "sky.FTS", "sky.FTS", Reader::Fits, true}};
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.typed);
        frame->Activate();
        GuiSettle();
        answers_.savePath.clear();
        answers_.typeLabel = c.type;
        answers_.typedName = c.typed;
        ASSERT_TRUE(ClickFrameMenu(main_, {"File", "Save As..."}));
        const std::string path = folder_.File("out/") + c.file;
        ASSERT_TRUE(std::filesystem::exists(path));
        EXPECT_EQ(OutsideReaderFault(c.reader, path), "");
        answers_.typedName.clear();
        answers_.savePath = path;
        ASSERT_TRUE(ClickFrameMenu(main_, {"File", "Open..."}));
        CScopeView* reopened = ScopeViewList().back();
        ASSERT_NE(reopened, view);
        ASSERT_NE(reopened->Image(), nullptr);
        EXPECT_TRUE(PixelRows(reopened->Image()) == original);
        ASSERT_TRUE(ClickFrameMenu(main_, {"File", "Close"}));
    }
    EXPECT_TRUE(answers_.messages.empty()) << answers_.messages.front();
}

}  // namespace
