// ProfileDlg.cpp - the line-profile window, its toolbar and exports, and the channel choice.
#include "imaging/analysis/ProfileDlg.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/colordlg.h>
#include <wx/dcmemory.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "commands/CommandNames.h"
#include "imaging/analysis/ProfileGraph.h"
#include "imaging/analysis/WindowCapture.h"
#include "imaging/ops/PddllKey.h"
#include "platform/lingo/LingoDialog.h"
#include "platform/office/ExcelExport.h"
#include "platform/registry/ReplaceFile.h"

namespace {

constexpr int kProfileDialogId = 193;
constexpr int kChannelDialogId = 1379;
constexpr int kToolSize = 16;
constexpr int kProfileGap = 6;
constexpr int kColumns = 4;
const wxSize kGraphSize(560, 300);
const char* const kStatSubKey = "Profile";
const char* const kStatValue = "Stat";

// The one profile window. ShowProfileDialog creates it, closing only hides it, and its destructor
// resets this pointer.
CProfileDlg* g_profileDlg = nullptr;

// One toolbar entry. The tip is a key for ProfileText, and the prefix put before it tells the X
// and Y zoom buttons apart, since they share their keys. Entries with check set become toggle
// buttons whose state UpdateToolbarState keeps.
struct ProfileButton {
    int command;
    const char* prefix;
    const char* tip;
    const char* art;
    bool check;
};

// In toolbar order; 0 is a separator.
constexpr ProfileButton kProfileButtons[] = {
    {kCmdGraphZoomReset, "", "ids_pb11", wxART_GOTO_FIRST, false},
    {0, nullptr, nullptr, nullptr, false},
    {kCmdGraphZoomInX, "X ", "ids_zoomin", wxART_PLUS, false},
    {kCmdGraphZoomOutX, "X ", "ids_zoomout", wxART_MINUS, false},
    {kCmdGraphZoomInY, "Y ", "ids_zoomin", wxART_GO_UP, false},
    {kCmdGraphZoomOutY, "Y ", "ids_zoomout", wxART_GO_DOWN, false},
    {0, nullptr, nullptr, nullptr, false},
    {kCmdGraphCopy, "", "ids_copy", wxART_COPY, false},
    {kCmdGraphCapture, "", "ids_capture", wxART_NEW, false},
    {kCmdGraphSaveAs, "", "ids_saveas", wxART_FILE_SAVE_AS, false},
    {0, nullptr, nullptr, nullptr, false},
    {kCmdGraphExportExcel, "", "ids_exportexcel", wxART_EXECUTABLE_FILE, false},
    {kCmdGraphExport, "", "ids_export", wxART_REPORT_VIEW, false},
    {kCmdGraphProfileLog, "", "ids_mexport", wxART_LIST_VIEW, true},
    {0, nullptr, nullptr, nullptr, false},
    {kCmdGraphBackground, "", "ids_background", wxART_TIP, false},
    {kCmdGraphStatistics, "", "ids_stat", wxART_INFORMATION, true},
};

// Statistics count as shown unless a stored value of zero says otherwise; a missing key, subkey or
// value gives true.
bool ReadStatChoice() {
    const registry::RegKey* key = PddllKey();
    if (!key) return true;
    auto sub = key->OpenSubKey(kStatSubKey);
    if (!sub) return true;
    const std::optional<uint32_t> value = sub->QueryDword(kStatValue);
    return !value || *value != 0;
}

// Without the key or subkey the choice is simply not stored, and nothing is reported.
void WriteStatChoice(bool shown) {
    if (const registry::RegKey* key = PddllKey())
        if (auto sub = key->CreateSubKey(kStatSubKey)) sub->SetDword(kStatValue, shown ? 1 : 0);
}

wxString ProfileText(const char* key) {
    return wxString::FromUTF8(lingo_string_utf8(key));
}

wxString TextFilesFilter() {
    return wxString::Format("Text Files|*.txt|%s|*.*", ProfileText("ids_allfiles"));
}

}  // namespace

