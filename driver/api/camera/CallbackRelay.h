// Runs camera callbacks that arise on a caller's thread (during Start or a setter) on a thread of the
// camera instead, so that no callback runs while the call that raised it still holds the camera.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class CallbackRelay {
  public:
    explicit CallbackRelay(const void* camera) : camera_(camera) {}
    ~CallbackRelay() { Finish(); }
    CallbackRelay(const CallbackRelay&) = delete;
    CallbackRelay& operator=(const CallbackRelay&) = delete;

    // Queues `task`; the relay thread starts on the first one.
    void Post(std::function<void()> task);
    // Drops what is still queued and returns once no task runs (at once on the relay thread itself); the
    // thread stays for the next Post, so a stop and start of the camera costs no thread.
    void Drop();
    // Drops what is still queued and joins the thread (a later Post starts it again).
    void Finish();

    // Marks a thread of the camera's own: callbacks raised on it run there, at once.
    class OwnThread {
      public:
        explicit OwnThread(const void* camera) : outer_(current_) { current_ = camera; }
        ~OwnThread() { current_ = outer_; }
        OwnThread(const OwnThread&) = delete;
        OwnThread& operator=(const OwnThread&) = delete;
        static bool Is(const void* camera) { return current_ == camera; }

      private:
        const void* outer_;
        static inline thread_local const void* current_ = nullptr;
    };

  private:
    void Loop();

    const void* camera_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> tasks_;
    std::thread thread_;
    bool running_ = false;
    bool busy_ = false;  // a task runs
};
