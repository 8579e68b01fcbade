/*
 * Tests SideThread, which runs its work once on a new thread that has the caller's processor
 * affinity. The work may be waited for any number of times, and the end of the object's scope also
 * waits for it.
 */
#include "common/sidethread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <sched.h>

using namespace oboro;

TEST(SideThread, RunsTheWorkOnAThreadOfItsOwnThatMayThenUseEveryProcessorOfTheCaller)
{
    cpu_set_t caller;
    // The caller's affinity, for comparison with the affinity read inside the work.
    ASSERT_EQ(sched_getaffinity(0, sizeof caller, &caller), 0);
    std::thread::id ranOn;
    cpu_set_t inside;
    CPU_ZERO(&inside);
    int runs = 0;
    {
        SideThread thread([&] {
            ++runs;
            ranOn = std::this_thread::get_id();
            sched_getaffinity(0, sizeof inside, &inside);
        });
        thread.join();
        // A join after the thread has finished must return at once.
        thread.join(); // a second wait returns at once
    }
    EXPECT_EQ(runs, 1);
    EXPECT_NE(ranOn, std::this_thread::get_id());
    EXPECT_TRUE(CPU_EQUAL(&inside, &caller));
}

TEST(SideThread, TheEndOfItsScopeWaitsForTheWork)
{
    std::atomic<bool> done{false};
    {
        SideThread thread([&] {
            // The delay keeps the work running past the end of the scope, so done being set shows
            // that leaving the scope waited.
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            done = true;
        });
    }
    EXPECT_TRUE(done);
}
