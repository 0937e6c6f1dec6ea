// StitchWizardWalk.h - the user at the stitching wizard (a step on each page, then Next or Finish),
// and a scene to cut into overlapping crops and find again in the panorama.
#pragma once

#include <wx/choice.h>
#include <wx/timer.h>
#include <wx/wizard.h>

#include <algorithm>
#include <functional>
#include <opencv2/imgproc.hpp>
#include <vector>

#include "imaging/multi/stitch/StitchWizard.h"
#include "platform/picfile/DibLayout.h"
#include "tests/support/GuiHarness.h"

inline constexpr int kStitchWizardPollMs = 60;

inline CStitchPropertySheet* ShownStitchWizard() {
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* wizard = dynamic_cast<CStitchPropertySheet*>(window); wizard && wizard->IsShownOnScreen())
            return wizard;
    return nullptr;
}

// The user at the wizard: each step runs on the page then shown and ends with a click on Next (or
// Finish); the next step waits until the page has changed.
inline void WalkStitchWizard(std::vector<std::function<void(CStitchPropertySheet&)>> steps,
                             const std::function<void()>& open) {
    size_t next = 0;
    wxWizardPage* lastPage = nullptr;
    wxTimer user;
    user.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        CStitchPropertySheet* wizard = ShownStitchWizard();
        if (!wizard || next >= steps.size() || wizard->GetCurrentPage() == lastPage) return;
        user.Stop();
        lastPage = wizard->GetCurrentPage();
        steps[next++](*wizard);
        if (!wizard->IsModal()) return;
        wizard->Raise();
        ClickControl(wizard->FindWindow(wxID_FORWARD));
        user.Start(kStitchWizardPollMs);
    });
    user.Start(kStitchWizardPollMs);
    open();
    user.Stop();
}

// A page passed by Next (or Finish) alone.
inline void StitchNext(CStitchPropertySheet&) {}

// On the first option page: the plane projection, no straightening.
inline void StitchPlaneWithoutStraightening(CStitchPropertySheet& wizard) {
    for (auto [id, selection] :
         {std::pair{CStitchOption1Page::kProjection, 0}, std::pair{CStitchOption1Page::kDirection, 2}}) {
        auto* choice = FindControl<wxChoice>(wizard.GetCurrentPage(), id);
        choice->SetSelection(selection);
        wxCommandEvent chosen(wxEVT_CHOICE, id);
        chosen.SetInt(selection);
        choice->GetEventHandler()->ProcessEvent(chosen);
    }
}

inline constexpr int kStitchSceneWidth = 1600;
inline constexpr int kStitchSceneHeight = 1000;
inline constexpr int kStitchCropWidth = 1000;
inline constexpr int kStitchSecondCropLeft = 600;

// Smooth blobs of every colour: features to match, and no detail finer than a pixel's shift.
inline cv::Mat StitchScene() {
    cv::Mat noise(kStitchSceneHeight, kStitchSceneWidth, CV_8UC3);
    cv::RNG rng(20261215);
    rng.fill(noise, cv::RNG::UNIFORM, 0, 256);
    cv::Mat scene;
    cv::GaussianBlur(noise, scene, cv::Size(), 3.0);
    cv::normalize(scene, scene, 20, 235, cv::NORM_MINMAX);
    return scene;
}

// The two crops x 0-999 and 600-1599 of the scene.
inline std::vector<cv::Mat> StitchCrops(const cv::Mat& scene) {
    return {scene(cv::Rect(0, 0, kStitchCropWidth, kStitchSceneHeight)).clone(),
            scene(cv::Rect(kStitchSecondCropLeft, 0, kStitchCropWidth, kStitchSceneHeight)).clone()};
}

// The mean absolute difference of a 24-bit panorama from the scene where both have pixels.
inline double StitchDifferenceFromScene(const uint8_t* panorama, const cv::Mat& scene) {
    const BitmapInfoHeader& h = *DibHeader(panorama);
    const cv::Mat rows(int(DibHeight(h)), h.biWidth, CV_8UC3, const_cast<uint8_t*>(DibPixels(panorama)),
                       DibStride(h));
    cv::Mat picture;
    cv::flip(rows, picture, 0);
    const cv::Rect common(0, 0, std::min(picture.cols, scene.cols), std::min(picture.rows, scene.rows));
    cv::Mat difference;
    cv::absdiff(picture(common), scene(common), difference);
    return cv::mean(difference)[0];
}
