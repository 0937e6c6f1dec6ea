// The relay thread of a camera's callbacks.
#include "driver/api/camera/CallbackRelay.h"

void CallbackRelay::Post(std::function<void()> task) {
    std::lock_guard<std::mutex> lock(mutex_);
    tasks_.push_back(std::move(task));
    if (!running_) {
        running_ = true;
        thread_ = std::thread(&CallbackRelay::Loop, this);
    }
    wake_.notify_one();
}

void CallbackRelay::Drop() {
    std::unique_lock<std::mutex> lock(mutex_);
    tasks_.clear();
    if (thread_.get_id() == std::this_thread::get_id()) return;
    idle_.wait(lock, [this] { return !busy_; });
}

void CallbackRelay::Finish() {
    std::thread ending;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        tasks_.clear();
        running_ = false;
        ending = std::move(thread_);
    }
    wake_.notify_one();
    if (!ending.joinable()) return;
    // A task that ends its own camera is refused before it gets here; detaching keeps it from
    // joining itself all the same.
    if (ending.get_id() == std::this_thread::get_id())
        ending.detach();
    else
        ending.join();
}

void CallbackRelay::Loop() {
    const OwnThread mark(camera_);
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return !running_ || !tasks_.empty(); });
        if (!running_) return;
        std::function<void()> task = std::move(tasks_.front());
        tasks_.pop_front();
        busy_ = true;
        lock.unlock();
        task();
        lock.lock();
        busy_ = false;
        idle_.notify_all();
    }
}
