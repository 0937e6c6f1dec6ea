// BrowseAnswers.h - how quickly the browser window answers while its thumbnails load: posted calls and
// scrolls timed round after round until every item is loaded.
#pragma once

#include <wx/event.h>

#include <chrono>
#include <vector>

class CBrowseView;

// One answer, in milliseconds: the wait, and what the user-interface thread did meanwhile.
struct BrowseAnswer {
    double wait = 0;
    double own = 0;     // its own processor time: the program's share
    double queued = 0;  // ready to run but waiting for a processor (a busy machine's share)
};

struct BrowseAnswerTimes {
    std::vector<BrowseAnswer> posted;    // a call posted to the window's queue until it ran
    std::vector<BrowseAnswer> scrolled;  // a scroll-bar drag of the grid with its repaint
    double loaded = 0;                   // until every item was loaded (or the limit)
    bool allLoaded = false;
};

// Pumps the events of the user-interface thread until every item of `view` is loaded or `limit` has
// passed. Each round posts a call to `target` and waits for it, then drags the grid's scroll bar by a
// step (down to the end, then back up) and repaints at once.
BrowseAnswerTimes MeasureBrowseAnswers(CBrowseView& view, wxEvtHandler& target,
                                       std::chrono::milliseconds limit);

// The answer with the longest wait (all zero for none).
BrowseAnswer LongestBrowseAnswer(const std::vector<BrowseAnswer>& answers);
// The longest own processor time of the answers.
double LongestBrowseAnswerOwn(const std::vector<BrowseAnswer>& answers);
// The wait that `share` (0 to 1) of the answers did not exceed.
double BrowseAnswerPercentile(const std::vector<BrowseAnswer>& answers, double share);
