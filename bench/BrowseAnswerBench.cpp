// BrowseAnswerBench.cpp - File > Browse in the real main frame (astronomy mode) on 200 files of
// 1024 x 768: how quickly the window answers posted calls and scroll-bar drags while the thumbnails
// load, how long loading every item takes, and the second visit through the thumbnail cache. Fails
// (exit status 1) when an answer took longer than 100 ms.
#include <stdlib.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/menu.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ThumbnailBenchFolder.h"
#include "app/MainFrame.h"
#include "app/ProductConfig.h"
#include "app/Profile.h"
#include "app/images/BrowseCommand.h"
#include "app/images/ImageFormatList.h"
#include "app/images/SaveFormatTable.h"
#include "app/images/ViewSetup.h"
#include "browse/BrowseAnswers.h"
#include "browse/BrowseFrame.h"
#include "platform/framehub/Framehub.h"
#include "platform/lingo/Lingo.h"

namespace {

// Drives the real main frame through two visits to the same folder and judges how long the
// interface kept anything waiting. Each visit opens the browse window by its menu item, measures
// answers while the items load, counts the results and closes the window again. The first visit
// must run against an empty cache and the second after it, since both share one scratch cache
// folder. The figures are printed as tables, and both visits together decide the exit status.
constexpr double kAnswerGoalMs = 100.0;
constexpr auto kVisitLimit = std::chrono::minutes(5);

// Handling one event can post others, so a single pass would leave work behind; twenty rounds are
// a fixed bound, not a wait for idleness. Yield(true) returns quietly if a yield is already in
// progress.
void PumpBrowseBenchEvents() {
    for (int i = 0; i < 20; ++i) {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->Yield(true);
    }
}

// Chooses File > Browse in the main frame's menu bar and shows `folder` in the folders pane.
CBrowseFrame* BrowseBenchFolder(CMainFrame& main, const std::string& folder) {
    wxMenuBar* bar = main.GetMenuBar();
    // Refreshes the items' enabled state first, as the IsEnabled test below relies on it.
    bar->UpdateMenus();
    const int top = bar->FindMenu("File");
    if (top == wxNOT_FOUND) return nullptr;
    for (wxMenuItem* item : bar->GetMenu(size_t(top))->GetMenuItems()) {
        // The label text comes without mnemonic and accelerator, and matches in English because
        // main loads the "en" strings.
        if (item->GetItemLabelText() != "Browse" || !item->IsEnabled()) continue;
        item->GetMenu()->SendEvent(item->GetId(), -1);
        PumpBrowseBenchEvents();
        CBrowseFrame* frame = CurrentBrowseFrame();
        if (frame) frame->SelectFolder(folder);
        return frame;
    }
    return nullptr;
}

struct BrowseVisit {
    BrowseAnswerTimes answers;
    double loadMs = 0;  // from choosing the folder until every item was loaded
    size_t items = 0;
    size_t thumbnails = 0;
};

// The clock starts before the menu command, so loadMs also includes opening the browse window.
// When that window cannot be had, the visit comes back with zero counts and no measured answers.
BrowseVisit VisitBrowseFolder(CMainFrame& main, const std::string& folder) {
    BrowseVisit visit;
    const auto start = std::chrono::steady_clock::now();
    CBrowseFrame* frame = BrowseBenchFolder(main, folder);
    if (!frame) return visit;
    visit.answers = MeasureBrowseAnswers(*frame->view(), main, kVisitLimit);
    visit.loadMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    {
        // The reference and the lock live only in this block, so the mutex is released before the
        // frame that owns the view is closed.
        BrowseList& list = frame->view()->list();
        std::lock_guard<std::recursive_mutex> guard(list.lock());
        visit.items = list.items().size();
        for (const BrowseItemPtr& item : list.items())
            visit.thumbnails += item->large.empty() ? 0 : 1;
    }
    frame->Close(true);
    PumpBrowseBenchEvents();
    return visit;
}

// Wait, own and queued describe the single answer with the longest wait. The last column is
// searched for separately over the whole list, so it may come from another round.
void PrintBrowseAnswers(const char* visit, const char* what, const std::vector<BrowseAnswer>& answers) {
    const BrowseAnswer longest = LongestBrowseAnswer(answers);
    std::printf("%-15s %-7s %7zu %8.1f %8.1f %8.1f %8.1f %10.1f\n", visit, what, answers.size(), longest.wait,
                BrowseAnswerPercentile(answers, 0.99), longest.own, longest.queued,
                LongestBrowseAnswerOwn(answers));
}

// Both kinds of answer must keep the goal, and exactly 100.0 ms still passes. The check of
// allLoaded keeps a visit that did not finish loading from passing on its short waits alone.
bool BrowseVisitAnswers(const BrowseVisit& visit) {
    return visit.answers.allLoaded && LongestBrowseAnswer(visit.answers.posted).wait <= kAnswerGoalMs &&
           LongestBrowseAnswer(visit.answers.scrolled).wait <= kAnswerGoalMs;
}

// Runs the program again under a virtual display when it has none.
int RerunOnVirtualDisplay(int argc, char** argv) {
    ::setenv("BROWSE_ANSWER_BENCH_RERUN", "1", 1);
    // execvp wants non-const char pointers, hence the casts. Running "bench x" becomes xvfb-run -a
    // -s "-screen 0 1600x1000x24" bench x.
    std::vector<char*> args{const_cast<char*>("xvfb-run"), const_cast<char*>("-a"), const_cast<char*>("-s"),
                            const_cast<char*>("-screen 0 1600x1000x24")};
    for (int i = 0; i < argc; ++i)
        args.push_back(argv[i]);
    // execvp finds the end of the arguments by this null pointer.
    args.push_back(nullptr);
    ::execvp("xvfb-run", args.data());
    // Reached only when execvp fails, as success replaces this process.
    std::perror("xvfb-run");
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    // The marker variable survives into the new process and stops it from starting itself again
    // endlessly if DISPLAY is still unset there.
    if (!std::getenv("DISPLAY") && !std::getenv("BROWSE_ANSWER_BENCH_RERUN"))
        return RerunOnVirtualDisplay(argc, argv);
    // Made after the rerun decision, so the process that hands over to xvfb-run does not build a
    // picture folder first.
    ThumbnailBenchFolder folder;
    // The thumbnail cache goes to the scratch folder, not the user's.
    ::setenv("XDG_CACHE_HOME", (folder.root + "/cache").c_str(), 1);
    // The program's tables sit beside its folder in the build tree, as for the program itself.
    const std::filesystem::path build =
        std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();

    // Must be installed before wxEntryStart, which otherwise looks for an application object of
    // its own.
    wxApp::SetInstance(new wxApp);
    // A count of 1 shows wxWidgets the program name alone, not the benchmark's arguments.
    int wxArgc = 1;
    if (!wxEntryStart(wxArgc, argv)) return 1;
    wxTheApp->CallOnInit();
    // SetActiveTarget hands back the previous target, which the caller then owns. Logging to
    // stderr also avoids message boxes that would halt an unattended run.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    if (!lingo_init((build / "lingo").string(), "en")) {
        std::fprintf(stderr, "no language files in %s\n", (build / "lingo").c_str());
        return 1;
    }
    AppState state;
    MemoryProfile profile;
    // Set before the defaults are applied, so that call receives a config already in astronomy
    // mode.
    state.config.astronomy = true;
    ApplyProductDefaults(state.config);
    state.saveFormats = BuildSaveFormatTable(profile, true, ImageFileFormats());
    ConfigureViewEnvironment(state, profile);
    auto* mainFrame = new CMainFrame(
        state, profile, MainFramePaths{(build / "bin").string(), (build / "resources").string()});
    if (!mainFrame->LoadFrame(129)) return 1;
    mainFrame->SetSize(0, 0, 1500, 950);
    mainFrame->Show();
    mainFrame->Raise();
    PumpBrowseBenchEvents();

