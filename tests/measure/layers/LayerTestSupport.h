// LayerTestSupport.h - a test object, the wx application and fixtures of recorded sets and tools.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/window.h>

#include "measure/layers/CurrentTool.h"
#include "measure/layers/LayerMessages.h"
#include "measure/layers/LayerSet.h"
#include "measure/layers/MeasureEvents.h"
#include "measure/layers/MouseTool.h"
#include "measure/layers/ToolEvents.h"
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

// An image view stand-in: a shown window whose mouse and key events go to the tools, with a
// set over a 300 x 200 image at zoom 1:1 and one current layer.
class ToolFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        EnsureWxApp();
        GetMeasureEventHooks() = {};
        GetLayerMessages().askYesNo = [this](wxWindow*, const char* key) {
            asked.push_back(key);
            return true;
        };
        GetLayerMessages().isShiftDown = [] { return false; };
        frame = new wxFrame(nullptr, wxID_ANY, "image", wxDefaultPosition, wxSize(500, 400));
        view = new wxWindow(frame, wxID_ANY, wxPoint(0, 0), wxSize(400, 300));
        frame->Show();
        BindMouseTools(view);
        set.Init(view, nullptr);
        set.SetImageRect({0, 0, 300, 200});
        set.AddLayer(nullptr);
        set.SetCurrentLayer(0);
        GetToolState() = {};
    }
    void TearDown() override {
        CancelToolsInProgress(&set);
        SetCurrentToolType(0);
        GetToolState() = {};
        set.Destroy();
        frame->Destroy();
    }

    void Mouse(wxEventType type, int x, int y, bool left = false, bool control = false) {
        wxMouseEvent e(type);
        e.SetPosition(wxPoint(x, y));
        e.SetLeftDown(left);
        e.SetControlDown(control);
        e.SetEventObject(view);
        view->GetEventHandler()->ProcessEvent(e);
    }
    bool Key(int code) {
        wxKeyEvent e(wxEVT_KEY_DOWN);
        e.m_keyCode = code;
        e.SetEventObject(view);
        return view->GetEventHandler()->ProcessEvent(e);
    }
    CLayer& Layer() { return *set.CurrentLayer(); }

    wxFrame* frame = nullptr;
    wxWindow* view = nullptr;
    LayerSet set;
    std::vector<std::string> asked;
};
