// StatusPathText.cpp - shortening a file's path in its folder, then in its name, until the notice fits.
#include "app/chrome/StatusPathText.h"

namespace {

const wxString kEllipsis = wxString::FromUTF8("\u2026");

// The text with `kept` characters of `middle`, half from its start and half from its end.
wxString Shortened(const wxString& before, const wxString& middle, size_t kept, const wxString& after) {
    const size_t head = (kept + 1) / 2;
    return before + middle.Left(head) + kEllipsis + middle.Right(kept - head) + after;
}

// The most characters of `middle` kept with the text still no wider than `width`; -1 when none fit.
int MostKept(const wxString& before, const wxString& middle, const wxString& after, int width,
             const std::function<int(const wxString&)>& measure) {
    int low = -1, high = int(middle.length()) - 1;
    while (low < high) {
        const int mid = (low + high + 1) / 2;
        if (measure(Shortened(before, middle, size_t(mid), after)) <= width)
            low = mid;
        else
            high = mid - 1;
    }
    return low;
}

}  // namespace

wxString ShortestPathText(const wxString& prefix, const wxString& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == wxString::npos || slash == 0) return prefix + path;
    return prefix + kEllipsis + path.substr(slash);
}

wxString FitPathText(const wxString& prefix, const wxString& path, int width,
                     const std::function<int(const wxString&)>& measure) {
    const wxString whole = prefix + path;
    if (measure(whole) <= width) return whole;
    const size_t slash = path.find_last_of('/');
    const wxString name = slash == wxString::npos ? path : path.substr(slash + 1);
    if (slash != wxString::npos && slash > 0) {
        const wxString folder = path.Left(slash);
        const int kept = MostKept(prefix, folder, "/" + name, width, measure);
        if (kept >= 0) return Shortened(prefix, folder, size_t(kept), "/" + name);
    }
    const int kept = MostKept(prefix, name, wxString(), width, measure);
    return kept >= 0 ? Shortened(prefix, name, size_t(kept), wxString()) : prefix + kEllipsis;
}
