// The I/O line page of the trigger sheet on a simulated ZG410 with four I/O lines, opened from the trigger
// group's "Options..." and driven with the mouse and keys: what each line enables, and what Apply writes to
// the device, in order, up to the first bad field.
#include <gtest/gtest.h>
#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <string>
#include <tuple>
#include <vector>

#include "camera/EntryChecks.h"
#include "camera/trigger/IoAdvancedPage.h"
#include "camera/trigger/IoControlPage.h"
#include "camera/trigger/TriggerGroup.h"
#include "camera/trigger/TriggerLink.h"
#include "camera/trigger/TriggerSheet.h"
#include "platform/usb/IoLineRequests.h"
#include "tests/camera/IoLinesModel.h"
#include "tests/camera/PaneCameraFixture.h"

namespace {

constexpr uint32_t kInputActivation = 10;
constexpr uint32_t kCounterValue = 22;
constexpr uint32_t kCounterSource = 20;
constexpr uint32_t kLastIoLineCode = 40;
constexpr uint8_t kUartOutRequest = 0xEC;
constexpr uint32_t kUartEnable = 42, kUartLineMode = 46;
constexpr uint32_t kExposureActiveMode = 48, kExposureEndLine = 52;

using IoWrite = std::tuple<uint32_t, uint32_t, uint32_t>;  // line, code, value

// Selects an entry with the change notice a user's choice sends.
void Choose(wxWindow* page, int id, int index) {
    auto* list = static_cast<wxChoice*>(page->FindWindow(id));
    list->SetSelection(index);
    wxCommandEvent event(wxEVT_CHOICE, id);
    event.SetEventObject(list);
    event.SetInt(index);
    list->ProcessWindowEvent(event);
}

bool Enabled(wxWindow* page, int id) {
    return page->FindWindow(id)->IsEnabled();
}

class IoControlPageTest : public PaneCameraFixture {
  protected:
    static constexpr int kSoftwareIoSource = 5;
    void SetUp() override {
        AppTriggerSession() = TriggerSession{};
        OpenCamera(RegisterIoLinesZg410());
        // Its lines are trigger sources; the last one, the software trigger, is chosen.
        profile_.ints["CameraTrigger\\IoSource"] = kSoftwareIoSource;
        ShowPane();
        group_ = pane_->TriggerGroup();
        ASSERT_NE(group_, nullptr);
        TriggerLiveLink link;
        link.showSheet = [this] {
            CTriggerSheet sheet(frame_, camera_, model_->name, &profile_, [](size_t) {});
            sheet.AddAdvancedPage(&uart_, [this] { group_->OnTriggerMixChanged(); });
            sheet.ShowModal();
            return true;
        };
        SetTriggerLiveLink(link);
        StartPull();
        ClickItem(FindControl<wxRadioButton>(group_, kTriggerModeRadio));
        ASSERT_EQ(AppTriggerSession().mode, kTriggerSoftware);
    }
    void TearDown() override {
        SetTriggerLiveLink({});
        PaneCameraFixture::TearDown();
    }

    // Opens the sheet from "Options...", shows its I/O page (or its advanced page) and runs `steps` there;
    // Cancel closes it.
    void RunOnPage(std::vector<PaneDialogDriver::Step> steps, bool advanced = false) {
        std::vector<PaneDialogDriver::Step> all = {[advanced] {
            auto* sheet = PaneDialogDriver::OpenDialog<CTriggerSheet>();
            if (!sheet || !sheet->IoControlPage() || !sheet->AdvancedPage()) return false;
            wxBookCtrlBase* book = sheet->GetBookCtrl();
            wxWindow* page =
                advanced ? static_cast<wxWindow*>(sheet->AdvancedPage()) : sheet->IoControlPage();
            book->SetSelection(size_t(book->FindPage(page)));
            GuiSettle(kGuiStepSettleRounds);
            return true;
        }};
        all.insert(all.end(), steps.begin(), steps.end());
        all.push_back([] {
            auto* sheet = PaneDialogDriver::OpenDialog<CTriggerSheet>();
            if (!sheet || PaneDialogDriver::OpenMessage()) return false;
            PaneDialogDriver::ClickButton(sheet->FindWindow(wxID_CANCEL));
            return true;
        });
        driver_.Run(all);
        ClickItem(FindControl<wxButton>(group_, kTriggerOptions));
        ASSERT_TRUE(driver_.Finished());
    }