// Weighted sum of the three channels, cut to an integer and capped at maximum. Red 200, green 100
// and blue 50 give 58.7 + 59.8 + 5.7 = 124.2, thus 124.
int ProfileLuminance(const ProfileSample& s, int maximum) {
    const int l = int((0.587 * s.green + 0.299 * s.red) + 0.114 * s.blue);
    return std::min(l, maximum);
}

// Writes one line per sample, ended by CR LF. Without colour it holds the luminance alone and
// columns is ignored. With colour it holds the chosen ones of red, green, blue and luminance.
std::string ProfileExportText(const std::vector<ProfileSample>& samples, int maximum, bool coloured,
                              const bool columns[4]) {
    std::string text;
    char field[32];
    for (const ProfileSample& s : samples) {
        if (!coloured) {
            std::snprintf(field, sizeof field, "%d\r\n", ProfileLuminance(s, maximum));
            text += field;
            continue;
        }
        const int values[kColumns] = {s.red, s.green, s.blue, ProfileLuminance(s, maximum)};
        bool firstColumn = true;
        for (int c = 0; c < kColumns; ++c) {
            if (!columns[c]) continue;
            // The tab goes before every written column but the first, so skipped columns leave no
            // gap: values 10, 20, 30 with only red and blue chosen give 10, a tab and 30.
            std::snprintf(field, sizeof field, "%s%d", firstColumn ? "" : "\t", values[c]);
            text += field;
            firstColumn = false;
        }
        text += "\r\n";
    }
    return text;
}

// Rows for the spreadsheet, in the column order of the text export. A coloured profile always gets
// all four columns here, as there is no channel choice on this path.
std::vector<std::vector<int64_t>> ProfileExportRows(const std::vector<ProfileSample>& samples, int maximum,
                                                    bool coloured) {
    std::vector<std::vector<int64_t>> rows;
    rows.reserve(samples.size());
    for (const ProfileSample& s : samples) {
        if (coloured)
            rows.push_back({s.red, s.green, s.blue, ProfileLuminance(s, maximum)});
        else
            rows.push_back({ProfileLuminance(s, maximum)});
    }
    return rows;
}

// Builds one log line: local time stamp, tag if not zero, then the luminances, also for coloured
// profiles. With tag 7 and luminances 10 and 20 the stamp is followed by ", 7: 10,20".
std::string ProfileLogRecord(const std::tm& local, int milliseconds, uint64_t tag,
                             const std::vector<ProfileSample>& samples, int maximum) {
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02dT%02d:%02d:%02d.%03d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, milliseconds);
    std::string line = stamp;
    if (tag != 0) line += ", " + std::to_string(tag);
    for (size_t i = 0; i < samples.size(); ++i)
        line += (i == 0 ? ": " : ",") + std::to_string(ProfileLuminance(samples[i], maximum));
    return line + "\r\n";
}

CChannelDlg::CChannelDlg(wxWindow* parent) : wxDialog(parent, kChannelDialogId, "Select Color") {
    auto* content = new wxBoxSizer(wxVERTICAL);
    // The boxes appear in a different order from the data. The column number ties each one to the
    // index that ProfileExportText uses, so both must be changed together.
    const struct {
        int id;
        const char* label;
        int column;
    } boxes[] = {
        {kRedId, "Red", 0}, {kBlueId, "Blue", 2}, {kGreenId, "Green", 1}, {kBrightnessId, "Brightness", 3}};
    for (const auto& b : boxes) {
        auto* box = new wxCheckBox(this, b.id, b.label);
        box->SetValue(true);
        // Copied into a local because the handler runs long after this loop has ended.
        const int column = b.column;
        box->Bind(wxEVT_CHECKBOX, [this, column](wxCommandEvent& e) {
            columns[column] = e.IsChecked();
            // OK is looked up when a box is clicked, since the buttons are created after the
            // boxes. It stays disabled while no column is chosen, so the dialog cannot be
            // confirmed with an empty choice.
            if (wxWindow* ok = FindWindow(wxID_OK))
                ok->Enable(std::any_of(std::begin(columns), std::end(columns), [](bool c) { return c; }));
        });
        content->Add(box, 0, wxALL, kProfileGap);
    }
    content->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, kProfileGap);
    SetSizerAndFit(content);
    lingo_dialog(this, "IDD_CHANNEL");
    CentreOnParent();
}

