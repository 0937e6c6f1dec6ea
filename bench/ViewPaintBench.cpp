// ViewPaintBench.cpp - one paint of the image view for 3840 x 2160 pictures of 24 and 48 bits at
// zoom 1/2 and 1/1, through the graphics-context (cairo) path and the DC path in the same run.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include <cstdlib>
#include <vector>

#include "platform/picfile/DibLayout.h"
#include "view/GraphicsSupport.h"
#include "view/ScopeView.h"
#include "view/ViewEnvironment.h"

namespace {

class PaintBenchHost : public ViewFrameHost {
  public:
    void OnViewZoom(ZoomRatio) override {}
    void OnImageOrigin(ViewPoint) override {}
    void SetRulerResolution(double) override {}
    void UpdateToolbarZoom(ZoomRatio) override {}
    void SetFrameTitle(const std::string&) override {}
};

void PumpPaintBenchEvents() {
    for (int i = 0; i < 20; ++i) {
        wxTheApp->Yield(false);
        wxTheApp->ProcessPendingEvents();
    }
}

// A smooth colour picture, so that scaling has real work and no flat areas.
DibBuffer PaintBenchPicture(int bits) {
    const int width = 3840, height = 2160;
    DibBuffer dib = AllocateDib(width, height, bits);
    const size_t stride = DibStride(*DibHeader(dib.get()));
    for (int row = 0; row < height; ++row) {
        uint8_t* p = DibPixels(dib.get()) + stride * row;
        for (int x = 0; x < width; ++x) {
            const unsigned r = x * 255 / width, g = row * 255 / height, b = (x + row) & 0xFF;
            if (bits == 24) {
                p[3 * x] = uint8_t(b), p[3 * x + 1] = uint8_t(g), p[3 * x + 2] = uint8_t(r);
            } else {
                auto* q = reinterpret_cast<uint16_t*>(p);
                q[3 * x] = uint16_t(b << 8), q[3 * x + 1] = uint16_t(g << 8), q[3 * x + 2] = uint16_t(r << 8);
            }
        }
    }
    return dib;
}

struct PaintBenchWindow {
    PaintBenchWindow() {
        frame = new wxFrame(nullptr, wxID_ANY, "paint", wxDefaultPosition, wxSize(1600, 1000));
        view = new CScopeView(&host, StillImage);
        view->Create(frame);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(view, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
        PumpPaintBenchEvents();
        view->OnInitialUpdate();
    }
    PaintBenchHost host;
    wxFrame* frame = nullptr;
    CScopeView* view = nullptr;
};

PaintBenchWindow& BenchWindow() {
    static PaintBenchWindow* window = new PaintBenchWindow;
    return *window;
}

// Arguments: bits (24, 48), zoom denominator (2: 1/2, 1: 1/1), path (1 graphics context, 0 DC).
void BM_ViewPaint(benchmark::State& state) {
    CScopeView* view = BenchWindow().view;
    view->SetImage(PaintBenchPicture(int(state.range(0))));
    view->UpdateImageLayout(255);
    view->SetZoom({1, int(state.range(1))});
    PumpPaintBenchEvents();
    const wxSize size = view->GetClientSize();
    wxBitmap target(size.x, size.y);
    wxMemoryDC dc(target);
    const bool graphics = state.range(2) != 0;
    auto paint = [&] {
        if (graphics) {
            view->DrawGraphics(dc);
        } else {
            view->PrepareDC(dc);
            view->EraseBackgroundBands(dc);
            view->OnDraw(dc);
        }
    };
    // The first paint builds the uploaded bitmap or the display cache; the loop times later paints.
    paint();
    for (auto _ : state)
        paint();
    state.SetLabel(graphics ? "graphics context" : "DC");
}

}  // namespace

BENCHMARK(BM_ViewPaint)
    ->ArgsProduct({{24, 48}, {2, 1}, {1, 0}})
    ->ArgNames({"bits", "zoomDen", "gc"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv) {
    // The view needs a display: without one the program runs itself again under a virtual one.
    if (!std::getenv("DISPLAY") && !std::getenv("VIEW_PAINT_BENCH_RERUN")) {
        ::setenv("VIEW_PAINT_BENCH_RERUN", "1", 1);
        std::vector<char*> args{const_cast<char*>("xvfb-run"), const_cast<char*>("-a"),
                                const_cast<char*>("-s"), const_cast<char*>("-screen 0 1600x1000x24")};
        for (int i = 0; i < argc; ++i)
            args.push_back(argv[i]);
        args.push_back(nullptr);
        ::execvp("xvfb-run", args.data());
        return 1;
    }
    wxApp::SetInstance(new wxApp);
    int wxArgc = 1;
    if (!wxEntryStart(wxArgc, argv)) return 1;
    wxTheApp->CallOnInit();
    static wxGUIEventLoop loop;
    wxEventLoopBase::SetActive(&loop);
    if (!InitDirect2D()) return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