    static CIoControlPage* Page() {
        auto* sheet = PaneDialogDriver::OpenDialog<CTriggerSheet>();
        return sheet ? sheet->IoControlPage() : nullptr;
    }

    // Clicks Apply after clearing the device's journal.
    PaneDialogDriver::Step Apply() {
        return [this] {
            sim_.device->clearJournal();
            PaneDialogDriver::ClickButton(
                PaneDialogDriver::OpenDialog<CTriggerSheet>()->FindWindow(wxID_APPLY));
            return true;
        };
    }

    // The writes of I/O controls `first` to `last`; by default those of the I/O line page, which Apply
    // writes before the advanced page's.
    std::vector<IoWrite> IoWrites(uint32_t first = 0, uint32_t last = kLastIoLineCode) const {
        std::vector<IoWrite> writes;
        for (const sim::SimRequest& r : sim_.device->requests()) {
            if (r.in || r.request != usb::kRequestIoWrite || r.data.size() < usb::kIoValueBytes ||
                r.value < first || r.value > last)
                continue;
            writes.emplace_back(
                r.index, r.value,
                r.data[0] | (r.data[1] << 8) | (r.data[2] << 16) | (uint32_t{r.data[3]} << 24));
        }
        return writes;
    }

    // True once Apply wrote its last setting, the counter source, and showed no message.
    static bool AppliedAll(const std::vector<IoWrite>& writes) {
        return !PaneDialogDriver::OpenMessage() && !writes.empty() &&
               std::get<1>(writes.back()) == kCounterSource;
    }

    static CIoAdvancedPage* Advanced() {
        auto* sheet = PaneDialogDriver::OpenDialog<CTriggerSheet>();
        return sheet ? sheet->AdvancedPage() : nullptr;
    }

    // The bytes each UART send carried.
    std::vector<std::vector<uint8_t>> UartSends() const {
        std::vector<std::vector<uint8_t>> sends;
        for (const sim::SimRequest& r : sim_.device->requests())
            if (!r.in && r.request == kUartOutRequest) sends.push_back(r.data);
        return sends;
    }

    static PaneDialogDriver::Step Click(int id) {
        return [id] {
            if (PaneDialogDriver::OpenMessage()) return false;
            PaneDialogDriver::ClickButton(Advanced()->FindWindow(id));
            return true;
        };
    }

    static std::string Rx() {
        return static_cast<wxTextCtrl*>(Advanced()->FindWindow(kAdvRx))->GetValue().utf8_string();
    }