CProfileDlg::CProfileDlg(wxWindow* owner, ProfileDlgHost host, bool statistics)
    : wxDialog(owner, kProfileDialogId, "Profile", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      host_(std::move(host)) {
    auto* content = new wxBoxSizer(wxVERTICAL);
    toolbar_ = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTB_HORIZONTAL | wxTB_FLAT);
    const wxSize size = FromDIP(wxSize(kToolSize, kToolSize));
    toolbar_->SetToolBitmapSize(size);
    for (const ProfileButton& b : kProfileButtons) {
        if (!b.command) {
            toolbar_->AddSeparator();
            continue;
        }
        const wxString tip = wxString::FromUTF8(b.prefix) + ProfileText(b.tip);
        toolbar_->AddTool(b.command, tip, wxArtProvider::GetBitmapBundle(b.art, wxART_TOOLBAR, size), tip,
                          b.check ? wxITEM_CHECK : wxITEM_NORMAL);
    }
    toolbar_->Realize();
    content->Add(toolbar_, 0, wxEXPAND);
    graph_ = new CGraphImpl(this, kGraphId, statistics);
    graph_->SetMinSize(FromDIP(kGraphSize));
    content->Add(graph_, 1, wxEXPAND);
    SetSizerAndFit(content);
    lingo_dialog(this, "IDD_PROFILE");
    // Makes a handler from a zoom method and an axis. The returned lambda copies both, as it
    // outlives this call, and refreshes the toolbar because each step can change which zooms are
    // still possible.
    const auto zoom = [this](void (CGraphImpl::*step)(bool), bool xAxis) {
        return [this, step, xAxis](wxCommandEvent&) {
            (graph_->*step)(xAxis);
            UpdateToolbarState();
        };
    };
    toolbar_->Bind(wxEVT_TOOL, zoom(&CGraphImpl::ZoomIn, true), kCmdGraphZoomInX);
    toolbar_->Bind(wxEVT_TOOL, zoom(&CGraphImpl::ZoomOut, true), kCmdGraphZoomOutX);
    toolbar_->Bind(wxEVT_TOOL, zoom(&CGraphImpl::ZoomIn, false), kCmdGraphZoomInY);
    toolbar_->Bind(wxEVT_TOOL, zoom(&CGraphImpl::ZoomOut, false), kCmdGraphZoomOutY);
    toolbar_->Bind(
        wxEVT_TOOL,
        [this](wxCommandEvent&) {
            graph_->ResetZoom();
            UpdateToolbarState();
        },
        kCmdGraphZoomReset);
    // Copy and Capture take the chart as the screen shows it.
    toolbar_->Bind(
        wxEVT_TOOL,
        [this](wxCommandEvent&) {
            // The callback only borrows the picture, which is freed when this handler returns.
            if (DibBuffer picture = CaptureWindowToDib(graph_); picture && host_.copyPicture)
                host_.copyPicture(picture.get());
        },
        kCmdGraphCopy);
    toolbar_->Bind(
        wxEVT_TOOL,
        [this](wxCommandEvent&) {
            // Here the callback takes over ownership of the picture.
            if (DibBuffer picture = CaptureWindowToDib(graph_); picture && host_.openImage)
                host_.openImage(std::move(picture));
        },
        kCmdGraphCapture);
    toolbar_->Bind(
        wxEVT_TOOL, [this](wxCommandEvent&) { OnExportExcel(); }, kCmdGraphExportExcel);
    toolbar_->Bind(
        wxEVT_TOOL, [this](wxCommandEvent&) { OnToggleLog(); }, kCmdGraphProfileLog);
    toolbar_->Bind(
        wxEVT_TOOL, [this](wxCommandEvent&) { OnSaveAs(); }, kCmdGraphSaveAs);
    toolbar_->Bind(
        wxEVT_TOOL, [this](wxCommandEvent&) { OnExport(); }, kCmdGraphExport);
    toolbar_->Bind(
        wxEVT_TOOL,
        [this](wxCommandEvent&) {
            wxColourData data;
            // The colour dialog opens on the present background, and cancelling it leaves the
            // graph as it was.
            data.SetColour(graph_->GetBackColor());
            wxColourDialog dialog(this, &data);
            if (dialog.ShowModal() == wxID_OK) graph_->SetBackColor(dialog.GetColourData().GetColour());
        },
        kCmdGraphBackground);
    toolbar_->Bind(
        wxEVT_TOOL,
        [this](wxCommandEvent&) {
            graph_->ShowStatistics(!graph_->IsStatisticsShown());
            // Stored at once, so that a window created later starts with the same choice.
            WriteStatChoice(graph_->IsStatisticsShown());
            UpdateToolbarState();
        },
        kCmdGraphStatistics);
    // Both the frame's close button and Cancel end in OnClose. Neither event is skipped on, so the
    // default handling does not run and the window lives on hidden.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { OnClose(); });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnClose(); }, wxID_CANCEL);
    UpdateToolbarState();
    CentreOnParent();
}

