// ScopeViewProfile.cpp - the colour samples along the selected line for the profile window (from the
// view's image, or for live views from the capture engine's latest frame) and the window following the view.
#include <algorithm>
#include <array>

#include "imaging/analysis/ProfileDlg.h"
#include "imaging/ops/ProfileSampling.h"
#include "measure/objects/ObjectGeometry.h"
#include "platform/framehub/FramehubSamples.h"
#include "view/DesktopShow.h"
#include "view/DibClipboard.h"
#include "view/ScopeView.h"
#include "view/ViewEnvironment.h"
#include "view/ViewFrameHost.h"

namespace {

// Of this kind only the first two points count; the kinds in the next list use their whole chain.
constexpr int32_t kStraightLine = 2;
constexpr std::array<int32_t, 5> kPointChains = {6, 16, 17, 19, 26};
// Kept apart from 0, which stands for a suitable object that yields no samples.
constexpr int32_t kNoProfileObject = -1;

bool ClosedChain(int32_t kind) {
    return kind == 6 || kind == 26;
}

ProfilePoint PointOf(IPoint p) {
    return {p.x, p.y};
}

}  // namespace

// Has a side effect: the focus moves to the first selected object, because the geometry is asked
// for by focus. That happens even when the selection turns out not to hold exactly one object.
bool CScopeView::HasProfileObject() {
    if (!m_layers.CurrentLayer() || !m_layers.Selection()) return false;
    MobjSelection& selection = *m_layers.Selection();
    selection.focus = 0;
    if (selection.selected.size() != 1) return false;
    ObjectGeometry geometry;
    m_layers.GetFocusedObjectGeometry(geometry);
    return geometry.kind == kStraightLine ||
           std::find(kPointChains.begin(), kPointChains.end(), geometry.kind) != kPointChains.end();
}

// Returns -1 without a suitable object, 0 without samples, otherwise the full scale that goes with
// the samples. outSlot is handed on only for live captures.
int32_t CScopeView::GetProfileSamples(std::vector<ProfileSample>& sink, void** outSlot) {
    if (!HasProfileObject()) return kNoProfileObject;
    if (!IsLive() && !HasImage()) return 0;
    ObjectGeometry geometry;
    m_layers.GetFocusedObjectGeometry(geometry);
    // A reference into the local geometry, which must outlive the loop below. Kinds with point
    // lists use the first list.
    const std::vector<IPoint>& chain =
        geometry.kind == kStraightLine || geometry.lists.empty() ? geometry.points : geometry.lists[0];
    std::vector<ProfilePoint> points;
    const size_t ends = geometry.kind == kStraightLine ? std::min<size_t>(chain.size(), 2) : chain.size();
    // Written as i + 1 < ends because ends - 1 would wrap around for an empty chain.
    for (size_t i = 0; i + 1 < ends; ++i)
        AppendProfileSegment(points, PointOf(chain[i]), PointOf(chain[i + 1]));
    // Points A, B, C give AB, BC and then CA. Two points are left open, as closing them would run
    // the same line back.
    if (ClosedChain(geometry.kind) && ends > 2)
        AppendProfileSegment(points, PointOf(chain[ends - 1]), PointOf(chain[0]));
    if (points.size() < 2) return 0;
    if (HasImage()) return SampleProfile(m_image.get(), points, sink);
    FramehubHandle capture = IsLive() && m_frame ? m_frame->ProfileCaptureHandle() : nullptr;
    if (!capture) return 0;
    std::vector<int32_t> pairs;
    for (const ProfilePoint p : points) {
        pairs.push_back(p.x);
        pairs.push_back(p.y);
    }
    // The engine fills a plain array, three values per point, so it needs its full size before the
    // call.
    std::vector<uint16_t> samples(3 * points.size());
    uint16_t fullScale = 0;
    const int32_t count = framehub_get_pixel(capture, pairs.data(), int32_t(points.size()), samples.data(),
                                             &fullScale, outSlot);
    // On failure the caller's samples are dropped as well, so no earlier profile is taken for the
    // current one.
    if (count < 0) {
        sink.clear();
        sink.shrink_to_fit();
        return 0;
    }
    // The engine may deliver fewer samples than points, so its count sets the limit.
    for (int32_t i = 0; i < count; ++i)
        sink.push_back({samples[3 * size_t(i)], samples[3 * size_t(i) + 1], samples[3 * size_t(i) + 2]});
    return fullScale;
}

void CScopeView::OnActivateView() {
    ManualCountFollowView();
    UpdateHistogramPane(true);
    ProfileDlgFollowView(this, IsLive());
    ProfileDlgRefreshIfTracking(this);
}

void CScopeView::RunProfileCommand() {
    if (!HasImage() && !IsLive()) return;
    ProfileDlgHost host;
    host.samples = [](void* view, std::vector<ProfileSample>& samples, uint64_t& tag) {
        // Stays null for still images, whose path never touches it, so their tag is 0.
        void* slot = nullptr;
        const int32_t maximum = static_cast<CScopeView*>(view)->GetProfileSamples(samples, &slot);
        tag = uint64_t(reinterpret_cast<uintptr_t>(slot));
        return maximum;
    };
    host.openImage = [](DibBuffer picture) {
        if (GetViewEnvironment().openNewImage) GetViewEnvironment().openNewImage(std::move(picture));
    };
    host.office = DesktopOfficeHost;
    host.copyPicture = [](const uint8_t* dib) { CopyDibToClipboard(dib); };
    ShowProfileDialog(wxGetTopLevelParent(this), host, true);
    ProfileDlgFollowView(this, IsLive());
    ProfileDlgRefreshIfTracking(this);
}
