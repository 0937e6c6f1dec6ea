// LayerMessages.h - how the layer model shows messages and asks questions, replaceable by tests.
#pragma once

#include <functional>

class wxWindow;

// How the layer model shows its messages and asks its questions: modal message boxes with the
// localised text of a key, and whether Shift is held. Tests answer in their place.
struct LayerMessages {
    std::function<void(wxWindow* parent, const char* key)> showError;
    std::function<bool(wxWindow* parent, const char* key)> askYesNo;
    std::function<bool()> isShiftDown;
};
LayerMessages& GetLayerMessages();