CProfileDlg::~CProfileDlg() {
    CloseLog();
    // After this ProfileDialog returns null, the other free functions do nothing, and
    // ShowProfileDialog creates a new window.
    if (g_profileDlg == this) g_profileDlg = nullptr;
}

void CProfileDlg::OnClose() {
    // Closing hides the one window; the tip may show again at the next opening.
    tipPending_ = true;
    CloseLog();
    Hide();
}

// May be called with no log open. File and view are cleared together, so logged_ is set only while
// a file is open.
void CProfileDlg::CloseLog() {
    if (log_) std::fclose(log_);
    log_ = nullptr;
    logged_ = nullptr;
}

// Changes which view is followed but fetches no samples; RefreshFromView does that. A hidden
// window keeps its old view, and the live flag is taken over only together with a change of view.
// An open log stays with the view that started it.
void CProfileDlg::FollowView(void* view, bool live) {
    if (!IsShown() || view == tracked_) return;
    tracked_ = view;
    live_ = live;
    UpdateToolbarState();
}

// Only compares addresses, so the view may already be destroyed. The log is checked first because
// it can belong to a view other than the tracked one.
void CProfileDlg::ForgetView(const void* view) {
    if (logged_ == view) CloseLog();
    if (tracked_ != view) return;
    tracked_ = nullptr;
    UpdateToolbarState();
}

// Asks the host for the samples of the tracked view. A negative result leaves the graph as it is
// and may show the tip, zero empties the graph, and a positive result is the largest sample value
// and brings a new curve.
void CProfileDlg::RefreshFromView() {
    if (!tracked_ || !host_.samples) return;
    std::vector<ProfileSample> samples;
    uint64_t tag = 0;
    const int32_t maximum = host_.samples(tracked_, samples, tag);
    if (maximum < 0) {
        if (tipPending_) {
            // Cleared before the message is queued, so further refreshes while it is waiting or
            // open do not queue it again.
            tipPending_ = false;
            // Put off until the current event is done, as a modal box here would hold up the
            // caller in the middle of its refresh.
            CallAfter([this] {
                wxMessageBox(ProfileText("ids_lptips"), GetTitle(), wxOK | wxICON_INFORMATION, this);
            });
        }
        return;
    }
    if (maximum == 0) {
        graph_->SetSamples(nullptr, nullptr, nullptr, nullptr, 0, 0, 0);
        UpdateToolbarState();
        return;
    }
    // Once a profile has been drawn the tip is no longer needed; OnClose arms it again.
    tipPending_ = false;
    if (SetGraphRgbSamples(*graph_, samples, unsigned(maximum), tag)) UpdateToolbarState();
    // Must follow the update of the graph, because LogProfile reads the samples back from there.
    LogProfile();
}

