// The trigger group of the camera pane on the real camera object of a simulated ZG410 (a single-trigger,
// software-trigger model), driven with the mouse and keys; and the parsing of its fields.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <algorithm>

#include "camera/ExposureDialogs.h"
#include "camera/ExposureGroup.h"
#include "camera/ExposureScale.h"
#include "camera/SpeedGroups.h"
#include "camera/trigger/SequenceStepList.h"
#include "camera/trigger/TriggerEntry.h"
#include "camera/trigger/TriggerGroup.h"
#include "camera/trigger/TriggerLink.h"
#include "camera/trigger/TriggerSheet.h"
#include "tests/camera/PaneCameraFixture.h"

namespace {

// Feeds text to the field parsers without any window. The three exposure fields add up to
// microseconds: "1", "0.5" and "7" give 1000000 + 500 + 7 = 1000507. A fraction is accepted in
// milliseconds but refused in microseconds, and "nan" and "inf" are refused although they are
// spellings that number parsers often take. Empty fields make the entry incomplete even when
// another field holds a number.
TEST(TriggerEntryParse, ExposureFieldsAndCount) {
    struct Case {
        const char *s, *ms, *us;
        TriggerTimeCheck check;
        uint32_t value;
    } cases[] = {
        {"0", "20", "0", TriggerTimeCheck::kValid, 20000},
        {"1", "0.5", "7", TriggerTimeCheck::kValid, 1000507},
        {"-1", "0", "0", TriggerTimeCheck::kInvalid, 0},
        {"nan", "0", "0", TriggerTimeCheck::kInvalid, 0},
        {"0", "inf", "0", TriggerTimeCheck::kInvalid, 0},
        {"0", "0", "1.5", TriggerTimeCheck::kInvalid, 0},
        {"4295", "0", "0", TriggerTimeCheck::kOutOfRange, 0},
        {"", "", "50", TriggerTimeCheck::kIncomplete, 0},
        {"0", "0", "50", TriggerTimeCheck::kOutOfRange, 0},
        {"0", "0", "0", TriggerTimeCheck::kZero, 0},
    };
    for (const Case& c : cases) {
        // The limits are 100 us and 3600 s. The entry of 4295 s is 4295000000 us, just past 2^32;
        // wrapped to 32 bits it would be 32704 us and pass as a short, valid exposure.
        const TriggerTimeEntry entry = ParseTriggerExposure(c.s, c.ms, c.us, 100, 3600000000u);
        EXPECT_EQ(entry.check, c.check) << c.s << " " << c.ms << " " << c.us;
        EXPECT_EQ(entry.value, c.value) << c.s << " " << c.ms << " " << c.us;
    }
    // Past 2^32 microseconds is out of range even while the range is unknown, never wrapped.
    EXPECT_EQ(ParseTriggerExposure("4295", "0", "0", 0, 0).check, TriggerTimeCheck::kOutOfRange);
    // For a refused time, nearer holds the limit closest to it: 50 us lies below the range and
    // gives 100, 9 s lies above it and gives 1000.
    EXPECT_EQ(ParseTriggerExposure("0", "0", "50", 100, 1000).nearer, 100u);
    EXPECT_EQ(ParseTriggerExposure("9", "0", "0", 100, 1000).nearer, 1000u);

    uint16_t count = 0;
    EXPECT_EQ(ParseBurstCount("65534", &count), BurstCountCheck::kValid);
    EXPECT_EQ(count, 65534);
    // 65535 still fits the 16-bit count but is refused as a burst length, so the largest accepted
    // count is 65534. Zero is refused the same way, as out of range and not as bad text.
    EXPECT_EQ(ParseBurstCount("65535", &count), BurstCountCheck::kOutOfRange);
    EXPECT_EQ(ParseBurstCount("0", &count), BurstCountCheck::kOutOfRange);
    EXPECT_EQ(ParseBurstCount("12a", &count), BurstCountCheck::kInvalid);
    EXPECT_EQ(ParseBurstCount("", &count), BurstCountCheck::kEmpty);

    // The exposure goes in as microseconds and the timeout comes out in milliseconds. Here 1000000
    // us gives 1000 + 8000 = 9000, and the 100 s exposure below gives 100000 + 8000 = 108000.
    EXPECT_EQ(TriggerTimeoutMs(1000000, 102, 4000, 8000), 9000u);
    // Frame rates are passed as whole tenths, so 253 reads "25.3" and the range 10 to 300 reads
    // "[1.0, 30.0]".
    EXPECT_EQ(FormatFrameRateTenths(253), "25.3");
    EXPECT_EQ(FormatFrameRateRange(10, 300), "[1.0, 30.0]");
    EXPECT_EQ(TriggerTimeoutMs(100000000, 102, 4000, 8000), 108000u);
}

// Opens the simulated camera, shows its pane and hands the tests the trigger group. The tests act
// through the controls and then read the result from two places: camera_ for what reached the
// device, and the application's trigger session for the mode and run state. Frames do not reach
// the group by themselves; DeliverFrame has to pass each one on.
class TriggerGroupTest : public PaneCameraFixture {
  protected:
    void SetUp() override {
        // The session is shared by the whole process, so a mode or run state left by an earlier
        // test would otherwise be there when the pane is built.
        AppTriggerSession() = TriggerSession{};
        // The model is looked up by its product id, and the camera must be open before the pane is
        // shown, since the trigger group is taken from the finished pane.
        const ModelEntry* zg410 = ModelTable::Instance().Find(kVendorFamily, 0x14C8);
        ASSERT_NE(zg410, nullptr);
        OpenCamera(&zg410->info);
        ShowPane();
        group_ = pane_->TriggerGroup();
        ASSERT_NE(group_, nullptr);
    }

