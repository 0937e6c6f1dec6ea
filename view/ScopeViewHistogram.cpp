// ScopeViewHistogram.cpp - what the view hands the histogram pane: its image's histogram, or the live
// driver camera whose histograms the pane follows.
#include "imaging/analysis/HistogramPane.h"
#include "imaging/analysis/ImageHistogram.h"
#include "view/ScopeView.h"
#include "view/ViewFrameHost.h"

namespace {

// The view last activated: image changes of other views leave the pane alone.
const CScopeView* g_histogramView = nullptr;

}  // namespace

void ForgetHistogramView(const CScopeView* view) {
    if (g_histogramView == view) g_histogramView = nullptr;
}

void CScopeView::RefreshHistogramPane() {
    if (g_histogramView == this) UpdateHistogramPane(true);
}

void CScopeView::UpdateHistogramPane(bool refresh) {
    g_histogramView = this;
    CHistogramPane* pane = ApplicationHistogramPane();
    if (!pane) return;
    const bool wanted = refresh && pane->IsShown();
    if (IsLive()) {
        void* camera = m_frame ? m_frame->HistogramCamera() : nullptr;
        if (!camera) return;
        pane->AttachCamera(static_cast<ICam*>(camera),
                           wanted ? CHistogramPane::kCameraDriver : CHistogramPane::kCameraNone);
        return;
    }
    if (!wanted) {
        FeedHistogramPane(0, false, nullptr);
        return;
    }
    const ImageHistogram histogram = ComputeImageHistogram(m_image.get());
    FeedHistogramPane(histogram.bits, histogram.mono,
                      histogram.counts.empty() ? nullptr : histogram.counts.data());
}
