// Fuzz target: the layer-set blob reader, or (with FUZZ_LAYER_CLIPBOARD) the clipboard block a layer
// pastes; the set lives in a real window, so the program runs under a display server.
#include <wx/app.h>
#include <wx/frame.h>

#include <cstddef>
#include <cstdint>

#include "measure/layers/Layer.h"
#include "measure/layers/LayerMessages.h"
#include "measure/layers/LayerSet.h"
#include "measure/objects/shapes/Point.h"
#include "measure/objects/shapes/Rect.h"

namespace {

wxFrame* fuzzFrame = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(*argc, *argv)) return 1;
    RegisterPointCreator();
    RegisterRectCreator();
    GetLayerMessages().showError = [](wxWindow*, const char*) {};
    GetLayerMessages().askYesNo = [](wxWindow*, const char*) { return true; };
    GetLayerMessages().isShiftDown = [] { return false; };
    fuzzFrame = new wxFrame(nullptr, wxID_ANY, "fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LayerSet set;
    set.Init(fuzzFrame, nullptr);
    set.SetImageRect({0, 0, 1000, 800});
#ifdef FUZZ_LAYER_CLIPBOARD
    set.AddLayer(nullptr);
    set.SetCurrentLayer(0);
    set.CurrentLayer()->PasteBlock(data, size);
#else
    set.LoadFromBlob(data, size);
#endif
    set.Destroy();
    return 0;
}