    template <class T>
    T* Item(int id) const {
        return FindControl<T>(group_, id);
    }

    // Switches to software trigger mode and types an exposure made up of the milliseconds alone,
    // with the other two fields set to 0. The fields are typed only after the radio button has
    // changed the mode. A failed ASSERT here leaves this helper but not the calling test.
    void EnterTriggerMode(const char* milliseconds) {
        ClickItem(Item<wxRadioButton>(kTriggerModeRadio));
        ASSERT_EQ(AppTriggerSession().mode, kTriggerSoftware);
        ASSERT_TRUE(PaneDialogDriver::Type(group_, kTriggerSeconds, "0")());
        ASSERT_TRUE(PaneDialogDriver::Type(group_, kTriggerMilliseconds, milliseconds)());
        ASSERT_TRUE(PaneDialogDriver::Type(group_, kTriggerMicroseconds, "0")());
    }

    // Pulls the frame that a trigger produced and hands it to the group as the live view does.
    void DeliverFrame() {
        // Room for a 640 x 480 image at 24 bits, 921600 bytes, with 4096 bytes to spare.
        std::vector<uint8_t> pixels(size_t{640} * 480 * 3 + 4096);
        ZenvoycamFrameInfoV4 info{};
        // The next trigger leaves from a timer, so the event loop runs while the frame is awaited.
        int32_t result = -1;
        // The result starts as a failure so that at least one pull is tried. The loop ends at the
        // first pull that returns 0 and gives up after 100 tries.
        for (int tries = 0; tries < 100 && result != 0; ++tries) {
            GuiSettle(kGuiStepSettleRounds);
            result = camera_->PullImageExt(50, pixels.data(), 24, 0, &info);
        }
        ASSERT_EQ(result, 0);
        // The group learns of the frame only through this call, which moves its count and run
        // state on. The settling afterwards lets the events it caused finish before the caller
        // checks the state or delivers the next frame.
        group_->OnTriggerFrame(true);
        GuiSettle(kGuiStepSettleRounds);
    }

