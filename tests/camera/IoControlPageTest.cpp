// The I/O line page of the trigger sheet on a simulated ZG410 with four I/O lines, opened from the trigger
// group's "Options..." and driven with the mouse and keys: what each line enables, and what Apply writes to
// the device, in order, up to the first bad field.
#include <gtest/gtest.h>
#include <wx/bookctrl.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <string>
#include <tuple>
#include <vector>

#include "camera/trigger/IoControlPage.h"
#include "camera/trigger/TriggerGroup.h"
#include "camera/trigger/TriggerLink.h"
#include "camera/trigger/TriggerSheet.h"
#include "platform/usb/IoLineRequests.h"
#include "tests/camera/PaneCameraFixture.h"

namespace {

constexpr uint16_t kIoLinesZg410 = 0x7F3B;
constexpr uint32_t kIoLines = 4;
constexpr uint32_t kInputActivation = 10;
constexpr uint32_t kCounterValue = 22;
constexpr uint32_t kCounterSource = 20;

const ModelInfo* RegisterIoLinesZg410() {
    if (const ModelEntry* known = ModelTable::Instance().Find(kVendorFamily, kIoLinesZg410))
        return &known->info;
    ModelInfo row = ModelTable::Instance().Find(kVendorFamily, 0x14C8)->info;
    row.name = u"ZG410 with I/O lines (test)";
    row.code = "ZG410IO";
    row.ioctrol = kIoLines;
    row.pid[0] = kIoLinesZg410;
    row.pid[1] = 0;
    return ModelTable::Instance().Register(row, nullptr);
}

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
    void SetUp() override {
        AppTriggerSession() = TriggerSession{};
        OpenCamera(RegisterIoLinesZg410());
        ShowPane();
        group_ = pane_->TriggerGroup();
        ASSERT_NE(group_, nullptr);
        TriggerLiveLink link;
        link.showSheet = [this] {
            CTriggerSheet sheet(frame_, camera_, model_->name, &profile_, [](size_t) {});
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

    // Opens the sheet from "Options...", shows its I/O page and runs `steps` there; Cancel closes it.
    void RunOnPage(std::vector<PaneDialogDriver::Step> steps) {
        std::vector<PaneDialogDriver::Step> all = {[] {
            auto* sheet = PaneDialogDriver::OpenDialog<CTriggerSheet>();
            if (!sheet || !sheet->IoControlPage()) return false;
            wxBookCtrlBase* book = sheet->GetBookCtrl();
            book->SetSelection(size_t(book->FindPage(sheet->IoControlPage())));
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

    std::vector<IoWrite> IoWrites() const {
        std::vector<IoWrite> writes;
        for (const sim::SimRequest& r : sim_.device->requests()) {
            if (r.in || r.request != usb::kRequestIoWrite || r.data.size() < usb::kIoValueBytes) continue;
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

    CCameraTriggerDlg* group_ = nullptr;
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

}  // namespace
