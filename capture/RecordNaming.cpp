// RecordNaming - unique recording paths by name style, and the recording status text.
#include "capture/RecordNaming.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "files/CaptureNaming.h"

namespace {

// Picks recording paths that no existing file uses and formats the status lines shown while
// recording or pausing between batches. MakeRecordFileName builds a name from the caller's counter
// or from the time, lets the user edit it if asked, and then falls back to numbered variants when
// the path is taken. Paths are only tested here, not created, so a second request before the file
// exists can return the same path. The status functions depend solely on their arguments.
bool RecordPathTaken(const std::string& path) {
    // The error_code overload keeps a failed query from throwing; the path then counts as free.
    std::error_code error;
    return std::filesystem::exists(path, error);
}

// Text beyond 511 characters is cut. Titles and labels are passed as values, not as part of the
// format, so a percent sign in them prints as itself.
std::string RecordPrintf(const char* format, auto... values) {
    char text[512];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

// The first of base(1).ext, base(2).ext ... that is free.
std::string RecordNumberedFree(const std::string& folder, const std::string& base, const std::string& ext) {
    for (unsigned n = 1;; ++n) {
        std::string path = folder + "/" + base + "(" + std::to_string(n) + ")." + ext;
        if (!RecordPathTaken(path)) return path;
    }
}

}  // namespace

std::string FreeRecordPath(const std::string& folder, const std::string& base, int container) {
    const std::string ext = RecordExtension(container);
    const std::string path = folder + "/" + base + "." + ext;
    return RecordPathTaken(path) ? RecordNumberedFree(folder, base, ext) : path;
}

const char* RecordExtension(int container) {
    // Any container other than 1 and 2 gets "ser".
    return container == 1 ? "avi" : container == 2 ? "mp4" : "ser";
}

std::optional<RecordTarget> MakeRecordFileName(const RecordNaming& naming, uint32_t& counter,
                                               const LocalTime* now, const RecordRenameAsk& rename) {
    const std::string ext = RecordExtension(naming.container);
    // An empty callback turns the question off even when showRename is set.
    const bool ask = naming.showRename && rename;
    RecordTarget target;
    if (naming.nameStyle == 6) {
        std::string name;
        do {
            // Raised before use, so a counter of 0 first tries 0001. It is the caller's variable:
            // numbers already taken are skipped for good, and a cancelled rename does not give the
            // number back.
            ++counter;
            name = naming.title.empty()
                       ? RecordPrintf("%04u.%s", counter, ext.c_str())
                       : RecordPrintf("%s-%04u.%s", naming.title.c_str(), counter, ext.c_str());
        } while (RecordPathTaken(naming.folder + "/" + name));
        target.path = naming.folder + "/" + name;
        if (ask) {
            // Offers the name without dot and extension: "shot-0007.mp4" is 13 characters, less 3
            // and 1, leaving "shot-0007".
            const std::optional<std::string> edited = rename(name.substr(0, name.size() - ext.size() - 1));
            if (!edited) return std::nullopt;
            target.path = naming.folder + "/" + *edited + "." + ext;
            // The edited name was not covered by the search above, so it is tested again and gets
            // "(1)", "(2)" and so on when taken.
            if (RecordPathTaken(target.path)) target.path = RecordNumberedFree(naming.folder, *edited, ext);
        }
    } else {
        // The title and the time text are joined without a separator.
        std::string base = naming.title + FormatTimeFileName(naming.nameStyle, now);
        if (ask) {
            const std::optional<std::string> edited = rename(base);
            if (!edited) return std::nullopt;
            base = *edited;
        }
        target.path = naming.folder + "/" + base + "." + ext;
        if (RecordPathTaken(target.path)) target.path = RecordNumberedFree(naming.folder, base, ext);
    }
    // A limit that is switched off becomes 0, whatever value is stored for it.
    target.timeLimit = naming.limitTimeOn ? naming.limitTime : 0;
    target.frameLimit = naming.limitFrameOn ? naming.limitFrame : 0;
    return target;
}

std::string RecordStatusText(const RecordStatusLabels& l, uint32_t e, uint32_t t, uint32_t c, uint32_t n,
                             double fileMb, double freeGb, const RecordBatchPosition* batch,
                             uint32_t dropped) {
    const std::string lead = batch ? RecordPrintf("%s: %u/%u; %s=", batch->label.c_str(), batch->index,
                                                  batch->count, l.time.c_str())
                                   : RecordPrintf("%s: %s=", l.record.c_str(), l.time.c_str());
    std::string time;
    if (t > 0) {
        // The larger of elapsed time and limit chooses the form, so both sides have the same
        // fields: 75 of 90 seconds shows "01:15/01:30", and 5 of 30 shows "05/30".
        if (e >= 3600 || t >= 3600)
            time = RecordPrintf("%02u:%02u:%02u/%02u:%02u:%02u", e / 3600, e / 60 % 60, e % 60, t / 3600,
                                t / 60 % 60, t % 60);
        else if (e >= 60 || t >= 60)
            time = RecordPrintf("%02u:%02u/%02u:%02u", e / 60, e % 60, t / 60, t % 60);
        else
            time = RecordPrintf("%02u/%02u", e, t);
    } else if (e >= 3600) {
        time = RecordPrintf("%02u:%02u:%02u", e / 3600, e / 60 % 60, e % 60);
    } else {
        // Without a limit, minutes are shown from the start: 5 seconds is "00:05".
        time = RecordPrintf("%02u:%02u", e / 60, e % 60);
    }
    std::string frames;
    // The frame part is left out when there is no limit, no frame yet and no batch.
    if (n > 0)
        frames = RecordPrintf("; %s=%u/%u", l.frame.c_str(), c, n);
    else if (t > 0 || c > 0 || batch)
        frames = RecordPrintf("; %s=%u", l.frame.c_str(), c);
    if (dropped > 0) frames += RecordPrintf("; %s=%u", l.discarded.c_str(), dropped);
    // The seconds-only form with a time limit and no frame limit has no blank after its frame part.
    const bool tight = !batch && t > 0 && n == 0 && e < 60 && t < 60;
    return lead + time + frames + (tight ? ";" : "; ") +
           RecordPrintf("%s=%.1fM; %s=%.1fG", l.file.c_str(), fileMb, l.free.c_str(), freeGb);
}

std::string BatchPauseStatusText(const RecordBatchPosition& b, const std::string& timeLabel, uint32_t p,
                                 uint32_t interval, const std::string& freeLabel, double freeGb) {
    // The interval alone chooses the form: 5 of 90 seconds shows "00:05/01:30". Hours are not
    // split off, so an interval of 3600 shows as "60:00".
    if (interval < 60)
        return RecordPrintf("%s: %u/%u; %s=%02u/%02u; %s=%.1fG", b.label.c_str(), b.index, b.count,
                            timeLabel.c_str(), p, interval, freeLabel.c_str(), freeGb);
    return RecordPrintf("%s: %u/%u; %s=%02u:%02u/%02u:%02u; %s=%.1fG", b.label.c_str(), b.index, b.count,
                        timeLabel.c_str(), p / 60, p % 60, interval / 60, interval % 60, freeLabel.c_str(),
                        freeGb);
}
