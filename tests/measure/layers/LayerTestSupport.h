#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>

#include "measure/layers/LayerMessages.h"
#include "measure/layers/LayerSet.h"
#include "measure/layers/MeasureEvents.h"
#include "measure/objects/Mobj.h"
#include "measure/objects/MobjRecord.h"

// A rectangle-defined object as the records of class code 3 build it.
class TestBox : public Mobj {
  public:
    explicit TestBox(uint32_t code = 3, const IRect& r = {}) : Mobj(code, r) {}
    int32_t GetMeasureType() const override { return 4; }
    void DrawD2D(wxGraphicsContext&, wxColour&, uint32_t) override {}
    void DrawGdi(wxDC&, uint32_t flags) override { drawn.push_back(flags); }
    void DrawHandlesGdi(wxDC&, uint32_t) override { ++handlesDrawn; }
    std::vector<uint32_t> drawn;
    int handlesDrawn = 0;
};

inline std::unique_ptr<Mobj> MakeTestBox(uint32_t code) {
    return std::make_unique<TestBox>(code);
}

// One wx application for the test program; sets need a window to dispatch their events.
inline void EnsureWxApp() {
    static int argc = 1;
    static char name[] = "vireon_layers_tests";
    static char* argv[] = {name, nullptr};
    if (wxTheApp) return;
    wxApp::SetInstance(new wxApp);
    ASSERT_TRUE(wxEntryStart(argc, argv));
    wxTheApp->CallOnInit();
    static wxGUIEventLoop loop;
    wxEventLoopBase::SetActive(&loop);
}

// A set owned by a frame, with every event, message and change callback recorded.
class LayerFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        EnsureWxApp();
        RegisterMobjCreator(MobjFamily::Rect, MakeTestBox);
        frame = new wxFrame(nullptr, wxID_ANY, "image");
        events.clear();
        messages.clear();
        changes = 0;
        GetMeasureEventHooks() = {};
        GetMeasureEventHooks().application = [this](int code, wxWindow*, const void*) {
            events.push_back(code);
        };
        GetLayerMessages().showError = [this](wxWindow*, const char* key) { messages.push_back(key); };
        GetLayerMessages().askYesNo = [this](wxWindow*, const char* key) {
            messages.push_back(key);
            return answer;
        };
        GetLayerMessages().isShiftDown = [this] { return shift; };
        current = this;
        set.Init(frame, [](wxWindow*) { ++current->changes; });
        set.SetImageRect({0, 0, 1000, 800});
        events.clear();
    }
    void TearDown() override {
        // Tests hook displays that capture their locals; those are gone by now.
        GetMeasureEventHooks() = {};
        set.Destroy();
        frame->Destroy();
    }

    TestBox* AddBox(CLayer& layer, IRect r) {
        auto box = std::make_unique<TestBox>(3, r);
        TestBox* raw = box.get();
        layer.AddObject(std::move(box));
        return raw;
    }

    static inline LayerFixture* current = nullptr;
    wxFrame* frame = nullptr;
    LayerSet set;
    std::vector<int> events;
    std::vector<std::string> messages;
    int changes = 0;
    bool answer = true;
    bool shift = false;
};
