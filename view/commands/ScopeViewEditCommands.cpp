// ScopeViewEditCommands.cpp - the view's edit commands (copy, paste, cut, delete, select all or none)
// and its image commands (white balance), with their enabling rules; and the close question.
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/mdi.h>
#include <wx/msgdlg.h>

#include <cmath>

#include "commands/CommandNames.h"
#include "measure/layers/Layer.h"
#include "measure/layers/LayerClipboard.h"
#include "measure/layers/MobjSelection.h"
#include "platform/lingo/Lingo.h"
#include "view/CommandIds.h"
#include "view/DibClipboard.h"
#include "view/ScopeView.h"
#include "view/ViewEnvironment.h"

namespace {

// The clipboard has to be open before its formats can be asked for, so the lock is tested first
// and the query is skipped when it fails. A clipboard that can't be opened thus counts as holding
// no objects, and Paste is disabled. The locker closes the clipboard again on return.
bool LayerClipboardHasObjects() {
    wxClipboardLocker lock;
    return !!lock && wxTheClipboard->IsSupported(wxDataFormat(kLayerClipboardFormat));
}

// Needs a current layer as well as selected objects: a selection without a current layer doesn't
// count, and a null selection is treated as empty.
bool HasObjectSelection(LayerSet& set) {
    MobjSelection* selection = set.Selection();
    return set.CurrentLayer() && selection && !selection->selected.empty();
}

// Every accepted depth divides by 3 without remainder, which OnWhiteBalance depends on when it
// passes biBitCount / 3: 24 gives 8, 30 gives 10, 48 gives 16. A 32-bit image is refused.
bool IsWhiteBalanceBitCount(int bits) {
    return bits == 24 || bits == 30 || bits == 33 || bits == 36 || bits == 42 || bits == 48;
}

}  // namespace

// Returns a new DIB for the caller to own, or null when there is no image. Without an image
// selection the whole image is cropped out, so Copy works either way.
DibBuffer CScopeView::CopySelectedImage() const {
    if (!m_image) return nullptr;
    const BitmapInfoHeader& h = *DibHeader(m_image.get());
    if (!HasImageSelection()) return CropDib(m_image.get(), 0, 0, h.biWidth, int(DibHeight(h)));
    // The selection is kept in fractions of a pixel and each edge is rounded by itself. Right and
    // bottom lie just outside the part: edges 10.4 and 50.6 become 10 and 51, which gives a width
    // of 41.
    const int left = int(std::lround(m_selRect.left)), top = int(std::lround(m_selRect.top));
    const int right = int(std::lround(m_selRect.right)), bottom = int(std::lround(m_selRect.bottom));
    return CropDib(m_image.get(), left, top, right - left, bottom - top);
}

// The image pointer is tested before its header is read, so the order of these conditions matters.
// The balancing routine is supplied by the environment and may be absent, which disables the
// command.
bool CScopeView::CanWhiteBalance() const {
    if (!CanProcessImage() || !m_image || !HasImageSelection() || !GetViewEnvironment().awbOnce) return false;
    return IsWhiteBalanceBitCount(DibHeader(m_image.get())->biBitCount);
}

void CScopeView::OnWhiteBalance() {
    if (!CanWhiteBalance()) return;
    const int left = int(std::lround(m_selRect.left)), top = int(std::lround(m_selRect.top));
    // The routine is given the last column and row inside the selection, hence the minus one:
    // edges 10 and 20 become 10 and 19.
    const int right = int(std::lround(m_selRect.right)) - 1, bottom = int(std::lround(m_selRect.bottom)) - 1;
    // Equal corners are refused too, so a selection one pixel wide or high does nothing: edges 10
    // and 11 become 10 and 10.
    if (right <= left || bottom <= top) return;
    BeforeImageChange();
    const BitmapInfoHeader& h = *DibHeader(m_image.get());
    // Works directly on the pixels of m_image. A result other than zero leaves before an undo step
    // is pushed or the image is marked modified.
    if (GetViewEnvironment().awbOnce(DibPixels(m_image.get()), h.biWidth, int(DibHeight(h)), left, top, right,
                                     bottom, h.biBitCount / 3) != 0)
        return;
    PushImageStep(lingo_string_utf8("ids_whitebalance"));
    OnImageModified(true);
}

// True lets the close go on, false stops it. Live views and kinds beyond FocusStackResult are
// never asked about, nor are documents without changes.
bool CScopeView::QuerySave() {
    if (IsLive() || m_kind > FocusStackResult) return true;
    const bool image = m_document.IsImageModified();
    const bool layers = m_document.IsLayerModified();
    if (!image && !layers) return true;
    // Brings the view forward so that the user sees which image the question is about. The cast
    // gives null when the parent is another kind of window, and the step is skipped.
    if (auto* frame = dynamic_cast<wxMDIChildFrame*>(GetParent())) frame->Activate();
    const char* key = image ? (layers ? "ids_saveboth" : "ids_saveimage") : "ids_savelayer";
    wxMessageDialog ask(wxGetTopLevelParent(this), wxString::FromUTF8(lingo_string_utf8(key)),
                        wxMessageBoxCaptionStr, wxYES_NO | wxCANCEL | wxICON_QUESTION);
    const int answer = ask.ShowModal();
    if (answer == wxID_CANCEL) return false;
    if (answer == wxID_NO) return true;
    // After Yes the close depends on the save: a false result keeps the view open just as Cancel
    // does.
    return SaveDocument();
}

