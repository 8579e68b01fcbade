#include "common/sidethread.h"

#include <cerrno>
#include <system_error>

#include <sched.h>

namespace oboro {

namespace {

// The processors the caller may use, without its own; false when that leaves none or
// the system cannot tell.
bool otherProcessors(const cpu_set_t& allowed, cpu_set_t& others)
{
    others = allowed;
    const int here = sched_getcpu();
    if (here < 0 || here >= CPU_SETSIZE || !CPU_ISSET(here, &others))
        return false;
    CPU_CLR(here, &others);
    return CPU_COUNT(&others) > 0;
}

} // namespace

SideThread::SideThread(std::function<void()> work) : work_(std::move(work))
{
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0)
        throw std::system_error(ENOMEM, std::generic_category(), "pthread_attr_init");
    CPU_ZERO(&allowed_);
    cpu_set_t others;
    spread_ = sched_getaffinity(0, sizeof allowed_, &allowed_) == 0 && otherProcessors(allowed_, others);
    if (spread_)
        pthread_attr_setaffinity_np(&attr, sizeof others, &others); // only a wish: harmless when refused
    int error = pthread_create(&thread_, &attr, &SideThread::run, this);
    if (error == EINVAL) // the processors of the wish are not to be had
        error = pthread_create(&thread_, nullptr, &SideThread::run, this);
    pthread_attr_destroy(&attr);
    if (error != 0)
        throw std::system_error(error, std::generic_category(), "pthread_create");
    joinable_ = true;
}

SideThread::~SideThread() { join(); }

void SideThread::join()
{
    if (!joinable_)
        return;
    pthread_join(thread_, nullptr);
    joinable_ = false;
}

void* SideThread::run(void* self)
{
    auto* thread = static_cast<SideThread*>(self);
    // Started where it should start; from here on any processor the caller may use will do.
    if (thread->spread_)
        sched_setaffinity(0, sizeof thread->allowed_, &thread->allowed_);
    thread->work_();
    return nullptr;
}

} // namespace oboro
