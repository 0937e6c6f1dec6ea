// Marks the thread that runs one of a camera's callbacks, so that a call which would stop or free that
// camera from inside the callback (while the driver still uses the camera below it) is refused.
#pragma once

class CallbackScope {
  public:
    explicit CallbackScope(const void* camera) : camera_(camera), outer_(innermost_) { innermost_ = this; }
    ~CallbackScope() { innermost_ = outer_; }
    CallbackScope(const CallbackScope&) = delete;
    CallbackScope& operator=(const CallbackScope&) = delete;

    // True while this thread is inside a callback of the camera, at any nesting.
    static bool Inside(const void* camera) {
        for (const CallbackScope* scope = innermost_; scope; scope = scope->outer_)
            if (scope->camera_ == camera) return true;
        return false;
    }

  private:
    const void* camera_;
    const CallbackScope* outer_;
    static inline thread_local const CallbackScope* innermost_ = nullptr;
};