void CScopeView::BindEditCommands() {
    // Read once and captured by value in the lambdas below, so a later change of the setting
    // doesn't reach commands already bound.
    const bool astronomy = GetViewEnvironment().astronomy;
    Bind(
        wxEVT_MENU,
        [this, astronomy](wxCommandEvent&) {
            CLayer* layer = m_layers.CurrentLayer();
            if (layer && !astronomy) {
                // A copy of the list, so that adding the layer's objects below doesn't alter the
                // selection itself. An empty selection stands for the whole layer.
                std::vector<Mobj*> objects = m_layers.Selection()->selected;
                if (objects.empty())
                    for (const Mobj* object : layer->Objects())
                        objects.push_back(const_cast<Mobj*>(object));
                CopyObjectsToClipboard(objects, this);
                return;
            }
            // Live video copies the frame of the moment, whole.
            if (IsLive()) {
                if (DibBuffer frame = m_frame ? m_frame->GrabLivePicture() : nullptr)
                    CopyDibToClipboard(frame.get());
                // Leaves even when no frame could be grabbed, so a live view never falls through
                // to the still image.
                return;
            }
            if (DibBuffer part = CopySelectedImage()) CopyDibToClipboard(part.get());
        },
        WxCommandId(kCmdCopy));
    m_updateUi.Add(
        [this, astronomy](wxUpdateUIEvent& e) {
            if (IsLive()) return e.Enable(m_frame && m_frame->CanGrabLivePicture());
            if (astronomy || !m_layers.CurrentLayer()) return e.Enable(HasImage());
            e.Enable(HasObjectSelection(m_layers));
        },
        WxCommandId(kCmdCopy));
    Bind(
        wxEVT_MENU,
        [this, astronomy](wxCommandEvent&) {
            if (CLayer* layer = m_layers.CurrentLayer(); layer && !astronomy) return layer->Paste();
            // Layers exist but none can take the objects, so nothing is pasted. Only a view with
            // no layers at all gets a new one.
            if (!m_layers.Layers().empty()) return;
            m_layers.AddLayer(nullptr)->Paste();
            SelectMeasurementType(1);
        },
        WxCommandId(kCmdPaste));
    m_updateUi.Add(
        [this](wxUpdateUIEvent& e) {
            // Matches the handler's two ways to paste: into the current layer, or into a new one
            // when there are none.
            const bool usable = m_layers.CurrentLayer() || m_layers.Layers().empty();
            e.Enable(HasSource() && usable && LayerClipboardHasObjects());
        },
        WxCommandId(kCmdPaste));
    // Cut and Delete make the same call and differ only in its first argument. Both need a current
    // layer, which their shared enabling rule asks for through HasObjectSelection.
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { m_layers.CurrentLayer()->DeleteSelection(true, true); },
        WxCommandId(kCmdCut));
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { m_layers.CurrentLayer()->DeleteSelection(false, true); },
        kCmdDelete);
    for (int id : {WxCommandId(kCmdCut), kCmdDelete})
        m_updateUi.Add(
            [this, astronomy](wxUpdateUIEvent& e) {
                e.Enable(!astronomy && m_kind != SerVideo && HasObjectSelection(m_layers));
            },
            id);
    Bind(
        wxEVT_MENU,
        [this, astronomy](wxCommandEvent&) {
            if (astronomy || !m_layers.CurrentLayer()) {
                if (!HasOverlayPicture()) return;
                ViewSize picture = OverlayPictureSize();
                if (!IsLive())
                    picture = {DibHeader(m_image.get())->biWidth, int(DibHeight(*DibHeader(m_image.get())))};
                // Right and bottom are the full size, in line with the crop in CopySelectedImage:
                // a 640 by 480 picture selects 0, 0, 640, 480 and copies 640 columns.
                ShowImageSelection({0, 0, double(picture.cx), double(picture.cy)});
                ApplySegmentationRoi();
                Refresh(false);
                return;
            }
            m_layers.CurrentLayer()->SelectAll();
        },
        kCmdSelectAll);
    m_updateUi.Add(
        [this, astronomy](wxUpdateUIEvent& e) {
            // Live video is selected whole as it is shown.
            if (astronomy || !m_layers.CurrentLayer()) return e.Enable(HasOverlayPicture());
            e.Enable(!m_layers.CurrentLayer()->Objects().empty());
        },
        kCmdSelectAll);
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&) {
            // Clears both kinds of selection in one go, objects first and then the image
            // rectangle, whichever of them the enabling rule looked at.
            if (HasObjectSelection(m_layers)) m_layers.Selection()->Select(nullptr, true, false, false);
            DropImageSelection();
        },
        kCmdSelectNone);
    m_updateUi.Add(
        [this, astronomy](wxUpdateUIEvent& e) {
            if (astronomy || !m_layers.CurrentLayer()) return e.Enable(HasImageSelection());
            e.Enable(!m_layers.CurrentLayer()->Objects().empty());
        },
        kCmdSelectNone);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnWhiteBalance(); }, kCmdWhiteBalance);
    m_updateUi.Add([this](wxUpdateUIEvent& e) { e.Enable(CanWhiteBalance()); }, kCmdWhiteBalance);
}
