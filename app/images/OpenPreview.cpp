// OpenPreview.cpp - the Open dialog's preview panel and the preview control that draws the picture.
#include "app/images/OpenPreview.h"

#include <unistd.h>
#include <wx/checkbox.h>
#include <wx/dcbuffer.h>
#include <wx/filedlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cstring>

#include "files/PackedDib.h"
#include "files/SaveRules.h"
#include "files/SerFile.h"
#include "files/SettingsStore.h"
#include "files/fits/FitsFile.h"
#include "platform/picfile/InputFile.h"
#include "platform/picfile/PicFile.h"
#include "platform/picfile/TftContainer.h"
#include "view/DibImage.h"

namespace {

// Shows a picture of the file selected in an open dialog, with its name and size.
// AttachOpenPreview must run before the dialog is shown: it leaves the settings and the mode in a
// static context, from which the creator function builds the panel. The panel then compares the
// dialog's selection with the last one it saw on every update event and hands a new path to the
// preview control. That control picks a reader by extension and mode, keeps the decoded picture
// and scales it on each paint. A file that gives no picture clears both the picture and the texts.
bool PreviewPathEndsWith(const std::string& path, const char* ending) {
    const size_t n = std::strlen(ending);
    if (path.size() < n) return false;
    // Only the path's characters are lowered, so `ending` must be given in lower case: "M31.SER"
    // matches ".ser", but nothing would match ".SER".
    return std::equal(path.end() - std::ptrdiff_t(n), path.end(), ending,
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

// A picture through picfile in preview form; deep colour comes back as 24 bits.
DibBuffer PicFilePreview(const std::string& path) {
    uint8_t info[picrec::kSize] = {};
    // The record must be marked before PicFile_Open reads it.
    info[picrec::kPreviewOpen] = 1;
    uint8_t* picture = PicFile_Open(path, info);
    if (!picture) return nullptr;
    if (IsDeepRgbDib(picture)) {
        DibBuffer reduced = DibRgb48ToRgb24(picture);
        // The reduced picture is a separate buffer, so picfile's own one is released here on this
        // path too.
        PicFile_Free(picture);
        return reduced;
    }
    // Pictures of picfile's allocation are copied, so that one deleter frees every preview.
    DibBuffer copy = CopyDib(picture);
    PicFile_Free(picture);
    return copy;
}

// Tests readability by opening the file and closing it again, so the readers are not started on a
// path that cannot be opened.
bool CanReadPreviewFile(const std::string& path) {
    struct stat st;
    const int fd = OpenInputFile(path, st);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

// Carries what the creator needs besides the parent window, because wxWidgets calls it as a plain
// function with no user data.
struct OpenPreviewContext {
    SettingsStore* settings = nullptr;
    bool astronomy = false;
};

OpenPreviewContext& PendingOpenPreview() {
    // One instance for the whole program: a later AttachOpenPreview overwrites what an earlier one
    // stored.
    static OpenPreviewContext context;
    return context;
}

wxWindow* CreateOpenPreviewPanel(wxWindow* parent) {
    const OpenPreviewContext& context = PendingOpenPreview();
    // The toolkit's dialog passes itself, or a window inside it, as the parent.
    wxFileDialog* dialog = nullptr;
    // Climbs the parent chain until a file dialog is found. If there is none, `dialog` stays null
    // and the panel is built but never follows a selection.
    for (wxWindow* w = parent; w && !dialog; w = w->GetParent())
        dialog = dynamic_cast<wxFileDialog*>(w);
    // `settings` is null until AttachOpenPreview has run, so this creator must not be installed in
    // any other way.
    return new COpenPreviewPanel(parent, dialog, *context.settings, context.astronomy);
}

}  // namespace

CBitmapPreview::CBitmapPreview(wxWindow* parent, bool astronomy)
    : wxWindow(parent, 1000, wxDefaultPosition, parent->FromDIP(wxSize(200, 150))), astronomy_(astronomy) {
    // wxAutoBufferedPaintDC requires this style; OnPaint therefore has to cover the background
    // itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CBitmapPreview::OnPaint, this);
}

// Drops the old picture first, so after a failure the control holds none. A failed load does not
// repaint; the caller has to refresh. The mode decides about two extensions: a ".ser" file outside
// astronomy mode, or a ".tft" file inside it, goes to picfile like any other picture.
bool CBitmapPreview::LoadPreview(const std::string& path) {
    FreeImage();
    DibBuffer picture;
    if (astronomy_ && PreviewPathEndsWith(path, ".ser"))
        picture = ReadSerFirstFrame(path);
    else if (IsFitsExtension(LowerExtension(path)))
        picture = ReadFitsImage(path);
    else if (!astronomy_ && PreviewPathEndsWith(path, ".tft"))
        picture = ReadTftImage(path);
    else
        picture = PicFilePreview(path);
    if (!picture) return false;
    const BitmapInfoHeader& header = *DibHeader(picture.get());
    // OnPaint divides by both sizes, so a picture is kept only when both are positive.
    if (header.biWidth <= 0 || DibHeight(header) <= 0) return false;
    width_ = header.biWidth;
    height_ = DibHeight(header);
    image_ = std::move(picture);
    Refresh();
    // Paints at once instead of waiting for the event loop.
    Update();
    return true;
}

// Resets the sizes together with the picture, but leaves the repaint to the caller.
void CBitmapPreview::FreeImage() {
    image_.reset();
    width_ = 0;
    height_ = 0;
}

void CBitmapPreview::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    wxRect area = GetClientRect();
    area.Deflate(1);
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(area);
    if (!image_) {
        dc.SetPen(wxPen(wxColour(0, 0, 255), 2));
        const wxRect client = GetClientRect();
        // wxRect's bottom right is the last pixel inside, and DrawLine leaves out its end point;
        // the extra pixel carries the line into the corner.
        dc.DrawLine(client.GetTopLeft(), client.GetBottomRight() + wxPoint(1, 1));
        dc.DrawLine(client.GetTopRight() + wxPoint(1, 0), client.GetBottomLeft() + wxPoint(0, 1));
        return;
    }
    const wxImage picture = DibPartToImage(image_.get(), ViewRect{0, 0, width_, height_});
    if (!picture.IsOk()) return;
    // The limiting side two pixels smaller than the area, the other following the aspect ratio.
    const int room = std::max(1, area.width - 2);
    const int roomHeight = std::max(1, area.height - 2);
    // Fits the width first and turns to the height only if that overflows. With a 200 x 150 client
    // area there is room for 196 x 146: a 4000 x 3000 picture gets h = 3000 * 196 / 4000 = 147,
    // which is too high, so h becomes 146 and w = 4000 * 146 / 3000 = 194. The products are taken
    // in 64 bits because a large picture could overflow an int.
    int w = room;
    int h = int(int64_t(height_) * room / width_);
    if (h > roomHeight) {
        h = roomHeight;
        w = std::max(1, int(int64_t(width_) * roomHeight / height_));
    }
    // A very flat picture rounds down to zero, as 10000 x 10 does at width 196, and wxImage cannot
    // scale to an empty size.
    h = std::max(1, h);
    const wxBitmap scaled(picture.Scale(w, h, wxIMAGE_QUALITY_NORMAL));
    dc.DrawBitmap(scaled, area.x + (area.width - w) / 2, area.y + (area.height - h) / 2);
}

COpenPreviewPanel::COpenPreviewPanel(wxWindow* parent, wxFileDialog* dialog, SettingsStore& settings,
                                     bool astronomy)
    : wxPanel(parent, wxID_ANY), dialog_(dialog), settings_(settings) {
    auto* group = new wxStaticBoxSizer(wxHORIZONTAL, this, "Image Information/Preview");
    wxWindow* box = group->GetStaticBox();
    auto* left = new wxBoxSizer(wxVERTICAL);
    switch_ = new wxCheckBox(box, 1001, "Preview");
    switch_->SetValue(settings_.GetInt("Settings", "Preview", 1) != 0);
    left->Add(switch_, 0, wxBOTTOM, 4);
    preview_ = new CBitmapPreview(box, astronomy);
    left->Add(preview_, 0);
    group->Add(left, 0, wxALL, 4);
    auto* texts = new wxFlexGridSizer(2, 4, 8);
    auto addText = [box, texts](const char* label, int id) {
        texts->Add(new wxStaticText(box, wxID_ANY, label));
        // The fixed width and the ellipsis keep a long path from widening the dialog.
        auto* value = new wxStaticText(box, id, wxString(), wxDefaultPosition, wxSize(box->FromDIP(260), -1),
                                       wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_MIDDLE);
        texts->Add(value);
        return value;
    };
    file_ = addText("Current File:", 1002);
    width_ = addText("Width:", 1004);
    height_ = addText("Height:", 1007);
    group->Add(texts, 1, wxALL, 4);
    SetSizerAndFit(group);
    switch_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnPreviewToggle(); });
    // The toolkit's dialog reports selection changes through update events of its extra panel.
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent&) {
        if (!dialog_) return;
        const std::string selected = dialog_->GetCurrentlySelectedFilename().utf8_string();
        // Update events keep arriving while the selection stands still; without this test the file
        // would be decoded again each time.
        if (selected == selected_) return;
        // Remembered even while the switch is off, so that turning it on can load the current
        // file.
        selected_ = selected;
        OnFileNameChange(selected);
    });
}