    CCameraTriggerDlg* group_ = nullptr;
    UartSettings uart_;
};

// Four lines; the isolated output shows its fixed direction; output modes enable the strobe or user fields.
TEST_F(IoControlPageTest, LinesAndOutputModesEnableTheirFields) {
    std::vector<std::string> lines;
    RunOnPage({[&] {
                   CIoControlPage* page = Page();
                   auto* lineSelect = static_cast<wxChoice*>(page->FindWindow(kIoLineSelect));
                   for (unsigned i = 0; i < lineSelect->GetCount(); ++i)
                       lines.push_back(lineSelect->GetString(i).utf8_string());
                   Choose(page, kIoLineSelect, 1);
                   EXPECT_FALSE(Enabled(page, kIoGpioMode));
                   EXPECT_EQ(static_cast<wxChoice*>(page->FindWindow(kIoGpioMode))->GetSelection(), 1);
                   for (int id : {kIoInputActivation, kIoDebouncer, kIoTriggerDelay})
                       EXPECT_FALSE(Enabled(page, id)) << id;
                   EXPECT_TRUE(Enabled(page, kIoOutputMode));
                   EXPECT_TRUE(Enabled(page, kIoOutputInverter));
                   struct Case {
                       int mode;
                       bool strobe, user;
                   } cases[] = {{3, false, true}, {2, true, false}, {5, true, false}, {0, false, false}};
                   for (const Case& c : cases) {
                       Choose(page, kIoOutputMode, c.mode);
                       for (int id : {kIoStrobeDelayMode, kIoStrobeDelayTime, kIoStrobeDuration})
                           EXPECT_EQ(Enabled(page, id), c.strobe) << c.mode << " " << id;
                       EXPECT_EQ(Enabled(page, kIoUserValue), c.user) << c.mode;
                   }
                   Choose(page, kIoOutputMode, 2);
                   return true;
               },
               [] {
                   GuiSettle(kGuiStepSettleRounds);
                   return SaveWindowShot(PaneDialogDriver::OpenDialog<CTriggerSheet>(),
                                         "io_control_page.png");
               }});
    EXPECT_EQ(lines, (std::vector<std::string>{
                         lingo_string_utf8("ids_ioctrlii"), lingo_string_utf8("ids_ioctrlio"),
                         lingo_string_utf8("ids_ioctrlg0"), lingo_string_utf8("ids_ioctrlg1")}));
}

// On the isolated input a bad time field stops Apply after the input activation: nothing after it reaches
// the device. Counter values outside 1 to 1023 are refused the same way. (The fields' widths keep numbers
// past 32 bits from being typed at all.)
TEST_F(IoControlPageTest, ApplyStopsAtTheFirstBadField) {
    struct Case {
        int field;
        const char* text;
        const char* key;
    } cases[] = {
        {kIoDebouncer, "20001", "ids_outofrange"}, {kIoDebouncer, "-1", "ids_inputv"},
        {kIoDebouncer, "12a", "ids_inputv"},       {kIoTriggerDelay, "99999999", "ids_outofrange"},
        {kIoCounterValue, "0", "ids_outofrange"},  {kIoCounterValue, "1024", "ids_outofrange"},
    };
    std::vector<std::vector<IoWrite>> written;
    std::vector<PaneDialogDriver::Step> steps;
    for (const Case& c : cases) {
        steps.push_back([c] {
            using Entry = std::pair<int, const char*>;
            for (const auto& [field, text] : {Entry{kIoDebouncer, ""}, Entry{kIoTriggerDelay, ""},
                                              Entry{kIoCounterValue, "1"}, Entry{c.field, c.text}})
                if (!PaneDialogDriver::Type(Page(), field, text)()) return false;
            return true;
        });
        steps.push_back(Apply());
        steps.push_back(driver_.CloseMessage());
        steps.push_back([&] {
            written.push_back(IoWrites());
            return true;
        });
    }
    RunOnPage(steps);
    ASSERT_EQ(driver_.messages.size(), std::size(cases));
    ASSERT_EQ(written.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].text);
        EXPECT_EQ(driver_.messages[i], lingo_string_utf8(cases[i].key));
        ASSERT_FALSE(written[i].empty());
        const uint32_t last = std::get<1>(written[i].back());
        // The other time fields are empty, so skipped: the input activation is the last write.
        EXPECT_EQ(last, kInputActivation);
        for (const IoWrite& w : written[i])
            EXPECT_NE(std::get<1>(w), kCounterValue);
    }
}

