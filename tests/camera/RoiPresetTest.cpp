// ROI presets and the ROI entry: the validity rule, the blob of the profile and ".roi" files, the entry
// checks, and the name and manager dialogs driven like a user.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/listctrl.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "camera/RoiDialogs.h"
#include "camera/RoiGroup.h"
#include "camera/RoiPresets.h"
#include "platform/lingo/Lingo.h"
#include "tests/TestPaths.h"
#include "tests/app/WxTestApp.h"
#include "tests/camera/PaneDialogDriver.h"

namespace {

// Checks ROI presets from the plain rules up to the dialogs: which rectangles are valid, how a
// list becomes bytes and comes back, and how typed values are judged. Presets are given as edges,
// left, top, right and bottom, while the entry fields take offsets and sizes. The parser returns 0
// or a negative code and replaces the caller's list only on 0. The dialog tests hand their steps
// to driver_ before ShowModal, which returns once a step has closed the dialog. Expected messages
// are mostly taken from the loaded language texts, so those must be loaded first.
RoiPreset MakeRoi(int32_t l, int32_t t, int32_t r, int32_t b, bool def = false, std::u16string name = u"a") {
    RoiPreset p;
    p.left = l;
    p.top = t;
    p.right = r;
    p.bottom = b;
    p.def = def;
    p.name = std::move(name);
    return p;
}

// Model, resolution index, frame size and binning of 1 x 1. A blob must match the model and the
// index to be read.
const RoiPresetScope kZg410Scope{u"ZG410", 1, 1920, 1080, 1, 1};

// A side of 31 is too small and 32 is enough, yet the all-zero preset is valid. Edges are measured
// against the binned frame: 4000 / 2 = 2000, so a right edge of 2000 fits and 2001 does not.
TEST(RoiPresetRules, SizeOffsetsAndBinningDecideValidity) {
    struct Case {
        int32_t width, height, bx, by;
        RoiPreset preset;
        bool valid;
    } cases[] = {
        {1920, 1080, 1, 1, MakeRoi(0, 0, 31, 100), false},
        {1920, 1080, 1, 1, MakeRoi(0, 0, 32, 32), true},
        {1920, 1080, 1, 1, MakeRoi(0, 0, 0, 0), true},
        {1920, 1080, 1, 1, MakeRoi(-2, 0, 100, 100), false},
        {1920, 1080, 1, 1, MakeRoi(0, 0, 1921, 100), false},
        {4000, 3000, 2, 2, MakeRoi(0, 0, 2001, 1500), false},
        {4000, 3000, 2, 2, MakeRoi(0, 0, 2000, 1500), true},
        // 1919 / 3 = 639, made even: 638.
        {1919, 1080, 3, 1, MakeRoi(0, 0, 639, 100), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsRoiPresetValid(c.width, c.height, c.bx, c.by, c.preset), c.valid)
            << c.preset.right << " of " << c.width << " at " << c.bx;
}

TEST(RoiPresetBlob, RoundTripDropsWhatDoesNotFitAndRefusesOtherCameras) {
    // The middle preset is only 31 wide, so it is the one that does not come back.
    const RoiPresetList list{MakeRoi(10, 20, 650, 500, true, u"A&B \u00e9"), MakeRoi(0, 0, 31, 40),
                             MakeRoi(0, 0, 1920, 1080)};
    const std::vector<uint8_t> blob = BuildRoiPresetBlob(list, u"ZG410", 1);
    // Signature, "ZG410" with its zero, index 1 little-endian, then the JSON keys in their order.
    EXPECT_EQ(blob[0], 0x69);
    // Last byte of the 16-byte signature. The name follows in two-byte units, 6 x 2 = 12 bytes
    // with its zero, which puts the index at 28; it takes four bytes, so the JSON starts at 32.
    EXPECT_EQ(blob[15], 0x2E);
    EXPECT_EQ(blob[16], 'Z');
    EXPECT_EQ(blob[28], 1);
    const std::string json(blob.begin() + 32, blob.end());
    EXPECT_EQ(json.rfind("[\n    {\n        \"bottom\": 500,\n", 0), 0u);
    EXPECT_LT(json.find("\"def\": 1"), json.find("\"left\""));

    // Starts with an entry of its own: a successful parse must replace the list, not append to it.
    RoiPresetList read{MakeRoi(0, 0, 64, 64)};
    ASSERT_EQ(ParseRoiPresetBlob(blob, kZg410Scope, read), 0);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0], list[0]);
    EXPECT_EQ(read[1], list[2]);