void COpenPreviewPanel::ClearTexts() {
    file_->SetLabel(wxString());
    width_->SetLabel(wxString());
    height_->SetLabel(wxString());
}

void COpenPreviewPanel::OnFileNameChange(const std::string& path) {
    // The tests run from cheap to costly, and decoding comes last. If one fails, the code below
    // clears everything, so an earlier picture never stays beside a new selection.
    if (!path.empty() && CanReadPreviewFile(path) && switch_->GetValue() && preview_->LoadPreview(path)) {
        width_->SetLabel(wxString::Format("%d", preview_->ImageWidth()));
        height_->SetLabel(wxString::Format("%d", preview_->ImageHeight()));
        file_->SetLabel(wxString::FromUTF8(path));
        Layout();
        preview_->Refresh();
        preview_->Update();
        return;
    }
    preview_->FreeImage();
    preview_->Refresh();
    ClearTexts();
}

// Leaves `selected_` alone, so the same file can be shown again later.
void COpenPreviewPanel::OnFolderChange() {
    preview_->FreeImage();
    preview_->Refresh();
    ClearTexts();
}

void COpenPreviewPanel::OnPreviewToggle() {
    // Stored at the moment of the click, so the choice holds even if the dialog is cancelled.
    settings_.WriteInt("Settings", "Preview", switch_->GetValue() ? 1 : 0);
    if (switch_->GetValue()) {
        // The file label cannot serve here, as it is blank while the preview is off.
        OnFileNameChange(selected_);
    } else {
        OnFolderChange();
    }
}

std::string COpenPreviewPanel::CurrentFileText() const {
    return file_->GetLabel().utf8_string();
}

std::string COpenPreviewPanel::WidthText() const {
    return width_->GetLabel().utf8_string();
}

std::string COpenPreviewPanel::HeightText() const {
    return height_->GetLabel().utf8_string();
}

void AttachOpenPreview(wxFileDialog& dialog, SettingsStore& settings, bool astronomy) {
    // Only the address of the store is kept, so the store must outlive the dialog and its panel.
    PendingOpenPreview() = {&settings, astronomy};
    dialog.SetExtraControlCreator(&CreateOpenPreviewPanel);
}