// Apply on GPIO 1 as an output in strobe mode writes its direction and mode to the line, the strobe
// times and the delay mode read from the line (the device's 0) to line 0; in user mode the user value to
// line 0.
TEST_F(IoControlPageTest, StrobeAndUserValuesGoToLineZero) {
    std::vector<IoWrite> strobe, user;
    RunOnPage({
        [] {
            Choose(Page(), kIoLineSelect, 3);
            Choose(Page(), kIoGpioMode, 1);
            Choose(Page(), kIoOutputMode, 2);
            return PaneDialogDriver::Type(Page(), kIoCounterValue, "1")() &&
                   PaneDialogDriver::Type(Page(), kIoStrobeDuration, "100")() &&
                   PaneDialogDriver::Type(Page(), kIoStrobeDelayTime, "50")();
        },
        Apply(),
        [&] {
            strobe = IoWrites();
            return AppliedAll(strobe);
        },
        [] {
            Choose(Page(), kIoOutputMode, 3);
            return PaneDialogDriver::Type(Page(), kIoUserValue, "5")();
        },
        Apply(),
        [&] {
            user = IoWrites();
            return AppliedAll(user);
        },
    });
    EXPECT_EQ(strobe, (std::vector<IoWrite>{{3, 4, 1},
                                            {3, 8, 0},
                                            {3, 32, 2},
                                            {0, 38, 100},
                                            {0, 36, 50},
                                            {0, 34, 0},
                                            {0, 22, 1},
                                            {0, 30, 0},
                                            {0, 20, 0}}));
    EXPECT_EQ(user, (std::vector<IoWrite>{
                        {3, 4, 1}, {3, 8, 0}, {3, 32, 3}, {0, 40, 5}, {0, 22, 1}, {0, 30, 0}, {0, 20, 0}}));
}

// The advanced page comes after the I/O page. A stored baud index past the list shows its last rate, and
// the page writes the UART settings when it opens. "Tx:" is one hexadecimal byte (its low byte sent), "Recv"
// shows two looped-back bytes as a little-endian word, or the count when fewer came back.
TEST_F(IoControlPageTest, AdvancedPageSendsOneUartByteAndReadsTwo) {
    uart_ = UartSettings{true, false, 7};
    std::vector<std::string> captions;
    std::string baud, single, word;
    std::vector<IoWrite> opened;
    std::vector<std::vector<uint8_t>> sent, afterBadText;
    RunOnPage({[&] {
                   wxBookCtrlBase* book = PaneDialogDriver::OpenDialog<CTriggerSheet>()->GetBookCtrl();
                   for (size_t i = 0; i < book->GetPageCount(); ++i)
                       captions.push_back(book->GetPageText(i).utf8_string());
                   baud = static_cast<wxChoice*>(Advanced()->FindWindow(kAdvBaudRate))->GetStringSelection();
                   opened = IoWrites(kUartEnable, kUartLineMode);
                   return PaneDialogDriver::Type(Advanced(), kAdvTx, "1A3")();
               },
               Click(kAdvSend), Click(kAdvRecv),
               [&] {
                   sent = UartSends();
                   single = Rx();
                   if (single.empty()) return false;
                   return PaneDialogDriver::Type(Advanced(), kAdvTx, "G1")();
               },
               Click(kAdvSend), driver_.CloseMessage(),
               [&] {
                   afterBadText = UartSends();
                   return PaneDialogDriver::Type(Advanced(), kAdvTx, "34")();
               },
               Click(kAdvSend), [] { return PaneDialogDriver::Type(Advanced(), kAdvTx, "12")(); },
               Click(kAdvSend), Click(kAdvRecv),
               [&] {
                   word = Rx();
                   if (word == single) return false;
                   auto* sheet = PaneDialogDriver::OpenDialog<CTriggerSheet>();
                   sheet->Refresh();
                   sheet->Update();
                   GuiSettle(kGuiStepSettleRounds);
                   return SaveWindowShot(PaneDialogDriver::OpenDialog<CTriggerSheet>(),
                                         "io_advanced_page.png");
               }},
              true);
    EXPECT_EQ(captions,
              (std::vector<std::string>{lingo_string_utf8("ids_squ"), lingo_string_utf8("ids_ioctrl"),
                                        lingo_string_utf8("ids_adv")}));
    EXPECT_EQ(baud, "115200");
    EXPECT_EQ(opened, (std::vector<IoWrite>{{0, 42, 1}, {0, 44, 4}, {0, 46, 0}}));
    EXPECT_EQ(sent, (std::vector<std::vector<uint8_t>>{{0xA3}}));
    EXPECT_EQ(single, "00000001");
    EXPECT_EQ(driver_.messages, (std::vector<std::string>{lingo_string_utf8("ids_inputv")}));
    EXPECT_EQ(afterBadText, sent);
    EXPECT_EQ(word, "1234");
}

