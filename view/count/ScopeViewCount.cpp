// ScopeViewCount.cpp - the view's side of automatic counting: the segmentation run and its undo
// steps, the object labels drawn into the image and the count result pane's link to the view.
#include <wx/app.h>
#include <wx/event.h>
#include <wx/msgdlg.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

#include "commands/CommandNames.h"
#include "controls/PipetteCursor.h"
#include "count/CountAutoDlg.h"
#include "count/CountColorCubeDlg.h"
#include "count/CountHistogramDlg.h"
#include "count/CountResultPane.h"
#include "files/TextServices.h"
#include "measure/layers/LengthUnits.h"
#include "measure/objects/MeasureSettings.h"
#include "platform/lingo/Lingo.h"
#include "view/ScopeView.h"
#include "view/ScopeViewList.h"
#include "view/ViewEnvironment.h"

namespace {

// The first two are values of the label setting, the other two of the labelType setting, so the
// two meanings of 2 never meet. Another label value draws opaque text in the category colour;
// another labelType shows the object's index.
constexpr int kLabelXor = 0;
constexpr int kLabelsOff = 2;
constexpr int kLabelArea = 1;
constexpr int kLabelPerimeter = 2;
// The histogram page reads the values under the cursor from a 3 x 3 window.
constexpr int kHistogramAveraging = 1;

// The identifier of every counting run's steps, process-wide.
int32_t g_segmentationSteps = 0;

// False in astronomy mode or while no result pane exists, so callers may use the pane pointer
// after a true result.
bool CountsResults() {
    return !GetViewEnvironment().astronomy && g_countResultPane;
}

}  // namespace

void CScopeView::BindCountCommands() {
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnCountAuto(); }, kCmdCountAuto);
    m_updateUi.Add([this](wxUpdateUIEvent& e) { e.Enable(!IsLive() && CanCount()); }, kCmdCountAuto);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnCountManual(); }, kCmdCountManual);
    m_updateUi.Add([this](wxUpdateUIEvent& e) { e.Enable(CanCountManually()); }, kCmdCountManual);
}

// A running segmentation counts as countable before the image is looked at; otherwise the image
// must be 24-bit or deep RGB. An open manual count rules out both.
bool CScopeView::CanCount() const {
    if (m_manualDlg) return false;
    if (m_segRun) return true;
    if (!m_image || !HasImage()) return false;
    const int bits = DibHeader(m_image.get())->biBitCount;
    return bits == 24 || IsDeepRgbBitCount(bits);
}

void CScopeView::OnCountAuto() {
    if (m_segToolWnd || !CanCount() || IsLive()) return;
    const BitmapInfoHeader& header = *DibHeader(m_image.get());
    // The product is formed in 64 bits: 50,000 x 50,000 pixels is 2,500,000,000, beyond a 32-bit
    // int. An existing run skips the limit because it was already started on this image.
    if (!m_segRun && int64_t(header.biWidth) * DibHeight(header) > kSegmMaxPixels) {
        constexpr int64_t kMillion = 1'000'000;
        wxMessageBox(wxString::Format(wxString::FromUTF8(lingo_string_utf8("ids_toolargetocount")),
                                      int(kSegmMaxPixels / kMillion)),
                     wxTheApp->GetAppDisplayName(), wxOK | wxICON_WARNING, this);
        return;
    }
    // Counting, calibration and the other tool windows of every view close first.
    for (CScopeView* view : ScopeViewList())
        if (view->m_toolWindowsClosable && view->m_segToolWnd) view->m_segToolWnd->Close();
    m_segToolWnd = new CCountAutoDlg(this, this);
    m_segToolWnd->CentreOnParent();
    m_segToolWnd->Show();
    Refresh(false);
}

