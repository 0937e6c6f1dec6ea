// FramehubDialogs - the engine's watermark placing, diagnosis and device property windows.
#include "platform/framehub/FramehubDialogs.h"

#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/msgdlg.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>

#include "platform/framehub/FramehubOverlays.h"
#include "platform/framehub/FramehubRecorder.h"
#include "platform/framehub/LiveSession.h"
#include "platform/lingo/Utf.h"

namespace {

// One labelled row of a dialog's grid.
void AddDialogRow(wxWindow* parent, wxFlexGridSizer* grid, const wxString& label, wxWindow* control) {
    // The grids that take these rows have two columns, so the label must go in first and each row
    // must add exactly two items; a single item would shift every later row by one cell.
    grid->Add(new wxStaticText(parent, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(control, 1, wxEXPAND);
}

// Lays `body` out over the OK and Cancel buttons.
void FinishEngineDialog(wxDialog& dialog, wxSizer* body) {
    // Call this once `body` holds all its rows: the dialog is sized to the minimum its contents
    // have at this moment. The dialog takes over both sizers, so the caller must not delete them.
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(body, 1, wxEXPAND | wxALL, 10);
    outer->Add(dialog.CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 10);
    dialog.SetSizerAndFit(outer);
}

// What each family calls its properties.
const char* EnginePropertyLabel(int family, int32_t property) {
    // The same number means different things in different families: 14 is "Gain" here, "Red and
    // blue gain" in the second table and "Balance area left" in the third. A label must therefore
    // go into the table of its own family.
    static const std::map<int32_t, const char*> fbs = {{7, "Auto exposure"},
                                                       {8, "White balance mode"},
                                                       {12, "Exposure (ms)"},
                                                       {14, "Gain"},
                                                       {66, "Saturation"},
                                                       {67, "Contrast"},
                                                       {68, "Exposure target"},
                                                       {69, "Red gain"},
                                                       {65, "Sharpness"},
                                                       {71, "Blue gain"},
                                                       {72, "Gamma"},
                                                       {73, "Denoise"},
                                                       {113, "Balance area left"},
                                                       {114, "Balance area right"},
                                                       {115, "Balance area top"},
                                                       {116, "Balance area bottom"}};
    static const std::map<int32_t, const char*> his = {
        {4, "Exposure target"},    {5, "Denoise"},
        {6, "Exposure area left"}, {7, "Exposure area width"},
        {8, "Exposure area top"},  {10, "Exposure area height"},
        {14, "Red and blue gain"}, {16, "White balance mode"},
        {17, "Exposure (ms)"},     {19, "Auto exposure"},
        {20, "Version"},           {22, "Sharpness"},
        {23, "Saturation"},        {24, "Gamma"},
        {25, "Contrast"},          {26, "Brightness"},
        {28, "Red gain"},          {29, "Green gain"},
        {30, "Blue gain"},         {31, "Hue"},
        {35, "Focus zone"},        {50, "Bandwidth (%)"},
        {52, "Zoom (tenths)"}};
    static const std::map<int32_t, const char*> sam = {{5, "Gain (%)"},
                                                       {6, "Exposure (us)"},
                                                       {7, "Auto exposure"},
                                                       {8, "Exposure target"},
                                                       {9, "Exposure area left"},
                                                       {10, "Exposure area top"},
                                                       {11, "Exposure area right"},
                                                       {12, "Exposure area bottom"},
                                                       {13, "White balance mode"},
                                                       {14, "Balance area left"},
                                                       {15, "Balance area top"},
                                                       {16, "Balance area right"},
                                                       {17, "Balance area bottom"},
                                                       {18, "Red gain"},
                                                       {19, "Green gain"},
                                                       {20, "Blue gain"}};
    // Every family other than the first two reads the third table, so a new family needs its own
    // case here or it shows wrong labels.
    const auto& names = family == kEngineFbs ? fbs : family == kEngineHis ? his : sam;
    const auto it = names.find(property);
    // Null tells the caller that the number has no label; the property dialog then shows
    // "Property" with the bare number, so an unlisted property can still be edited.
    return it == names.end() ? nullptr : it->second;
}

// Gives the word for the "Source:" line of the diagnosis. A kind without a case, 5 for example,
// reads "source".
const char* EngineKindName(int kind) {
    switch (kind) {
        case 1:
            return "driver camera";
        case 2:
            return "network camera";
        case 3:
            return "engine device";
        case 4:
            return "video file";
        case 6:
            return "stream";
        default:
            return "source";
    }
}

// Runs a recording-options dialog until `accept` takes what it shows (refusing shows the text it returns)
// or the user cancels; 1 when accepted.
int RunRecordOptionsDialog(wxDialog& dialog, wxSizer* body, const std::function<std::string()>& accept) {
    FinishEngineDialog(dialog, body);
    // The handler does not skip the event, so the standard OK handling, which would close the
    // dialog, never runs; only EndModal below closes it. Capturing by reference is sound because
    // the handler can run only while ShowModal, further down, has this function on the stack.
    dialog.Bind(
        wxEVT_BUTTON,
        [&](wxCommandEvent&) {
            // `accept` both checks and stores: an empty text means the options are already stored,
            // any other text means nothing was stored, and the dialog stays open with the user's
            // input for correction.
            const std::string refused = accept();
            if (refused.empty()) {
                dialog.EndModal(wxID_OK);
                return;
            }
            wxMessageBox(wxString::FromUTF8(refused), dialog.GetTitle(), wxOK | wxICON_INFORMATION, &dialog);
        },
        wxID_OK);
    return dialog.ShowModal() == wxID_OK ? 1 : 0;
}

// Precondition: the session has an engine device, as it is used here without a check.
// framehub_dialog makes sure of that through framehub_fdialog before it calls this.
int RunEnginePropertyDialog(LiveSession& session, wxWindow* parent) {
    EngineDevice* device = session.Engine();
    wxDialog dialog(parent, wxID_ANY, wxString::FromUTF8(Utf16ToUtf8(device->Name())) + " - Properties",
                    wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    auto* scroll = new wxScrolledWindow(&dialog);
    auto* grid = new wxFlexGridSizer(2, 6, 10);
    grid->AddGrowableCol(1);
    // Keeps for each property its control and the value shown at opening, which the comparison
    // after OK needs. The map is ordered, so changed values are put in ascending property number,
    // whatever order the device listed them in.
    std::map<int32_t, std::pair<wxSpinCtrl*, int32_t>> rows;
    for (const int32_t id : device->PropertyIds()) {
        int32_t value = 0, minimum = 0, maximum = 0, defaultValue = 0;
        // A property that cannot be read, or has no range to bound its control, gets no row and is
        // therefore never written either.
        if (device->Get(id, &value) < 0 || device->Range(id, &minimum, &maximum, &defaultValue) < 0) continue;
        auto* spin =
            new wxSpinCtrl(scroll, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS,
                           minimum, maximum, value, wxString::Format("property-%d", id));
        // A read-only property stays visible but disabled, and the loop after OK passes over
        // disabled controls.
        spin->Enable(!device->ReadOnly(id));
        const char* label = EnginePropertyLabel(device->Family(), id);
        AddDialogRow(scroll, grid, label ? wxString(label) : wxString::Format("Property %d", id), spin);
        rows[id] = {spin, value};
    }
    scroll->SetSizer(grid);
    scroll->SetScrollRate(0, 10);
    // Caps the height so that a long property list scrolls instead of making the dialog outgrow
    // the screen: rows needing 600 pixels get 420, rows needing 200 get 200. The width of -1 sets
    // no minimum of its own.
    scroll->SetMinSize(wxSize(-1, std::min(grid->GetMinSize().y, 420)));
    auto* body = new wxBoxSizer(wxVERTICAL);
    body->Add(scroll, 1, wxEXPAND);
    FinishEngineDialog(dialog, body);
    if (dialog.ShowModal() != wxID_OK) return 0;
    wxString refused;
    // The controls belong to the dialog, which lives until this function returns, so they can
    // still be read after the modal loop has ended.
    for (const auto& [id, row] : rows) {
        const int32_t value = row.first->GetValue();
        // Only values the user changed are written. If exposure showed 20 at opening and still
        // shows 20, nothing is put, so a value the device has since adjusted by itself is not set
        // back.
        if (value == row.second || !row.first->IsEnabled()) continue;
        // A refusal does not stop the loop: the remaining values are still tried, and the refused
        // numbers are gathered, as in " 14 67", for one message at the end.
        if (device->Put(id, value) < 0) refused += wxString::Format(" %d", id);
    }
    if (!refused.empty())
        wxMessageBox("The device refused the values of properties" + refused + ".", dialog.GetTitle(),
                     wxOK | wxICON_WARNING, parent);
    // Means that the user confirmed, even if the device refused some values or nothing had
    // changed.
    return 1;
}

}  // namespace

int framehub_water_movedlg(FramehubHandle handle, wxWindow* parent) {
    if (!framehub_water_can(handle)) return 0;
    // A move by nothing changes nothing and returns the current offset, with x in the low 32 bits
    // and y in the high 32.
    const int64_t packed = framehub_water_move(handle, 0, 0);
    // The casts restore the signs: for x -5 and y 3 the packed value is 0x00000003FFFFFFFB, whose
    // low half 0xFFFFFFFB reads as -5 and whose high half reads as 3.
    const int32_t x = static_cast<int32_t>(packed & 0xFFFFFFFF), y = static_cast<int32_t>(packed >> 32);
    wxDialog dialog(parent, wxID_ANY, "Move Watermark");
    auto* grid = new wxFlexGridSizer(2, 6, 10);
    auto* spinX = new wxSpinCtrl(&dialog, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                 wxSP_ARROW_KEYS, -100000, 100000, x, "x");
    auto* spinY = new wxSpinCtrl(&dialog, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                 wxSP_ARROW_KEYS, -100000, 100000, y, "y");
    AddDialogRow(&dialog, grid, "Horizontal offset (pixels):", spinX);
    AddDialogRow(&dialog, grid, "Vertical offset (pixels):", spinY);
    FinishEngineDialog(dialog, grid);
    if (dialog.ShowModal() != wxID_OK) return 0;
    // The call takes a distance, not a position, so the offset read at opening is subtracted:
    // going from 40 to 55 passes 15. Passing the control's value directly would add it to the old
    // offset.
    framehub_water_move(handle, spinX->GetValue() - x, spinY->GetValue() - y);
    return 1;
}

int framehub_water_rotatedlg(FramehubHandle handle, wxWindow* parent) {
    if (!framehub_water_can(handle)) return 0;
    // Turning by 0 reads the current angle, in thousandths of a degree: 12500 is shown as 12.5.
    const int32_t angle = framehub_water_rotate(handle, 0);
    wxDialog dialog(parent, wxID_ANY, "Rotate Watermark");
    auto* grid = new wxFlexGridSizer(2, 6, 10);
    auto* spin = new wxSpinCtrlDouble(&dialog, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                      wxSP_ARROW_KEYS, -359.9, 359.9, angle / 1000.0, 0.1, "angle");
    spin->SetDigits(1);
    AddDialogRow(&dialog, grid, "Angle (degrees, clockwise):", spin);
    FinishEngineDialog(dialog, grid);
    if (dialog.ShowModal() != wxID_OK) return 0;
    // Rounds before subtracting, since a decimal such as 12.3 has no exact binary form and a plain
    // cast could lose a thousandth. From 10000, entering 12.3 gives 12300 and turns by 2300.
    framehub_water_rotate(handle, static_cast<int32_t>(std::lround(spin->GetValue() * 1000)) - angle);
    return 1;
}

std::string FramehubDiagnosisText(FramehubHandle handle) {
    char line[256];
    std::string text;
    // Every line goes through the one buffer, so text beyond 255 characters is cut; the line break
    // is appended separately and survives the cut.
    auto add = [&](const char* format, auto... values) {
        std::snprintf(line, sizeof line, format, values...);
        text += line;
        text += "\n";
    };
    FramehubDevice* devices = framehub_enum_device();
    int count = 0;
    // The list ends at an entry without an id, and a null list counts as 0. The count has to be
    // taken before the list is freed below.
    for (FramehubDevice* d = devices; d && d->id; ++d)
        ++count;
    framehub_free_dsvi(devices);
    add("Engine: %s", framehub_record() ? "running" : "not running");
    add("Devices attached: %d", count);
    if (!handle) {
        add("%s", "No live source is open.");
        return text;
    }
    static const char* const states[] = {"stopped", "running", "frozen", "ended"};
    // The state indexes the table above, so it is checked against 0..3 before use; anything else
    // prints "unknown".
    const int state = framehub_get_state(handle);
    add("Source: %s", EngineKindName(handle->Kind()));
    add("State: %s", state >= 0 && state <= 3 ? states[state] : "unknown");
    int width = 0, height = 0;
    // Facts the source cannot supply are left out rather than shown as zeros, so the number of
    // lines varies from source to source.
    if (framehub_video_size(handle, &width, &height)) add("Video size: %d x %d", width, height);
    FramehubInfo info{};
    if (framehub_info(handle, &info)) {
        add("Frames received: %llu", static_cast<unsigned long long>(info.framesReceived));
        add("Frames drawn: %llu", static_cast<unsigned long long>(info.framesDrawn));
        add("Display size: %d x %d", info.displayWidth, info.displayHeight);
    }
    int64_t duration = 0;
    // Position and duration count in units of 100 nanoseconds, hence the division by 1e7: 25000000
    // prints as 2.5 s. Sources that report no seek range get no such line.
    if (framehub_get_seek(handle, &duration, nullptr))
        add("Position: %.1f s of %.1f s", framehub_get_pos(handle) / 1e7, duration / 1e7);
    return text;
}

void framehub_diagnose(FramehubHandle handle, wxWindow* parent) {
    wxDialog dialog(parent, wxID_ANY, "Diagnose", wxDefaultPosition, wxDefaultSize,
                    wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    // The text is taken once, when the window opens; its counters do not move while it is shown.
    auto* text = new wxTextCtrl(&dialog, wxID_ANY, wxString::FromUTF8(FramehubDiagnosisText(handle)),
                                wxDefaultPosition, wxSize(360, 200), wxTE_MULTILINE | wxTE_READONLY,
                                wxDefaultValidator, "diagnosis");
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(text, 1, wxEXPAND | wxALL, 10);
    outer->Add(dialog.CreateStdDialogButtonSizer(wxOK), 0, wxEXPAND | wxALL, 10);
    dialog.SetSizerAndFit(outer);
    dialog.ShowModal();
}

bool framehub_fdialog(FramehubHandle handle, int index, std::u16string* name) {
    // framehub_dialog relies on this test too: passing it guarantees a handle with an engine
    // device, which the property dialog needs.
    if (!handle || handle->Kind() != 3 || !handle->Engine() || index != 0) return false;
    // The ampersand marks the access key for a menu or button label. A caller that only asks
    // whether the dialog exists passes null for `name`.
    if (name) *name = u"Device &Properties...";
    return true;
}

int framehub_dialog(FramehubHandle handle, int index, wxWindow* parent) {
    if (!framehub_fdialog(handle, index, nullptr)) return 0;
    return RunEnginePropertyDialog(*handle, parent);
}

int framehub_record_options(wxWindow* parent) {
    // Works on a copy of all recording options, so Cancel leaves the stored ones alone, and OK
    // writes back unchanged the fields this dialog does not show.
    FramehubRecordOptions options = FramehubGetRecordOptions();
    wxDialog dialog(parent, wxID_ANY, "MP4 Options");
    auto* grid = new wxFlexGridSizer(2, 6, 10);
    auto* quality = new wxSpinCtrl(&dialog, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                   wxSP_ARROW_KEYS, FramehubRecordOptions::kLowestQuality,
                                   FramehubRecordOptions::kHighestQuality, options.mp4Quality, "mp4-quality");
    auto* keyframes =
        new wxSpinCtrl(&dialog, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS,
                       FramehubRecordOptions::kShortestKeyInterval,
                       FramehubRecordOptions::kLongestKeyInterval, options.keyFrameInterval, "mp4-keyframes");
    AddDialogRow(&dialog, grid, "Quality (1-100):", quality);
    AddDialogRow(&dialog, grid, "Key frame every (frames):", keyframes);
    // This dialog never refuses: the spin controls already hold both numbers within their limits,
    // so the returned text is always empty.
    return RunRecordOptionsDialog(dialog, grid, [&] {
        options.mp4Quality = quality->GetValue();
        options.keyFrameInterval = keyframes->GetValue();
        FramehubPutRecordOptions(options);
        return std::string();
    });
}

int framehub_record_file_options(wxWindow* parent) {
    FramehubRecordOptions options = FramehubGetRecordOptions();
    wxDialog dialog(parent, wxID_ANY, "File Name Options");
    auto* grid = new wxFlexGridSizer(2, 6, 10);
    auto* prefix = new wxTextCtrl(&dialog, wxID_ANY, wxString::FromUTF8(options.quickPrefix),
                                  wxDefaultPosition, wxSize(240, -1), 0, wxDefaultValidator, "quick-prefix");
    AddDialogRow(&dialog, grid, "Name prefix (empty: the program's names):", prefix);
    return RunRecordOptionsDialog(dialog, grid, [&] {
        // Spaces at both ends are dropped before the check, so "  run " is stored as "run" and a
        // prefix of spaces alone counts as empty.
        const std::string text = prefix->GetValue().Strip(wxString::both).utf8_string();
        // A slash anywhere is refused because it would turn part of the name into a folder. The
        // dots are refused only as the whole text: ".." fails, "a..b" passes.
        if (text.find('/') != std::string::npos || text == "." || text == "..")
            return std::string("A name prefix cannot hold a slash or be a folder name.");
        options.quickPrefix = text;
        FramehubPutRecordOptions(options);
        return std::string();
    });
}

int framehub_record_dir_options(wxWindow* parent) {
    FramehubRecordOptions options = FramehubGetRecordOptions();
    wxDialog dialog(parent, wxID_ANY, "Directory Options");
    auto* grid = new wxFlexGridSizer(2, 6, 10);
    auto* folder = new wxTextCtrl(&dialog, wxID_ANY, wxString::FromUTF8(options.quickFolder),
                                  wxDefaultPosition, wxSize(320, -1), 0, wxDefaultValidator, "quick-folder");
    AddDialogRow(&dialog, grid, "Folder (empty: the program's record folder):", folder);
    auto* daily = new wxCheckBox(&dialog, wxID_ANY, "A sub-folder for each day", wxDefaultPosition,
                                 wxDefaultSize, 0, wxDefaultValidator, "quick-daily");
    daily->SetValue(options.quickDaily);
    // Fills the label column of this row, so that the check box, which carries its own text, lands
    // under the folder field.
    grid->AddSpacer(0);
    grid->Add(daily);
    return RunRecordOptionsDialog(dialog, grid, [&] {
        const std::string text = folder->GetValue().Strip(wxString::both).utf8_string();
        // Only the form of the path is checked, not whether the folder exists: "/data/videos" and
        // an empty text pass, "videos" is refused and the dialog stays open.
        if (!text.empty() && text.front() != '/') return std::string("The folder must be a full path.");
        options.quickFolder = text;
        options.quickDaily = daily->GetValue();
        FramehubPutRecordOptions(options);
        return std::string();
    });
}