// Derives every changeable button from the graph, the log and the tracked view. Call it after a
// change to one of these, or the buttons show an old state.
void CProfileDlg::UpdateToolbarState() {
    const bool present = graph_->HasSamples();
    toolbar_->EnableTool(kCmdGraphZoomInX, graph_->CanZoomIn(true));
    toolbar_->EnableTool(kCmdGraphZoomOutX, graph_->CanZoomOut(true));
    toolbar_->EnableTool(kCmdGraphZoomInY, graph_->CanZoomIn(false));
    toolbar_->EnableTool(kCmdGraphZoomOutY, graph_->CanZoomOut(false));
    toolbar_->EnableTool(kCmdGraphZoomReset, present);
    toolbar_->EnableTool(kCmdGraphExport, present);
    toolbar_->EnableTool(kCmdGraphExportExcel, present);
    // The log follows a live view; it stays with the view that started it.
    const bool ownLog = log_ && logged_ == tracked_;
    // With a log open, the button works only while its own view is tracked, so that it can be
    // stopped. If the log belongs to A and the window follows B, the button is greyed and
    // unpressed until A is followed again. Without a log, a new one needs samples and a live view.
    toolbar_->EnableTool(kCmdGraphProfileLog, log_ ? ownLog : present && tracked_ && live_);
    toolbar_->ToggleTool(kCmdGraphProfileLog, ownLog);
    toolbar_->ToggleTool(kCmdGraphStatistics, graph_->IsStatisticsShown());
}

// Exports what the graph holds, not a fresh reading of the view. False when there are no samples
// or the file could not be written.
bool CProfileDlg::ExportText(const std::string& path, const bool columns[4]) const {
    int maximum = 0;
    const std::vector<ProfileSample> samples = graph_->GetSamples(&maximum, nullptr);
    if (samples.empty()) return false;
    return ExportFileBytes(path, ProfileExportText(samples, maximum, graph_->IsColoured(), columns));
}

void CProfileDlg::OnExport() {
    if (!graph_->HasSamples()) return;
    // Only coloured profiles ask for channels. For the others the array is passed on but not used
    // by ProfileExportText.
    bool columns[kColumns] = {true, true, true, true};
    if (graph_->IsColoured()) {
        CChannelDlg channels(this);
        if (channels.ShowModal() != wxID_OK) return;
        std::copy(std::begin(channels.columns), std::end(channels.columns), columns);
    }
    wxFileDialog dialog(this, wxString(), wxString(), wxString(), TextFilesFilter(),
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK) return;
    wxFileName name(dialog.GetPath());
    if (!name.HasExt()) name.SetExt("txt");
    // A file that cannot be written is passed over without a message.
    ExportText(name.GetFullPath().utf8_string(), columns);
}

void CProfileDlg::OnExportExcel() {
    if (!graph_->HasSamples() || !host_.office) return;
    // Shows the wait cursor until the function returns, by whichever path.
    wxBusyCursor wait;
    int maximum = 0;
    const std::vector<ProfileSample> samples = graph_->GetSamples(&maximum, nullptr);
    // Both stay owned by these smart pointers while the cells are filled one at a time.
    DispatchPtr excel, sheet;
    // Without the spreadsheet program nothing happens.
    if (NewExcelWorksheet(host_.office(), excel, sheet) < 0) return;
    const std::vector<std::vector<int64_t>> rows = ProfileExportRows(samples, maximum, graph_->IsColoured());
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            PutExcelCell(*sheet, int(r) + 1, int(c) + 1, int32_t(rows[r][c]));
    // The workbook is written to the temporary folder to be shown; the user learns when that failed.
    if (ShowExcelWorkbook(*excel) == STG_E_WRITEFAULT)
        wxMessageBox(ProfileText("ids_filewriteerror"), GetTitle(), wxOK | wxICON_WARNING, this);
}