// Does nothing when a run exists, so RunSegmentation and SegmentAtPoint can call it each time.
// Callers test m_segRun afterwards, as initialisation can fail.
void CScopeView::StartSegmentation() {
    if (m_segRun || !m_image) return;
    // The first step keeps the image as it was before the count.
    BeforeImageChange();
    const CountGlobal& settings = GetViewEnvironment().counting;
    const SegmGlobal global{settings.scene, settings.separation, settings.withHoles ? 1 : 0,
                            settings.border ? 1 : 0};
    m_segRun = pwx_segm_init(m_image.get(), &global);
    if (!m_segRun) return;
    // The number is drawn only after initialisation succeeded, and it ties the library's split
    // step to the undo entry pushed below.
    const int32_t step = NextSegmentationStep();
    pwx_segm_split_add(m_segRun, m_image.get(), nullptr, 0, step);
    UndoHistories::Instance().PushUndoEntry(this, lingo_string_utf8("ids_objcount"), nullptr,
                                            kUndoSegmentationStart, step);
}

// The counter is shared by all views and incremented before use, so the first step is 1 and two
// views never get the same number.
int32_t CScopeView::NextSegmentationStep() {
    return ++g_segmentationSteps;
}

// Ends the run and removes its traces: undo steps, object split, selection, categories and dialog.
// It also works without a run, clearing whatever is left.
void CScopeView::EndSegmentation() {
    if (m_segRun) {
        // The member is null before the run is freed, so nothing reached from here on can find the
        // old pointer.
        pwx_segm_fini(std::exchange(m_segRun, nullptr));
        UndoHistories& histories = UndoHistories::Instance();
        if (UndoHistory* history = histories.FindUndoHistory(this)) {
            auto first = std::find_if(history->entries.begin(), history->entries.end(),
                                      [](const UndoEntry& e) { return e.kind == kUndoSegmentationStart; });
            if (first != history->entries.end()) {
                const int32_t index = int32_t(first - history->entries.begin());
                // Steps from the start entry onward refer to the freed run and are dropped. With
                // the start entry at index 3 and current at 5, current becomes 2 and entries 3 and
                // up go; a current already below 3 stays.
                if (history->current > index - 1) history->current = index - 1;
                history->entries.erase(first, history->entries.end());
                histories.ShowUndoHistory(histories.ShownView());
            }
        }
    }
    // Taken before the members are cleared, because afterwards nothing would tell that the pane
    // has rows to refresh.
    const bool hadCount = !m_countCategories.empty() || m_segToolWnd;
    EndObjectSplit();
    m_segSelection.clear();
    m_countCategories.clear();
    if (CCountAutoDlg* dialog = std::exchange(m_segToolWnd, nullptr)) {
        dialog->ForgetView();
        dialog->Destroy();
    }
    if (hadCount) UpdateCountResults();
}

void CScopeView::CountDialogGone() {
    m_segToolWnd = nullptr;
}

// Draws the labels into the image itself, so the display cache must be dropped before the repaint.
// Labels already in the image are not removed here; CountUnitChanged calls pwx_segm_outimg first
// for that.
void CScopeView::RefreshSegmentation(bool clearSelection) {
    if (clearSelection) m_segSelection.clear();
    DrawSegmentLabels();
    InvalidateDisplayCache();
    Refresh(false);
    UpdateCountResults();
}

void CScopeView::UpdateCountResults() {
    if (CountsResults() && g_countResultPane->Attached() == this) g_countResultPane->UpdateResults();
}

void CScopeView::ActivateCountResults() {
    if (!CountsResults()) return;
    CountViewHost* shown = IsLive() ? nullptr : this;
    // A still view is attached again even when it is already the pane's view; only a live view
    // with nothing attached is skipped.
    if (g_countResultPane->Attached() != shown || shown) g_countResultPane->Attach(shown);
}

void CScopeView::CountUnitChanged() {
    if (!m_segRun) return;
    // Labels are redrawn over a fresh overlay; without labels only the result rows change.
    if (GetViewEnvironment().counting.label != kLabelsOff) {
        pwx_segm_outimg(m_segRun, m_image.get());
        RefreshSegmentation(false);
        return;
    }
    if (CountsResults() && g_countResultPane->Attached() == this) g_countResultPane->FillList();
}

