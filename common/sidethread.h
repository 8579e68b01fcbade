#pragma once
// A thread for work that runs beside the caller's, started on another processor.
//
// A new thread is normally queued on its parent's processor and moved to an idle one
// only when the scheduler next balances its queues, a few milliseconds later on some
// machines: for work of a few milliseconds that is as long as the work. This thread
// starts on a processor other than the caller's where the process may use one, and is
// then free to run anywhere.
#include <functional>

#include <pthread.h>
#include <sched.h>

namespace oboro {

class SideThread {
public:
    // Starts work; throws std::system_error when no thread can be had. The work must
    // not throw.
    explicit SideThread(std::function<void()> work);
    // Waits for the work.
    ~SideThread();
    SideThread(const SideThread&) = delete;
    SideThread& operator=(const SideThread&) = delete;

    // Waits for the work (once; later calls return at once).
    void join();

private:
    static void* run(void* self);

    std::function<void()> work_;
    cpu_set_t allowed_; // the caller's processors, the thread's once it has started
    bool spread_ = false;
    pthread_t thread_{};
    bool joinable_ = false;
};

} // namespace oboro