// With the whole-exposure mode the start and end lines are disabled and Apply writes only the mode; with
// the line mode it writes both lines first, and a bad line stops it before any exposure-active write.
// Unticking "Always enable software trigger" in external mode turns the trigger option from external and
// software to external alone and disables the software trigger buttons.
TEST_F(IoControlPageTest, AdvancedPageWritesExposureLinesAndTheMix) {
    profile_.WriteInt("Settings", "TriggerMix", 1);
    Choose(group_, kTriggerSource, 1);
    GuiSettle(kGuiStepSettleRounds);
    int32_t option = 0;
    ASSERT_GE(camera_->get_Option(ZENVOYCAM_OPTION_TRIGGER, &option), 0);
    ASSERT_EQ(option, 3);
    ASSERT_TRUE(FindControl<wxButton>(group_, kTriggerSingle)->IsEnabled());
    std::string lowPower;
    bool linesEnabled = true, mixShown = false;
    std::vector<IoWrite> whole, lines, badLine;
    RunOnPage({[&] {
                   // The I/O page applies first; the device's counter value of 0 would stop it.
                   static_cast<wxTextCtrl*>(Page()->FindWindow(kIoCounterValue))->ChangeValue("1");
                   lowPower = DialogFieldText(Advanced(), kAdvLowPower);
                   mixShown = static_cast<wxCheckBox*>(Advanced()->FindWindow(kAdvMix))->GetValue();
                   Choose(Advanced(), kAdvExposureActiveMode, 1);
                   linesEnabled = Advanced()->FindWindow(kAdvStartLine)->IsEnabled();
                   return true;
               },
               Apply(),
               [&] {
                   whole = IoWrites(kExposureActiveMode, kExposureEndLine);
                   if (whole.empty()) return false;
                   Choose(Advanced(), kAdvExposureActiveMode, 0);
                   return PaneDialogDriver::Type(Advanced(), kAdvStartLine, "10")() &&
                          PaneDialogDriver::Type(Advanced(), kAdvEndLine, "20")();
               },
               Apply(),
               [&] {
                   lines = IoWrites(kExposureActiveMode, kExposureEndLine);
                   if (lines.size() < 3) return false;
                   return PaneDialogDriver::Type(Advanced(), kAdvStartLine, "12a")();
               },
               Apply(), driver_.CloseMessage(),
               [&] {
                   badLine = IoWrites(kExposureActiveMode, kExposureEndLine);
                   return PaneDialogDriver::Type(Advanced(), kAdvStartLine, "10")();
               },
               Click(kAdvMix), Apply()},
              true);
    EXPECT_EQ(lowPower, "2000");
    EXPECT_TRUE(mixShown);
    EXPECT_FALSE(linesEnabled);
    EXPECT_EQ(whole, (std::vector<IoWrite>{{0, 48, 1}}));
    EXPECT_EQ(lines, (std::vector<IoWrite>{{0, 50, 10}, {0, 52, 20}, {0, 48, 0}}));
    EXPECT_EQ(driver_.messages, (std::vector<std::string>{lingo_string_utf8("ids_inputv")}));
    EXPECT_TRUE(badLine.empty());
    ASSERT_GE(camera_->get_Option(ZENVOYCAM_OPTION_TRIGGER, &option), 0);
    EXPECT_EQ(option, 2);
    EXPECT_FALSE(AppTriggerSession().mix);
    EXPECT_EQ(profile_.GetInt("Settings", "TriggerMix", 1), 0);
    for (int id : {kTriggerSingle, kTriggerLoop, kTriggerMultiple})
        EXPECT_FALSE(FindControl<wxButton>(group_, id)->IsEnabled()) << id;
}

// The camera's own list of pixel formats (RAW8 and RAW12) gives the pane the format type of such lists.
TEST_F(IoControlPageTest, TheDevicesOwnFormatsGiveThePaneItsFormatType) {
    constexpr int kFormatTypeDeviceList = 3;
    EXPECT_EQ(pane_->State().caps[CapFormatType], kFormatTypeDeviceList);
}

}  // namespace