void CScopeView::DetachCountResults() {
    // Tests the pane directly instead of through CountsResults, so the view is detached in
    // astronomy mode too.
    if (g_countResultPane && g_countResultPane->Attached() == this) g_countResultPane->Attach(nullptr);
}

void CScopeView::DrawSegmentLabels() {
    const CountGlobal& settings = GetViewEnvironment().counting;
    if (!m_segRun || !m_image) return;
    // With labels off, selected objects are still marked, by their index in inverted text.
    if (settings.label == kLabelsOff && m_segSelection.empty()) return;
    CountObjectRecord* records = nullptr;
    const int32_t count = pwx_segm_result(m_segRun, nullptr, &records);
    if (count <= 0 || !records) {
        // The record array belongs to the caller, so both ways out after the query free it.
        std::free(records);
        return;
    }
    const double c = CountUnitsPerPixel();
    const int decimals = CountDecimals();
    const BitmapInfoHeader& h = *DibHeader(m_image.get());
    const int height = int(DibHeight(h));
    DibTextPainter painter(m_image.get());
    const auto selected = [this](int32_t id) {
        return std::find(m_segSelection.begin(), m_segSelection.end(), id) != m_segSelection.end();
    };
    for (int32_t i = 0; i < count; ++i) {
        const CountObjectRecord& o = records[i];
        // A selection limits the drawing to its objects; an empty one means every object gets a
        // label.
        if (!m_segSelection.empty() && !selected(o.index)) continue;
        std::string text = std::to_string(o.index);
        uint32_t colour = 0;
        bool invert = true;
        if (settings.label != kLabelsOff) {
            // Areas scale with the square of the unit length: at 0.5 units per pixel, 200 pixels
            // of area give 50, while a perimeter of 200 gives 100.
            if (settings.labelType == kLabelArea)
                text = FormatCountValue(o.area * c * c, decimals);
            else if (settings.labelType == kLabelPerimeter)
                text = FormatCountValue(o.perimeter * c, decimals);
            // An object whose class has no category, negative or past the end of the list, keeps
            // colour 0.
            if (o.cls >= 0 && size_t(o.cls) < m_countCategories.size())
                colour = m_countCategories[size_t(o.cls)].options.labelcolor;
            invert = settings.label == kLabelXor;
        }
        const int x = int(o.x);
        const int y = int(o.y);
        // Object positions count rows from the top, but a positive biHeight stores the bottom row
        // first: in an image 100 rows high, y = 0 is stored row 99.
        const int stored = h.biHeight > 0 ? height - 1 - y : y;
        painter.DrawCentered(wxString::FromUTF8(text), x, stored, colour, invert);
    }
    std::free(records);
}

void CScopeView::ShowSelectedSegments(const std::vector<int32_t>& ids) {
    if (!m_segRun) return;
    const std::vector<int32_t> shown = GetViewEnvironment().astronomy ? std::vector<int32_t>{} : ids;
    // Compares the order as well, so the same ids in another order redraw the labels.
    if (shown == m_segSelection) return;
    m_segSelection = shown;
    // Renews the image from the run before drawing, or the labels of the previous selection would
    // remain in it.
    pwx_segm_outimg(m_segRun, m_image.get());
    DrawSegmentLabels();
    InvalidateDisplayCache();
    Refresh(false);
}

NewCategoryDefaults CScopeView::NewCategory() const {
    ViewProfile* profile = GetViewEnvironment().profile;
    // Without a profile each value reads as absent, which leaves the choice to
    // ReadNewCategoryDefaults.
    return ReadNewCategoryDefaults([profile](const std::string& section, const std::string& name) {
        return profile ? profile->ReadInt(section, name) : std::nullopt;
    });
}

double CScopeView::CountUnitsPerPixel() const {
    // The length of one pixel in the current unit under this view's calibration; DrawSegmentLabels
    // multiplies by it once for perimeters and twice for areas.
    return ToCurrentUnitLength(1.0, m_layers.calibration.resolution);
}

