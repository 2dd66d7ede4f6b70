// The playback thread's priority on Windows.

#include "platform/win32/Win32Services.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(ThreadPriority, RaisesTheCallingThreadOnly) {
    bool raised = false;
    int priority = THREAD_PRIORITY_NORMAL;
    std::thread([&] {
        raised = platform::System().SetThreadPriority(THREAD_PRIORITY_HIGHEST);
        priority = ::GetThreadPriority(::GetCurrentThread());
    }).join();
    EXPECT_TRUE(raised);
    EXPECT_EQ(priority, THREAD_PRIORITY_HIGHEST);
    EXPECT_EQ(::GetThreadPriority(::GetCurrentThread()), THREAD_PRIORITY_NORMAL);
}

} // namespace