void CProfileDlg::OnToggleLog() {
    if (log_) {
        // A log that belongs to another view is not closed from here.
        if (logged_ == tracked_) CloseLog();
        UpdateToolbarState();
        return;
    }
    if (!tracked_ || !live_) return;
    wxFileDialog dialog(this, wxString(), wxString(), wxString(), TextFilesFilter(),
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK) return;
    wxFileName name(dialog.GetPath());
    if (!name.HasExt()) name.SetExt("txt");
    // A file that cannot be opened starts no log, without a message.
    log_ = std::fopen(name.GetFullPath().utf8_string().c_str(), "wb");
    if (!log_) return;
    logged_ = tracked_;
    UpdateToolbarState();
    // The profile already on screen becomes the first record, without waiting for the next change
    // of the view.
    LogProfile();
}

void CProfileDlg::LogProfile() {
    // While the window follows another view the log stays open but gets no records.
    if (!log_ || logged_ != tracked_) return;
    int maximum = 0;
    uint64_t tag = 0;
    const std::vector<ProfileSample> samples = graph_->GetSamples(&maximum, &tag);
    if (samples.empty()) return;
    // Seconds and milliseconds come from one reading of the clock, so they cannot disagree at the
    // turn of a second.
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const int milliseconds =
        int(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm local{};
    ::localtime_r(&seconds, &local);
    const std::string record = ProfileLogRecord(local, milliseconds, tag, samples, maximum);
    std::fwrite(record.data(), 1, record.size(), log_);
    // Flushed after each record, so the file can be read while the log is running.
    std::fflush(log_);
}

void CProfileDlg::OnSaveAs() {
    // SaveFile chooses the image format by the extension, which is why a name without one gets
    // png.
    const wxString filter =
        wxString::Format("PNG Files|*.png|Bitmap Files|*.bmp|%s|*.*", ProfileText("ids_allfiles"));
    wxFileDialog dialog(this, wxString(), wxString(), wxString(), filter, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK) return;
    wxFileName name(dialog.GetPath());
    if (!name.HasExt()) name.SetExt("png");
    // A chart that cannot be drawn saves nothing.
    const DibBuffer dib = graph_->RenderToDib();
    if (!dib) return;
    wxImage image(graph_->GetClientSize());
    const BitmapInfoHeader& h = *reinterpret_cast<const BitmapInfoHeader*>(dib.get());
    // Rows of 24-bit pixels are padded to a multiple of four bytes: a width of 5 takes 15 bytes of
    // pixels and a stride of 16.
    const size_t stride = (size_t(h.biWidth) * 3 + 3) & ~size_t(3);
    for (int y = 0; y < h.biHeight; ++y) {
        // The bitmap is stored bottom row first, so image row 0 is the last one in memory. The
        // pixels follow the header directly, with no colour table between.
        const uint8_t* row = dib.get() + sizeof(BitmapInfoHeader) + stride * size_t(h.biHeight - 1 - y);
        for (int x = 0; x < h.biWidth; ++x)
            image.SetRGB(x, y, row[3 * x + 2], row[3 * x + 1], row[3 * x]);
    }
    image.SaveFile(name.GetFullPath());
}

CProfileDlg* ProfileDialog() {
    return g_profileDlg;
}

// Owner, host and statistics count only when the window is created; later calls just bring the
// existing one to the front. The stored choice is read only if the caller allows statistics at
// all.
CProfileDlg* ShowProfileDialog(wxWindow* owner, const ProfileDlgHost& host, bool statistics) {
    if (!g_profileDlg) g_profileDlg = new CProfileDlg(owner, host, statistics && ReadStatChoice());
    g_profileDlg->Show();
    if (g_profileDlg->IsIconized()) g_profileDlg->Iconize(false);
    g_profileDlg->Raise();
    return g_profileDlg;
}

void ProfileDlgFollowView(void* view, bool live) {
    if (g_profileDlg) g_profileDlg->FollowView(view, live);
}

void ProfileDlgRefreshIfTracking(void* view) {
    // A hidden window fetches no samples, although it still remembers its view.
    if (g_profileDlg && g_profileDlg->IsShown() && g_profileDlg->Tracks(view))
        g_profileDlg->RefreshFromView();
}

// Also reaches a hidden window, so that neither the tracked view nor the log keeps the address of
// a view that is gone.
void ProfileDlgViewGone(void* view) {
    if (g_profileDlg) g_profileDlg->ForgetView(view);
}
