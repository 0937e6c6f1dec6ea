// SliderSettled.cpp - calling back when a slider settled on a position: the thumb released, a key, a page
// step or a wheel notch.
#include "camera/optics/SliderSettled.h"

#include <wx/slider.h>

#include <utility>

void BindSliderSettled(wxSlider* slider, std::function<void()> settled) {
    auto call = [settled = std::move(settled)](wxScrollEvent& event) {
        event.Skip();
        settled();
    };
    for (const auto& type :
         {wxEVT_SCROLL_THUMBRELEASE, wxEVT_SCROLL_LINEUP, wxEVT_SCROLL_LINEDOWN, wxEVT_SCROLL_PAGEUP,
          wxEVT_SCROLL_PAGEDOWN, wxEVT_SCROLL_TOP, wxEVT_SCROLL_BOTTOM})
        slider->Bind(type, call);
}