    // Points into the pane, which was asked for it in SetUp; the fixture does not delete it.
    CCameraTriggerDlg* group_ = nullptr;
};

TEST_F(TriggerGroupTest, VideoModeExposureButtonAndGainTexts) {
    EXPECT_EQ(pane_->State().caps[CapDeviceType], 8);
    // On this model the exposure and gain buttons sit in the trigger group, so the pane has no
    // separate exposure group.
    EXPECT_EQ(pane_->ExposureGroup(), nullptr);
    auto* button = Item<wxButton>(kExposureButton);
    ASSERT_TRUE(button && button->IsShown() && button->IsEnabled());

    // Sets an exposure through the dialog behind the button. The steps are queued before the click
    // because the dialog is modal: the click does not return until a step has pressed OK. A step
    // returns false while its dialog is not open yet.
    auto typeExposure = [&](const char* ms) {
        driver_.Run({[&, ms] {
                         auto* dialog = PaneDialogDriver::OpenDialog<CExposureTimeDlg>();
                         return dialog && PaneDialogDriver::Type(dialog, kEntryMilliseconds, ms)();
                     },
                     [&] {
                         auto* dialog = PaneDialogDriver::OpenDialog<CExposureTimeDlg>();
                         if (!dialog) return false;
                         PaneDialogDriver::ClickButton(dialog->FindWindow(wxID_OK));
                         return true;
                     }});
        ClickItem(button);
        EXPECT_TRUE(driver_.Finished());
    };
    StartPull();
    typeExposure("10");
    const double at10 = CentreGrey();
    typeExposure("20");
    uint32_t time = 0, real = 0;
    ASSERT_EQ(camera_->get_ExpoTime(&time), 0);
    EXPECT_EQ(time, 20000u);
    ASSERT_EQ(camera_->get_RealExpoTime(&real), 0);
    // The sensor sets whole lines: the real time lies within one line time (well under 100 us here).
    EXPECT_NEAR(double(real), 20000.0, 100.0);
    // The label shows the time the sensor really uses, not the 20 ms that was typed.
    EXPECT_EQ(button->GetLabel(), FormatExposureTime(real).c_str());
    const double at20 = CentreGrey();
    // The ratio below means something only while both greys are clear of black and of the 8-bit
    // ceiling of 255. A clipped image at 20 ms would no longer be twice as bright as the one at 10
    // ms.
    ASSERT_GT(at10, 5.0);
    ASSERT_LT(at20, 250.0);
    EXPECT_NEAR(at20 / at10, 2.0, 0.3) << at10 << " -> " << at20;

    uint16_t minimum = 0, maximum = 0, def = 0;
    ASSERT_EQ(camera_->get_ExpoAGainRange(&minimum, &maximum, &def), 0);
    // Twice the minimum gain is typed next, so it has to lie inside the range. The texts expected
    // later, 200%, 2.00 and 3.01dB, are this same factor of two.
    ASSERT_GE(maximum, 2 * minimum);
    driver_.Run({[&] {
                     auto* dialog = PaneDialogDriver::OpenDialog<CGainDlg>();
                     // The gain dialog's edit field has the same id as the milliseconds field of
                     // the exposure dialog.
                     return dialog &&
                            PaneDialogDriver::Type(dialog, kEntryMilliseconds, std::to_string(2 * minimum))();
                 },
                 [&] {
                     auto* dialog = PaneDialogDriver::OpenDialog<CGainDlg>();
                     if (!dialog) return false;
                     PaneDialogDriver::ClickButton(dialog->FindWindow(wxID_OK));
                     return true;
                 }});
    ClickItem(Item<wxButton>(kGainButton));
    EXPECT_TRUE(driver_.Finished());
    uint16_t gain = 0;
    ASSERT_EQ(camera_->get_ExpoAGain(&gain), 0);
    EXPECT_EQ(gain, 2 * minimum);
    // The gain display preference: percent, multiple, decibel (10 log10 of the multiple).
    const char* expected[] = {"200%", "2.00", "3.01dB"};
    for (int show = 0; show < 3; ++show) {
        profile_.ints["Settings\\GainShow"] = show;
        // Changing the stored preference does not repaint the button; the group has to refresh its
        // values to pick it up.
        group_->RefreshValues(false);
        EXPECT_EQ(Item<wxButton>(kGainButton)->GetLabel(), expected[show]);
    }  // Without a stored choice, the product mode's default: multiples in astronomy mode.
    profile_.ints.erase("Settings\\GainShow");
    SetGainDisplayDefault(1);
    group_->RefreshValues(false);
    EXPECT_EQ(Item<wxButton>(kGainButton)->GetLabel(), "2.00");
    // The default lives outside the fixture, so it is put back for the tests that follow.
    SetGainDisplayDefault(0);
}

// In video mode auto exposure frees the target slider, which sets the camera's target; Defaults puts back
// target, exposure and gain.
TEST_F(TriggerGroupTest, TargetSliderAndDefaultsInVideoMode) {
    auto* target = Item<wxSlider>(kTargetSlider);
    ASSERT_TRUE(target && target->IsShown());
    EXPECT_FALSE(target->IsEnabled());
    ClickItem(Item<wxWindow>(kAutoExposureBox));
    int32_t on = 0;
    // The flag is read from the camera and not from the check box, which proves that the click
    // reached the device.
    ASSERT_EQ(camera_->get_AutoExpoEnable(&on), 0);
    ASSERT_EQ(on, 1);
    ASSERT_TRUE(target->IsEnabled());
    wxUIActionSimulator keys;
    target->SetFocus();
    GuiSettle(kGuiStepSettleRounds);
    // End moves the slider to its maximum, and the 220 read back from the camera shows that a
    // keyboard move is written through as well.
    keys.Char(WXK_END);
    GuiSettle(kGuiStepSettleRounds);
    uint16_t value = 0;
    ASSERT_EQ(camera_->get_AutoExpoTarget(&value), 0);
    EXPECT_EQ(value, 220);
    EXPECT_EQ(Item<wxWindow>(kTargetValue)->GetLabel(), "220");

    // This second click turns auto exposure off again, so that the camera does not adjust the
    // exposure set on the next line by itself.
    ClickItem(Item<wxWindow>(kAutoExposureBox));
    // Written straight to the camera, past the group, to give Defaults a manual exposure to
    // replace.
    ASSERT_EQ(camera_->put_ExpoTime(30000), 0);
    uint32_t minimum = 0, maximum = 0, defaultTime = 0, time = 0;
    // The default exposure and gain are asked from the camera because they belong to the model,
    // while the default target is checked as the fixed value 120.
    ASSERT_EQ(camera_->get_ExpTimeRange(&minimum, &maximum, &defaultTime), 0);
    uint16_t gainMin = 0, gainMax = 0, defaultGain = 0, gain = 0;
    ASSERT_EQ(camera_->get_ExpoAGainRange(&gainMin, &gainMax, &defaultGain), 0);
    ClickItem(Item<wxWindow>(kExposureDefaults));
    ASSERT_EQ(camera_->get_AutoExpoTarget(&value), 0);
    EXPECT_EQ(value, 120);
    EXPECT_EQ(target->GetValue(), 120);
    ASSERT_EQ(camera_->get_ExpoTime(&time), 0);
    EXPECT_EQ(time, defaultTime);
    ASSERT_EQ(camera_->get_ExpoAGain(&gain), 0);
    EXPECT_EQ(gain, defaultGain);
}

TEST_F(TriggerGroupTest, SpeedSliderSetsTheSpeedLevel) {
    CCameraSpeedDlg* speed = nullptr;
    // The speed slider belongs to another group of the pane, found by its type among the pane's
    // groups.
    for (CCameraBaseDlg* group : pane_->Groups())
        if (auto* found = dynamic_cast<CCameraSpeedDlg*>(group)) speed = found;
    ASSERT_NE(speed, nullptr);
    auto* slider = dynamic_cast<wxSlider*>(speed->FindWindow(kSpeedSlider));
    ASSERT_TRUE(slider && slider->IsEnabled());
    EXPECT_EQ(slider->GetMin(), 0);
    EXPECT_EQ(slider->GetMax(), camera_->get_MaxSpeed());
    EXPECT_EQ(slider->GetMax(), 2);
    // The keyboard moves the slider like the mouse does: Home to the lowest level, End to the highest.
    wxUIActionSimulator keys;
    slider->SetFocus();
    GuiSettle(kGuiStepSettleRounds);
    keys.Char(WXK_HOME);
    GuiSettle(kGuiStepSettleRounds);
    // Starts outside the slider's range of 0 to 2, so a read that left the variable untouched
    // could not pass for level 0.
    uint16_t level = 9;
    ASSERT_EQ(camera_->get_Speed(&level), 0);
    EXPECT_EQ(level, 0);
    keys.Char(WXK_END);
    GuiSettle(kGuiStepSettleRounds);
    ASSERT_EQ(camera_->get_Speed(&level), 0);
    EXPECT_EQ(level, 2);
}

TEST_F(TriggerGroupTest, SingleAndMultipleCountFramesThenIdle) {
    StartPull();
    EnterTriggerMode("20");
    // The model has the software trigger alone, so there is no source to choose. Auto exposure is
    // hidden for as long as trigger mode lasts.
    EXPECT_FALSE(Item<wxChoice>(kTriggerSource)->IsEnabled());
    EXPECT_FALSE(Item<wxWindow>(kAutoExposureBox)->IsShown());

    ClickItem(Item<wxButton>(kTriggerSingle));
    EXPECT_EQ(AppTriggerSession().state, kTriggerOne);
    uint32_t time = 0;
    ASSERT_EQ(camera_->get_ExpoTime(&time), 0);
    // The typed 20 ms is in the camera once Single has been clicked.
    EXPECT_EQ(time, 20000u);
    DeliverFrame();
    // One frame completes a Single run: the state goes from kTriggerOne back to idle, and the
    // button can be used again.
    EXPECT_EQ(AppTriggerSession().state, kTriggerIdle);
    EXPECT_TRUE(Item<wxButton>(kTriggerSingle)->IsEnabled());

    ASSERT_TRUE(PaneDialogDriver::Type(group_, kTriggerCount, "3")());
    ClickItem(Item<wxButton>(kTriggerMultiple));
    ASSERT_EQ(AppTriggerSession().state, kTriggerBurst);
    EXPECT_FALSE(Item<wxButton>(kTriggerSingle)->IsEnabled());
    // The single-trigger model gets one trigger per frame: each frame needs the next trigger.
    for (int i = 0; i < 3; ++i)
        DeliverFrame();
    EXPECT_EQ(group_->CountedFrames(), 3);
    EXPECT_EQ(group_->ExpectedFrames(), 3);
    EXPECT_EQ(AppTriggerSession().state, kTriggerIdle);
    // The count of the Multiple run is stored in the profile, to be compared with the refused
    // counts further down, which must not be stored.
    EXPECT_EQ(profile_.ints["CameraTrigger\\SeqNum"], 3);

    // Video Mode ends a running Loop; the camera goes back to free-running frames.
    ClickItem(Item<wxButton>(kTriggerLoop));
    EXPECT_EQ(AppTriggerSession().state, kTriggerLooping);
    // A frame does not end a Loop as it ends a Single run, so the mode change below meets a run
    // that is still going.
    DeliverFrame();
    ClickItem(Item<wxRadioButton>(kTriggerVideoRadio));
    EXPECT_EQ(AppTriggerSession().mode, kTriggerVideo);
    EXPECT_EQ(AppTriggerSession().state, kTriggerIdle);
    EXPECT_TRUE(Item<wxWindow>(kAutoExposureBox)->IsShown());
    // Free-running frames again, without any trigger.
    EXPECT_GT(CentreGrey(), 5.0);
}

TEST_F(TriggerGroupTest, BadEntriesTellAndWriteNothing) {
    StartPull();
    EnterTriggerMode("20");
    // The exposure before the bad entries is the baseline; after each refused click the camera
    // must still hold it.
    uint32_t before = 0;
    ASSERT_EQ(camera_->get_ExpoTime(&before), 0);
    // A null key means that only the number of messages is checked and not the text. That is the
    // case for the two out-of-range entries, 4295 s and a count of 65535.
    struct Case {
        int field;
        const char* text;
        int button;
        const char* key;
    } cases[] = {
        {kTriggerSeconds, "-1", kTriggerSingle, "ids_exptimeinvalid"},
        {kTriggerSeconds, "nan", kTriggerLoop, "ids_exptimeinvalid"},
        {kTriggerSeconds, "4295", kTriggerSingle, nullptr},
        {kTriggerCount, "65535", kTriggerMultiple, nullptr},
        {kTriggerCount, "12a", kTriggerMultiple, "ids_integerinvalid"},
    };
    for (const Case& c : cases) {
        // All four fields go back to valid values first, then one is spoiled. The single message
        // can therefore come only from the field under test and not from a leftover of the
        // previous case.
        ASSERT_TRUE(PaneDialogDriver::Type(group_, kTriggerSeconds, "0")());
        ASSERT_TRUE(PaneDialogDriver::Type(group_, kTriggerMilliseconds, "20")());
        ASSERT_TRUE(PaneDialogDriver::Type(group_, kTriggerMicroseconds, "0")());
        ASSERT_TRUE(PaneDialogDriver::Type(group_, kTriggerCount, "2")());
        ASSERT_TRUE(PaneDialogDriver::Type(group_, c.field, c.text)());
        driver_.messages.clear();
        // Queued before the click, because the message box is modal and the click returns only
        // after it has been closed.
        driver_.Run({driver_.CloseMessage()});
        ClickItem(Item<wxButton>(c.button));
        EXPECT_TRUE(driver_.Finished()) << c.text;
        ASSERT_EQ(driver_.messages.size(), 1u) << c.text;
        if (c.key) {
            EXPECT_EQ(driver_.messages[0], lingo_string_utf8(c.key)) << c.text;
        }
        EXPECT_EQ(AppTriggerSession().state, kTriggerIdle) << c.text;
        uint32_t after = 0;
        ASSERT_EQ(camera_->get_ExpoTime(&after), 0);
        EXPECT_EQ(after, before) << c.text;
    }
    // count looks the key up without creating it; indexing the map would insert the very entry
    // that must be absent.
    EXPECT_EQ(profile_.ints.count("CameraTrigger\\SeqNum"), 0u);
}

// The sheet behind Options plans a Multiple run: step 0 takes the typed exposure, step 1 waits its delay
// and sets its own exposure and gain, step 2 keeps step 1's; the countdown shows the delay and the status
// the counted frames.
TEST_F(TriggerGroupTest, OptionsSheetPlansAMultipleRunStepByStep) {
    std::vector<std::pair<uint32_t, uint32_t>> countdowns;
    std::vector<uint32_t> counted;
    TriggerLiveLink link;
    // The callbacks write into local vectors, so the link is cleared at the end of the test,
    // before these go out of scope. A delay of 300 ms is reported as a total of 3 in mode 3.
    link.countdown = [&](uint32_t total, uint32_t mode) { countdowns.emplace_back(total, mode); };
    // Packs both numbers into one: frame 3 of 3 becomes 3 * 1000 + 3 = 3003, the value expected
    // last.
    link.status = [&](uint32_t count, uint32_t expected, int) { counted.push_back(count * 1000 + expected); };
    // Stands in for the application's own opening of the sheet. The sheet reports its number of
    // steps through the callback, which is how the group's count field comes to show 3.
    link.showSheet = [&] {
        CTriggerSheet sheet(frame_, camera_, model_->name, &profile_,
                            [&](size_t steps) { group_->SetSequenceLength(steps); });
        sheet.ShowModal();
        return true;
    };
    SetTriggerLiveLink(link);
    StartPull();
    EnterTriggerMode("20");
    auto* options = Item<wxButton>(kTriggerOptions);
    ASSERT_TRUE(options && options->IsShown() && options->IsEnabled());
    uint16_t gainMin = 0, gainMax = 0, gainDef = 0;
    ASSERT_EQ(camera_->get_ExpoAGainRange(&gainMin, &gainMax, &gainDef), 0);
    const uint16_t planGain = static_cast<uint16_t>(gainMin * 2);

    // Looks the page up afresh at each use and gives null while no sheet is open, which the first
    // step uses to wait for it.
    auto page = [] {
        auto* sheet = PaneDialogDriver::OpenDialog<CTriggerSheet>();
        return sheet ? sheet->SequencePage() : nullptr;
    };
    // The cell's dialog: the exposure dialog in seconds for this camera's long exposures, gain, delay.
    using Finder = wxDialog* (*)();
    using Fields = std::vector<std::pair<int, std::string>>;
    // Returns three steps for one cell of row 1: open its dialog, fill the fields, press OK. The
    // first step also waits until no message box is open, so the edits start only after the
    // refused Apply has been dismissed.
    auto editCell = [&](int column, Finder find, Fields fields) {
        return std::vector<PaneDialogDriver::Step>{
            [&, column] {
                if (!page() || PaneDialogDriver::OpenMessage()) return false;
                // Opened from the event loop, so the driver's next steps can work in the cell's dialog.
                CSequencePage* cellPage = page();
                cellPage->CallAfter([cellPage, column] { cellPage->EditCell(1, column); });
                return true;
            },
            [find, fields] {
                wxDialog* dialog = find();
                if (!dialog) return false;
                // Fields the dialog does not have are skipped, so one list of seconds,
                // milliseconds and microseconds serves either exposure dialog.
                for (const auto& [field, text] : fields)
                    if (dialog->FindWindow(field) && !PaneDialogDriver::Type(dialog, field, text)())
                        return false;
                return true;
            },
            [find] {
                wxDialog* dialog = find();
                if (!dialog) return false;
                PaneDialogDriver::ClickButton(dialog->FindWindow(wxID_OK));
                return true;
            }};
    };
    // Tries the dialog with a seconds field first and falls back to the plain one, so the test
    // does not depend on which of them the camera's range calls for.
    const Finder exposureDialog = []() -> wxDialog* {
        if (auto* dialog = PaneDialogDriver::OpenDialog<CExposureTimeSecDlg>()) return dialog;
        return PaneDialogDriver::OpenDialog<CExposureTimeDlg>();
    };
    const Finder gainDialog = []() -> wxDialog* { return PaneDialogDriver::OpenDialog<CGainDlg>(); };
    const Finder delayDialog = []() -> wxDialog* { return PaneDialogDriver::OpenDialog<CDelayDlg>(); };
    std::vector<PaneDialogDriver::Step> steps = {
        [&] {
            if (!page()) return false;
            dynamic_cast<wxChoice*>(page()->FindWindow(kSequenceType))->SetSelection(kSequencerPlan);
            return PaneDialogDriver::Type(page(), kSequenceNumber, "3")();
        },
        [&] {
            // Return commits the typed number of steps; the list must have grown to three rows
            // before step 1 can be edited.
            wxUIActionSimulator keys;
            keys.Char(WXK_RETURN);
            GuiSettle(kGuiStepSettleRounds);
            return dynamic_cast<CSequenceStepList*>(page()->FindWindow(kSequenceList))->RowCount() == 3;
        },
        // Apply with step 1 still without an exposure is refused and keeps the sheet open.
        [&] {
            PaneDialogDriver::ClickButton(
                PaneDialogDriver::OpenDialog<CTriggerSheet>()->FindWindow(wxID_APPLY));
            return true;
        },
        driver_.CloseMessage(),
    };
    for (auto& more :
         {editCell(1, exposureDialog,
                   {{kEntrySeconds, "0"}, {kEntryMilliseconds, "30"}, {kEntryMicroseconds, "0"}}),
          editCell(2, gainDialog, {{kEntryMilliseconds, std::to_string(planGain)}}),
          editCell(3, delayDialog, {{kDelayMilliseconds, "300"}})})
        steps.insert(steps.end(), more.begin(), more.end());
    steps.push_back([&] {
        // Waits until the last cell dialog is done and no message is open, then accepts the whole
        // plan with OK.
        if (PaneDialogDriver::OpenMessage() || !PaneDialogDriver::OpenDialog<CTriggerSheet>()) return false;
        PaneDialogDriver::ClickButton(PaneDialogDriver::OpenDialog<CTriggerSheet>()->FindWindow(wxID_OK));
        return true;
    });
    driver_.Run(steps);
    // The queued steps run inside this click, which opens the modal sheet and returns once the
    // last step has closed it.
    ClickItem(options);
    ASSERT_TRUE(driver_.Finished());
    // The one message comes from the early Apply, when step 1 had no exposure; the final OK raised
    // none.
    ASSERT_EQ(driver_.messages.size(), 1u);
    EXPECT_EQ(driver_.messages[0], lingo_string_utf8("ids_exptimeempty"));

    const TriggerSession& session = AppTriggerSession();
    EXPECT_EQ(session.sequencerMode, kSequencerPlan);
    ASSERT_EQ(session.sequencerSet.steps.size(), 3u);
    // A step holds its exposure in microseconds, its gain and its delay in milliseconds, so the
    // typed 30 ms is 30000 and the delay stays 300.
    EXPECT_EQ(session.sequencerSet.steps[1], (SequencerStep{30000, planGain, 300}));
    EXPECT_EQ(Item<wxButton>(kTriggerMultiple)->GetLabel(), lingo_string_utf8("ids_squ"));
    EXPECT_EQ(Item<wxTextCtrl>(kTriggerCount)->GetValue(), "3");
    // The plan is kept for the model and offered again when the camera opens next time.
    SequencerSet stored;
    ASSERT_TRUE(LoadCurrentSequencerSet(&profile_, model_->name, &stored));
    EXPECT_EQ(stored.steps, session.sequencerSet.steps);

    ClickItem(Item<wxButton>(kTriggerMultiple));
    ASSERT_EQ(session.state, kTriggerBurst);
    uint32_t time = 0;
    ASSERT_EQ(camera_->get_ExpoTime(&time), 0);
    // Step 0 has no exposure of its own in the plan and runs with the 20 ms typed in the group.
    EXPECT_EQ(time, 20000u);
    // The first frame belongs to step 0 and the second to step 1, so after both the camera must
    // hold step 1's exposure and gain.
    DeliverFrame();
    DeliverFrame();
    // Step 1 first waited its 300 ms, shown as a delay countdown, then took its own exposure and gain.
    EXPECT_EQ(std::count(countdowns.begin(), countdowns.end(), std::make_pair(3u, 3u)), 1);
    ASSERT_EQ(camera_->get_ExpoTime(&time), 0);
    EXPECT_EQ(time, 30000u);
    uint16_t gain = 0;
    ASSERT_EQ(camera_->get_ExpoAGain(&gain), 0);
    EXPECT_EQ(gain, planGain);
    DeliverFrame();
    EXPECT_EQ(session.state, kTriggerIdle);
    EXPECT_EQ(group_->CountedFrames(), 3);
    ASSERT_FALSE(counted.empty());
    EXPECT_EQ(counted.back(), 3003u);
    // Step 2 keeps step 1's exposure.
    ASSERT_EQ(camera_->get_ExpoTime(&time), 0);
    EXPECT_EQ(time, 30000u);
    SetTriggerLiveLink({});
}

// The delay and name dialogs of the sequencer page: typed delays in milliseconds, bad ones refused; a name
// the library already holds refused.
class TriggerSheetDialogs : public ::testing::Test {
  protected:
    // These dialogs need wx but no camera, so the toolkit is started once for the suite and the
    // pane fixture is not used.
    static void SetUpTestSuite() { ASSERT_TRUE(StartWxForTests()) << "needs an X display"; }
    void SetUp() override { ASSERT_TRUE(lingo_init(SourcePath("resources/lingo"), "en")); }
    PaneDialogDriver driver_;
};

TEST_F(TriggerSheetDialogs, DelaysAndNamesAreCheckedBeforeOk) {
    // Seconds and milliseconds add up: 1.5 s and 250 ms give 1750. An empty field counts as 0, and
    // two empty ones make an accepted delay of 0. The entry "4295e3" is 4295000000 ms, more than
    // 32 bits hold, and is refused.
    struct Case {
        const char *seconds, *milliseconds;
        bool accepted;
        uint32_t result;
    } cases[] = {
        {"1.5", "250", true, 1750}, {"", "", true, 0},     {"-1", "0", false, 0},
        {"nan", "", false, 0},      {"", "12a", false, 0}, {"4295e3", "", false, 0},
    };
    for (const Case& c : cases) {
        CDelayDlg dialog(nullptr);
        driver_.messages.clear();
        std::vector<PaneDialogDriver::Step> steps = {
            PaneDialogDriver::Type(&dialog, kDelaySeconds, c.seconds),
            PaneDialogDriver::Type(&dialog, kDelayMilliseconds, c.milliseconds),
            driver_.Click(&dialog, wxID_OK)};
        // A refused OK shows a message and leaves the dialog open. Without the two extra steps,
        // one to close the message and one to cancel, ShowModal would not return.
        if (!c.accepted) {
            steps.push_back(driver_.CloseMessage());
            steps.push_back(driver_.Click(&dialog, wxID_CANCEL));
        }
        driver_.Run(steps);
        const int answer = dialog.ShowModal();
        EXPECT_TRUE(driver_.Finished()) << c.seconds << " " << c.milliseconds;
        EXPECT_EQ(answer == wxID_OK, c.accepted) << c.seconds << " " << c.milliseconds;
        if (c.accepted) {
            EXPECT_EQ(dialog.result, c.result) << c.seconds << " " << c.milliseconds;
        }
        if (!c.accepted) {
            EXPECT_EQ(driver_.messages, std::vector<std::string>{lingo_string_utf8("ids_inputv")});
        }
    }

    // The library holds "A". Typing "A" is refused with a message, and the same dialog then
    // accepts "a", so names that differ only in case count as different.
    const std::vector<SequencerSet> library = {{u"A", {{1000, 0, 0}}}};
    CSequenceNameDlg dialog(nullptr, library, wxString());
    driver_.messages.clear();
    driver_.Run({PaneDialogDriver::Type(&dialog, CNameDlg::kNameEditId, "A"), driver_.Click(&dialog, wxID_OK),
                 driver_.CloseMessage(), PaneDialogDriver::Type(&dialog, CNameDlg::kNameEditId, "a"),
                 driver_.Click(&dialog, wxID_OK)});
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_EQ(driver_.messages, std::vector<std::string>{lingo_string_utf8("ids_errsamename")});
    EXPECT_EQ(dialog.Name(), "a");
}

}  // namespace
