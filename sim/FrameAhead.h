// FrameAhead.h - the next frame of a simulated camera, rendered on a thread of its own while the host reads.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "sim/FrameSource.h"
#include "sim/SimScene.h"

namespace sim {

// Renders a streaming camera's next frame while the host still reads the current one, so that the thread
// serving the host's reads only hands over buffers. A frame rendered ahead is only handed over for the very
// frame it was rendered for: same size, depth and sequence, no request or register write since, and the same
// scene switches; anything else and the device renders the frame itself, from the registers of that moment.
class FrameAhead {
  public:
    // What a frame's samples depend on besides the source's own state.
    struct Stamp {
        uint32_t width = 0;
        uint32_t height = 0;
        bool highBitDepth = false;
        uint32_t sequence = 0;
        uint64_t changes = 0;  // the device's count of requests and register writes
        SceneKind kind = SceneKind::Chart;
        bool noise = true;
        bool operator==(const Stamp&) const = default;
    };

    FrameAhead() = default;
    FrameAhead(const FrameAhead&) = delete;
    FrameAhead& operator=(const FrameAhead&) = delete;
    ~FrameAhead();

    // The frame rendered for `stamp`, `bytes` long (the samples first), waiting while it is still being
    // rendered; empty when the frame ahead was rendered for another stamp or none was started.
    std::vector<uint8_t> take(const Stamp& stamp);
    // True once a frame rendered ahead waits to be taken.
    bool ready();
    // True when the last `take` turned its frame down: the registers change from frame to frame (automatic
    // exposure), and the next frame is better not rendered twice.
    bool turnedDown();
    // The storage of a frame ahead that `take` turned down, or that `keep` was given, for reuse (its contents
    // are stale).
    std::vector<uint8_t> leftover();
    void keep(std::vector<uint8_t> storage);
    // Ends the render thread when streaming stops, keeping the storage: the next start begins a new one,
    // which takes the processors the process may use at that moment.
    void halt();
    // Starts rendering the frame for `stamp` from `source` into `storage`, grown to `bytes`.
    void start(const Stamp& stamp, std::shared_ptr<FrameSource> source, std::vector<uint8_t> storage,
               size_t bytes);

  private:
    void run();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::thread thread_;
    bool stopping_ = false;
    bool wanted_ = false;  // a frame waits to be rendered
    bool busy_ = false;    // a frame is being rendered
    bool ready_ = false;   // `frame_` holds the frame rendered for `stamp_`
    bool turnedDown_ = false;
    Stamp stamp_;
    std::shared_ptr<FrameSource> source_;
    size_t bytes_ = 0;
    std::vector<uint8_t> frame_;
    std::vector<uint8_t> leftover_;
};

}  // namespace sim
