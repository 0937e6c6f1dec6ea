// RecordNaming.h - names and limits of astronomy recordings, and the recording status text.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

struct LocalTime;

// The Record preferences that name and limit a recording.
struct RecordNaming {
    std::string folder;  // the record folder with its sub-folder, existing
    std::string title;
    int nameStyle = 4;  // 0..5 time styles, 6 numbered
    int container = 0;  // 0 SER, 1 AVI, 2 MP4
    bool limitTimeOn = false;
    bool limitFrameOn = false;
    uint32_t limitTime = 60;  // seconds
    uint32_t limitFrame = 1000;
    bool showRename = false;
};

struct RecordTarget {
    std::string path;
    uint32_t timeLimit = 0;   // 0: none
    uint32_t frameLimit = 0;  // 0: none
};

// "ser" for container 0 and any unknown value, "avi" for 1, "mp4" for 2.
const char* RecordExtension(int container);

// folder/base.ext of the container, or the first free of base(1).ext, base(2).ext ... when it is taken.
std::string FreeRecordPath(const std::string& folder, const std::string& base, int container);

// Offers a name (without extension) to the user; nullopt when the user cancelled.
using RecordRenameAsk = std::function<std::optional<std::string>(const std::string&)>;

// The path of the next recording, which does not exist yet; `counter` is the last number given to
// a numbered name and grows. `rename` is asked only when the naming allows the rename dialog; its
// cancel gives nullopt.
std::optional<RecordTarget> MakeRecordFileName(const RecordNaming& naming, uint32_t& counter,
                                               const LocalTime* now, const RecordRenameAsk& rename);

// The labels of the recording status text; `discarded` names the frames the recording dropped.
struct RecordStatusLabels {
    std::string record, time, frame, file, free, discarded;
};
// Which recording of a batch runs: "label: index/count" leads the status text in place of the record label.
struct RecordBatchPosition {
    std::string label;
    uint32_t index = 0, count = 0;
};
// The status text of a running recording: elapsed and limit seconds (limit 0: none), frames and frame
// limit (0: none), the file size in MB and the free space in GB. A batch's recording always shows its
// frame count. Frames dropped (the writer could not keep up) follow the frame count when there are any.
std::string RecordStatusText(const RecordStatusLabels& labels, uint32_t elapsed, uint32_t timeLimit,
                             uint32_t frames, uint32_t frameLimit, double fileMb, double freeGb,
                             const RecordBatchPosition* batch = nullptr, uint32_t dropped = 0);
// The status text between two recordings of a batch: the recordings done, the pause so far over the
// interval (seconds, or minutes and seconds from a one-minute interval) and the free space in GB.
std::string BatchPauseStatusText(const RecordBatchPosition& batch, const std::string& timeLabel,
                                 uint32_t paused, uint32_t interval, const std::string& freeLabel,
                                 double freeGb);