    const RoiPresetList kept = read;
    RoiPresetScope other = kZg410Scope;
    // Same model but another resolution index, which has its own error code.
    other.resolution = 0;
    EXPECT_EQ(ParseRoiPresetBlob(blob, other, read), -8);
    other = kZg410Scope;
    other.model = u"ZG411";
    EXPECT_EQ(ParseRoiPresetBlob(blob, other, read), -6);
    // A mere beginning of the stored name must not match either; the whole name counts.
    other.model = u"ZG41";
    EXPECT_EQ(ParseRoiPresetBlob(blob, other, read), -6);
    std::vector<uint8_t> object = BuildRoiPresetBlob({}, u"ZG410", 1);
    // Keeps the 32 header bytes and puts a JSON object where the array belongs. The header still
    // matches, so the refusal comes from the JSON's shape.
    object.resize(32);
    for (char c : std::string("{\"left\": 0}"))
        object.push_back(static_cast<uint8_t>(c));
    EXPECT_EQ(ParseRoiPresetBlob(object, kZg410Scope, read), -5);
    // None of the four refused parses above may have touched the list.
    EXPECT_EQ(read, kept);
}

TEST(RoiPresetBlob, TruncatedAndCorruptedBlobsAreRefusedWithoutChangingTheList) {
    const std::vector<uint8_t> blob = BuildRoiPresetBlob({MakeRoi(2, 2, 100, 100, true, u"x")}, u"ZG410", 1);
    const RoiPresetList kept{MakeRoi(0, 0, 64, 64)};
    // Tries every length from nothing to one byte short, so even a blob lacking only its last byte
    // must be refused.
    for (size_t size = 0; size < blob.size(); ++size) {
        RoiPresetList read = kept;
        const std::vector<uint8_t> cut(blob.begin(), blob.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_NE(ParseRoiPresetBlob(cut, kZg410Scope, read), 0) << size;
        EXPECT_EQ(read, kept);
    }
    for (size_t at = 0; at < blob.size(); at += 3) {
        std::vector<uint8_t> bad = blob;
        // XOR with a non-zero value always changes the byte.
        bad[at] ^= 0x5A;
        RoiPresetList read = kept;
        // Some changed bytes may still leave a readable blob, so success is allowed here. Only a
        // refusal has to leave the list as it was.
        if (ParseRoiPresetBlob(bad, kZg410Scope, read) != 0) {
            EXPECT_EQ(read, kept) << at;
        }
    }
}

TEST(RoiPresetBlob, ValueNamesMenuTextsAndTheStoredList) {
    RoiPresetScope binned = kZg410Scope;
    // Name and resolution index are joined: "ZG410" and 1. Binning adds its two factors only when
    // it is not 1 x 1, hence the "22" below.
    EXPECT_EQ(RoiPresetValueName(binned), "ZG4101");
    binned.binX = binned.binY = 2;
    EXPECT_EQ(RoiPresetValueName(binned), "ZG410122");
    // The ampersand is doubled because a single one marks a shortcut letter in a wx menu. The star
    // marks the default preset.
    EXPECT_EQ(RoiPresetMenuText(MakeRoi(0, 0, 640, 480, true, u"A&B"), "x"), "A&&B [640 x 480]*");
    EXPECT_EQ(RoiPresetMenuText(MakeRoi(0, 0, 64, 32, false, u"n"), "x"), "n [64 x 32]");
}

TEST(RoiEntryChecks, FieldsAreEvenLargeEnoughInRangeAndInsideTogether) {
    // The expected messages are read right below, so the texts have to be loaded before.
    lingo_init(SourcePath("resources/lingo"), "en");
    const std::string even = lingo_string_utf8("ids_even"), small = lingo_string_utf8("ids_roitosmall"),
                      range = lingo_string_utf8("ids_outofrange");
    // Texts are X offset, Y offset, width and height; `field` is the index of the entry to
    // correct, or -1. Empty and non-numeric texts get the same message as odd numbers. An offset
    // of 1920 passes on its own and fails only in the sum, 1920 + 32 = 1952, for which the offset
    // is blamed.
    struct Case {
        std::array<std::string, 4> texts;
        std::string message;
        int field;
    } cases[] = {
        {{"101", "0", "640", "480"}, even, 0},
        {{"0", "0", "", "480"}, even, 2},
        {{"0", "0", "12a", "480"}, even, 2},
        {{"0", "0", "30", "480"}, small, 2},
        {{"0", "0", "0", "480"}, small, 2},
        {{"0", "1082", "640", "480"}, range, 1},
        {{"0", "0", "640", "1082"}, range, 3},
        {{"1000", "0", "1000", "480"}, range + "\nX Offset + Width = 2000 > 1920", 0},
        {{"1920", "0", "32", "480"}, range + "\nX Offset + Width = 1952 > 1920", 0},
        {{"0", "600", "640", "600"}, range + "\nY Offset + Height = 1200 > 1080", 1},
        {{"1280", "600", "640", "480"}, "", -1},
    };
    for (const Case& c : cases) {
        RoiEntryValues values;
        // Starts at -2, neither an index nor the -1 for success, so a check that leaves it
        // unwritten is noticed.
        int field = -2;
        EXPECT_EQ(CheckRoiEntry(c.texts, 1920, 1080, &values, &field), c.message) << c.texts[0] << c.texts[2];
        EXPECT_EQ(field, c.field) << c.texts[0] << c.texts[2];
        if (c.field < 0) {
            // 1280 + 640 = 1920: ending exactly on the frame's edge is allowed.
            EXPECT_EQ(values.xOffset + values.width, 1920u);
        }
    }
}

TEST(RoiSelectionText, DigitalBinningRoundsThenMakesEvenAndEntriesStayInsideTheRotatedFrame) {
    uint32_t w = 0, h = 0;
    // 101.4 / 2 = 50.7, nearest to the odd 51, so the width ends at 50; 60.6 / 2 = 30.3 ends at
    // 30.
    RoiSelectionSize({0, 0, 101.4, 60.6}, 2, &w, &h);
    EXPECT_EQ(w, 50u);
    EXPECT_EQ(h, 30u);
    LiveVideoGeometry g;
    g.videoWidth = 1920;
    g.videoHeight = 1080;
    g.rotation = 90;
    // Rotated, the frame is 1080 wide: a 400-wide selection at 1000 is pushed back to 680.
    EXPECT_EQ(RoiSelectionFromEntry(g, 1000, 100, 400, 300), (LiveRect{680, 100, 1080, 400}));
    g.rotation = 0;
    g.digitalBin = 2;
    // Entries count binned pixels and the selection unbinned ones, so all is doubled: left 200,
    // top 100, right 200 + 400 = 600, bottom 100 + 200 = 300.
    EXPECT_EQ(RoiSelectionFromEntry(g, 100, 50, 200, 100), (LiveRect{200, 100, 600, 300}));
}

class RoiDialogTest : public ::testing::Test {
  protected:
    // wxWidgets is started once for the whole suite, before the first window is made.
    static void SetUpTestSuite() { ASSERT_TRUE(StartWxForTests()) << "needs an X display"; }
    void SetUp() override {
        ASSERT_TRUE(lingo_init(SourcePath("resources/lingo"), "en"));
        owner_ = new wxFrame(nullptr, wxID_ANY, "owner", wxPoint(50, 50), wxSize(300, 200));
        owner_->Show();
    }
    void TearDown() override {
        // The manager test's chooser refers to a local of that test, so it is dropped before the
        // next test.
        SetRoiPresetFileChooser({});
        // A wx top-level window is ended with Destroy, not delete, since events may still be
        // pending for it.
        owner_->Destroy();
    }

    wxFrame* owner_ = nullptr;
    PaneDialogDriver driver_;
};

TEST_F(RoiDialogTest, EntryDialogKeepsAskingUntilTheValuesFit) {
    // 101 is odd and brings the first message. Offset 1000 with width 1000 makes 2000 > 1920 and
    // brings the second. Width 900 ends at 1900 and is accepted, with the height still at its
    // initial 480.
    CRoiDlg dialog(owner_, {0, 0, 640, 480}, 1920, 1080);
    driver_.Run({PaneDialogDriver::Type(&dialog, kRoiXOffsetEdit, "101"), driver_.Click(&dialog, wxID_OK),
                 driver_.CloseMessage(), PaneDialogDriver::Type(&dialog, kRoiXOffsetEdit, "1000"),
                 PaneDialogDriver::Type(&dialog, kRoiWidthEdit, "1000"), driver_.Click(&dialog, wxID_OK),
                 driver_.CloseMessage(), PaneDialogDriver::Type(&dialog, kRoiWidthEdit, "900"),
                 driver_.Click(&dialog, wxID_OK)});
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    ASSERT_EQ(driver_.messages.size(), 2u);
    EXPECT_EQ(driver_.messages[0], lingo_string_utf8("ids_even"));
    EXPECT_NE(driver_.messages[1].find("2000 > 1920"), std::string::npos);
    EXPECT_EQ(dialog.Values().xOffset, 1000u);
    EXPECT_EQ(dialog.Values().width, 900u);
    EXPECT_EQ(dialog.Values().height, 480u);
}

TEST_F(RoiDialogTest, RenamingKeepsItsOwnNameAndRefusesAnothers) {
    // "Left" is both in the list of taken names and the preset's present name, so OK without a
    // change must pass.
    CRoiPresetNameDlg own(owner_, {u"Left", u"Right"}, u"Left");
    driver_.Run({driver_.Click(&own, wxID_OK)});
    EXPECT_EQ(own.ShowModal(), wxID_OK);
    EXPECT_EQ(own.PresetName(), u"Left");

    CRoiPresetNameDlg other(owner_, {u"Left", u"Right"}, u"Left");
    // "Right" belongs to the other preset: the dialog reports it and stays open for the next name.
    driver_.Run({PaneDialogDriver::Type(&other, CNameDlg::kNameEditId, "Right"),
                 driver_.Click(&other, wxID_OK), driver_.CloseMessage(),
                 PaneDialogDriver::Type(&other, CNameDlg::kNameEditId, "Centre"),
                 driver_.Click(&other, wxID_OK)});
    EXPECT_EQ(other.ShowModal(), wxID_OK);
    EXPECT_EQ(driver_.messages, std::vector<std::string>{lingo_string_utf8("ids_errsamename")});
    EXPECT_EQ(other.PresetName(), u"Centre");
}

TEST_F(RoiDialogTest, ManagerKeepsOneDefaultAndImportsOnlyFilesOfItsResolution) {
    const std::string folder = std::string(BuildPath("tests/camera")) + "/roi-presets";
    std::filesystem::create_directories(folder);
    const std::string otherResolution = folder + "/other.roi";
    {
        // Written for resolution 0 while the dialog works on 1, so the import has to refuse it.
        const std::vector<uint8_t> blob = BuildRoiPresetBlob({MakeRoi(0, 0, 64, 64)}, u"ZG410", 0);
        // The stream is a temporary: it is closed at the end of this statement, so the file is
        // complete before the dialog reads it.
        std::ofstream(otherResolution, std::ios::binary)
            .write(reinterpret_cast<const char*>(blob.data()), static_cast<std::streamsize>(blob.size()));
    }
    const std::string exported = folder + "/exported.roi";
    // Removes an earlier run's export, so the file read at the end comes from this one.
    std::filesystem::remove(exported);
    // Handed out in order, first to the import, then to the export. There must be one path for
    // each time the chooser is called.
    std::vector<std::string> paths{otherResolution, exported};
    SetRoiPresetFileChooser([&paths](wxWindow*, bool) {
        std::string path = paths.front();
        paths.erase(paths.begin());
        return path;
    });

    CRoimanDlg dialog(owner_, kZg410Scope,
                      {MakeRoi(0, 0, 64, 64, true, u"one"), MakeRoi(2, 2, 66, 66, false, u"two")});
    auto clickBox = [&dialog](int row) {
        return [&dialog, row] {
            // Asked for at click time; while the row has no box on screen the step returns false
            // and is tried again.
            const wxRect box = dialog.CheckBoxScreenRect(row);
            if (box.IsEmpty()) return false;
            ClickAt(box.GetPosition() + box.GetSize() / 2);
            return true;
        };
    };
    // Copies taken between the clicks, because the second click changes the dialog's list again.
    RoiPresetList afterSecond, afterAgain;
    // The first click moves the default mark from "one" to "two"; the second, on the same box,
    // takes it away and leaves no default.
    driver_.Run({clickBox(1),
                 [&] {
                     afterSecond = dialog.Presets();
                     return true;
                 },
                 clickBox(1),
                 [&] {
                     afterAgain = dialog.Presets();
                     return true;
                 },
                 driver_.Click(&dialog, kRoimanImport), driver_.CloseMessage(),
                 driver_.Click(&dialog, kRoimanExport), driver_.Click(&dialog, wxID_OK)});
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    ASSERT_EQ(afterSecond.size(), 2u);
    EXPECT_FALSE(afterSecond[0].def);
    EXPECT_TRUE(afterSecond[1].def);
    EXPECT_FALSE(afterAgain[0].def || afterAgain[1].def);
    EXPECT_EQ(driver_.messages, std::vector<std::string>{lingo_string_utf8("ids_errmode")});
    // The refused import left the list alone; the export carries it.
    std::ifstream in(exported, std::ios::binary);
    const std::vector<uint8_t> blob{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    RoiPresetList read;
    ASSERT_EQ(ParseRoiPresetBlob(blob, kZg410Scope, read), 0);
    // Both presets are exported, and with no default marked, as the dialog holds them after the
    // clicks.
    EXPECT_EQ(read, dialog.Presets());
    EXPECT_EQ(read.size(), 2u);
}

}  // namespace