    const BrowseVisit first = VisitBrowseFolder(*mainFrame, folder.images);
    const BrowseVisit second = VisitBrowseFolder(*mainFrame, folder.images);

    std::printf("Browse of %d files of 1024 x 768 (%d broken) on %u processors; load average at the end: ",
                kBenchPictures, kBenchBroken, std::thread::hardware_concurrency());
    double load[3] = {};
    // getloadavg returns the number of samples it got; with fewer than three the figures are left
    // out.
    if (getloadavg(load, 3) == 3) std::printf("%.2f %.2f %.2f", load[0], load[1], load[2]);
    std::printf("\n\n%-15s %6s %10s %10s\n", "visit", "items", "thumbnails", "load ms");
    for (const auto& [name, visit] :
         {std::pair{"first (cold)", &first}, std::pair{"second (cache)", &second}})
        std::printf("%-15s %6zu %10zu %10.0f\n", name, visit->items, visit->thumbnails, visit->loadMs);
    std::printf(
        "\nAnswers while loading, in ms. Of the longest wait: own = the interface thread's processor\n"
        "time, queued = its time ready to run without a processor.\n");
    std::printf("%-15s %-7s %7s %8s %8s %8s %8s %10s\n", "visit", "answer", "rounds", "max", "p99", "own",
                "queued", "max own");
    for (const auto& [name, visit] :
         {std::pair{"first (cold)", &first}, std::pair{"second (cache)", &second}}) {
        PrintBrowseAnswers(name, "posted", visit->answers.posted);
        PrintBrowseAnswers(name, "scroll", visit->answers.scrolled);
    }
    const bool met = BrowseVisitAnswers(first) && BrowseVisitAnswers(second);
    std::printf("Goal: every answer within %.0f ms: %s\n", kAnswerGoalMs, met ? "met" : "NOT met");

    // Destroy only queues a top-level window for deletion. Pumping lets that happen while state,
    // profile and the view environment still exist; the releases follow afterwards.
    mainFrame->Destroy();
    PumpBrowseBenchEvents();
    ReleaseViewEnvironment();
    framehub_fini();
    wxEntryCleanup();
    return met ? 0 : 1;
}
