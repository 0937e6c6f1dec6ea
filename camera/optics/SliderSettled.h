// SliderSettled.h - calling back when a slider settled on a position: the thumb released, a key, a page
// step or a wheel notch.
#pragma once

#include <functional>

class wxSlider;

// Binds `settled` to every scroll of the slider but the drag of its thumb, whose position is sent once
// the thumb is let go.
void BindSliderSettled(wxSlider* slider, std::function<void()> settled);