std::u16string CScopeView::CountPixelUnitName() const {
    return LengthUnits()[0].name;
}

int CScopeView::CountDecimals() const {
    return GetMeasureSettings().decimals;
}

int CScopeView::CountScene() const {
    return GetViewEnvironment().counting.scene;
}

std::optional<int64_t> CScopeView::ReadCountProfile(const std::string& section,
                                                    const std::string& name) const {
    ViewProfile* profile = GetViewEnvironment().profile;
    return profile ? profile->ReadInt(section, name) : std::nullopt;
}

void CScopeView::WriteCountProfile(const std::string& section, const std::string& name, int64_t value) {
    if (ViewProfile* profile = GetViewEnvironment().profile) profile->WriteInt(section, name, value);
}

void CScopeView::RunSegmentation(const SegmentParams& params, const SegmClassFilter& filter) {
    StartSegmentation();
    if (!m_segRun) return;
    // A colour cube without ranges has nothing to classify, so no class method is built and the
    // filter is not used.
    if (params.method == kSegmColorCube && params.ranges.empty()) {
        pwx_segm_inimg(m_segRun, m_image.get());
    } else {
        const SegmClassMethod method = BuildSegmClassMethod(params);
        pwx_segm_render(m_segRun, m_image.get(), &method, &filter);
    }
    InvalidateDisplayCache();
    Refresh(false);
}

// Reads the three values under a client position, starting a run if there is none yet. They stay
// -1 without a count dialog or when neither the colour cube nor the histogram page is open, and
// CountPickMouseDown takes a negative first value as no pick.
std::array<int32_t, 3> CScopeView::SegmentAtPoint(ViewPoint client) {
    std::array<int32_t, 3> values = {-1, -1, -1};
    if (!m_segToolWnd) return values;
    const ViewPoint at = ScrolledToImage(ClientToScrolled(client));
    StartSegmentation();
    if (m_segToolWnd->ColorCubeDialog())
        pwx_segm_pos(m_segRun, 1, at.x, at.y, m_pickAveraging, &values[0], &values[1], &values[2]);
    else if (CCountHistogramDlg* page = m_segToolWnd->HistogramDialog())
        pwx_segm_pos(m_segRun, page->Rgb() ? 1 : 0, at.x, at.y, kHistogramAveraging, &values[0], &values[1],
                     &values[2]);
    return values;
}

bool CScopeView::CountPickMouseDown(ViewPoint point) {
    if (!m_segToolWnd || !m_segToolWnd->HasMethodDialog() || !m_pickMode) return false;
    const std::array<int32_t, 3> colour = SegmentAtPoint(point);
    if (colour[0] < 0) return false;
    // The click counts as handled even when another method page is open; only the colour cube
    // collects the colour.
    if (CCountColorCubeDlg* page = m_segToolWnd->ColorCubeDialog())
        page->AddColorAtPoint(colour[0], colour[1], colour[2]);
    return true;
}

bool CScopeView::CountPickMouseMove(ViewPoint point) {
    if (!m_segToolWnd) return false;
    // Values follow the cursor while picking, and on the histogram page even without pick mode.
    const bool picking = m_segToolWnd->HasMethodDialog() && m_pickMode;
    if (!picking && !m_segToolWnd->HistogramDialog()) return false;
    if (!IsPointInImage(point)) {
        // Three times -1 tells the dialog that no pixel is under the cursor, replacing the last
        // values shown.
        m_segToolWnd->ShowPixelColor(-1, -1, -1);
        return false;
    }
    SetCursor(PickCursor());
    const std::array<int32_t, 3> colour = SegmentAtPoint(point);
    m_segToolWnd->ShowPixelColor(colour[0], colour[1], colour[2]);
    return true;
}

const wxCursor& CScopeView::PickCursor() {
    // Loaded at first use and kept, since mouse moves ask for it repeatedly; a failed load is
    // tried again at the next call.
    if (!m_pickCursor.IsOk()) m_pickCursor = LoadPipetteCursor();
    return m_pickCursor;
}
