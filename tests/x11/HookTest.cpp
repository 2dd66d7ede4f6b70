// The mouse hook: input sent through the seam and with XTEST reaches an installed hook on the
// GUI loop, with Windows' messages, root points and arrival close to the real input.

// gtest before the X headers: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "X11TestSupport.h"

namespace {

using namespace x11test;
using namespace platform;

struct Received {
    std::uint32_t message;
    MouseHookInfo info;
    Clock::time_point arrival;
};

std::vector<Received> received;

std::intptr_t Collect(int code, std::uintptr_t wParam, std::intptr_t lParam) {
    if (code == HC_ACTION) {
        received.push_back({static_cast<std::uint32_t>(wParam),
                            *reinterpret_cast<const MouseHookInfo*>(lParam), System().Now()});
    }
    return System().CallNextHook(code, wParam, lParam);
}

HookHandle selfRemovingHook = 0;

std::intptr_t CollectOnceThenRemove(int code, std::uintptr_t wParam, std::intptr_t lParam) {
    Collect(code, wParam, lParam);
    System().RemoveMouseHook(selfRemovingHook);
    return 0;
}

// A window that does not listen to motion: the server is slowest to hand over recorded
// events over such windows.
class MouseHook : public testing::Test {
protected:
    void SetUp() override {
        received.clear();
        FakeMotion(5, 5);
        hook = System().InstallMouseHook(Collect);
        ASSERT_NE(hook, 0u);
    }
    void TearDown() override {
        if (hook) {
            EXPECT_TRUE(System().RemoveMouseHook(hook));
        }
    }

    std::vector<Received> WaitFor(std::size_t count) {
        PumpUntil([&] { return received.size() >= count; });
        PumpFor(30ms);
        return received;
    }

    TestWindow window{{200, 150, 600, 450}, "Hook target"};
    HookHandle hook = 0;
};

TEST_F(MouseHook, DeliversSeamInputAsMessagesAtRootPoints) {
    ASSERT_TRUE(System().SetCursorPos({250, 200}));
    const std::uint32_t clicks[] = {MOUSEEVENTF_LEFTDOWN,   MOUSEEVENTF_LEFTUP,
                                    MOUSEEVENTF_RIGHTDOWN,  MOUSEEVENTF_RIGHTUP,
                                    MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP};
    for (std::uint32_t flags : clicks) {
        ASSERT_TRUE(System().SendMouseInput(0, 0, flags));
    }

    const std::vector<Received> events = WaitFor(7);
    const std::uint32_t expected[] = {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN,
                                      WM_RBUTTONUP, WM_MBUTTONDOWN, WM_MBUTTONUP};
    ASSERT_EQ(events.size(), std::size(expected));
    for (std::size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(events[i].message, expected[i]);
        EXPECT_EQ(events[i].info.pt.x, 250);
        EXPECT_EQ(events[i].info.pt.y, 200);
    }
}

TEST_F(MouseHook, WheelAndExtraButtonsKeepTheirWindowsMeaning) {
    const std::uint32_t wheelUp = 120u << 16;
    const std::uint32_t wheelDown = 0xFF88u << 16; // -120 in the high word
    struct Case {
        unsigned button;
        std::vector<std::uint32_t> messages; // press, then release
        std::uint32_t mouseData;
    };
    const Case cases[] = {
        {4, {WM_MOUSEWHEEL}, wheelUp},
        {5, {WM_MOUSEWHEEL}, wheelDown},
        {6, {WM_MOUSEHWHEEL}, wheelDown},
        {7, {WM_MOUSEHWHEEL}, wheelUp},
        {8, {WM_XBUTTONDOWN, WM_XBUTTONUP}, 1u << 16},
        {9, {WM_XBUTTONDOWN, WM_XBUTTONUP}, 2u << 16},
    };
    FakeMotion(300, 300);
    WaitFor(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        received.clear();
        FakeButton(c.button, true);
        FakeButton(c.button, false);
        const std::vector<Received> events = WaitFor(c.messages.size());
        ASSERT_EQ(events.size(), c.messages.size());
        for (std::size_t i = 0; i < events.size(); ++i) {
            EXPECT_EQ(events[i].message, c.messages[i]);
            EXPECT_EQ(events[i].info.mouseData, c.mouseData);
            EXPECT_EQ(events[i].info.pt.x, 300);
        }
    }
}

// What the seam plays comes back as the same messages: whole notches, with a finer turn carried
// until it makes one, and the side buttons by their XBUTTON number.
TEST_F(MouseHook, PlayedWheelTurnsAndSideButtonsComeBackAsTheirMessages) {
    const std::uint32_t up = 120u << 16;
    const std::uint32_t down = 0xFF88u << 16;
    struct Case {
        std::uint32_t flags;
        std::int32_t mouseData;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> messages;
    };
    const Case cases[] = {
        {MOUSEEVENTF_WHEEL, 120, {{WM_MOUSEWHEEL, up}}},
        {MOUSEEVENTF_WHEEL, -60, {}},
        {MOUSEEVENTF_WHEEL, -60, {{WM_MOUSEWHEEL, down}}},
        {MOUSEEVENTF_WHEEL, 100, {}},
        {MOUSEEVENTF_HWHEEL, 260, {{WM_MOUSEHWHEEL, up}, {WM_MOUSEHWHEEL, up}}},
        {MOUSEEVENTF_WHEEL, 20, {{WM_MOUSEWHEEL, up}}},
        {MOUSEEVENTF_HWHEEL, -140, {{WM_MOUSEHWHEEL, down}}},
        {MOUSEEVENTF_XDOWN, XBUTTON1, {{WM_XBUTTONDOWN, 1u << 16}}},
        {MOUSEEVENTF_XUP, XBUTTON1, {{WM_XBUTTONUP, 1u << 16}}},
        {MOUSEEVENTF_XDOWN | MOUSEEVENTF_XUP, XBUTTON2,
         {{WM_XBUTTONDOWN, 2u << 16}, {WM_XBUTTONUP, 2u << 16}}},
    };
    FakeMotion(300, 300);
    WaitFor(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.flags) + " " + std::to_string(c.mouseData));
        received.clear();
        ASSERT_TRUE(System().SendMouseInput(0, 0, c.flags, c.mouseData));
        const std::vector<Received> events = WaitFor(c.messages.size());
        std::vector<std::pair<std::uint32_t, std::uint32_t>> messages;
        for (const Received& event : events) {
            messages.emplace_back(event.message, event.info.mouseData);
        }
        EXPECT_EQ(messages, c.messages);
    }
}

// Recorded delays are taken from the arrival in the hook: arrival must follow the input.
TEST_F(MouseHook, ArrivalFollowsTheInputClosely) {
    const int steps = 10;
    std::vector<Clock::time_point> sent;
    for (int i = 0; i < steps; ++i) {
        sent.push_back(System().Now());
        ASSERT_TRUE(System().SetCursorPos({300 + i, 250}));
        PumpUntil([&] { return received.size() >= sent.size(); }, 500ms);
        PumpFor(20ms);
    }
    ASSERT_EQ(received.size(), sent.size());
    std::vector<double> lateness;
    for (int i = 0; i < steps; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(received[i].info.pt.x, 300 + i);
        const std::chrono::duration<double, std::milli> late = received[i].arrival - sent[i];
        EXPECT_LT(late.count(), 50.0); // held back, they would be 150 ms late or more
        lateness.push_back(late.count());
    }
    EXPECT_LT(Median(lateness), 5.0);
}

TEST_F(MouseHook, RemovedInsideItsProcedureItGetsNothingMore) {
    selfRemovingHook = System().InstallMouseHook(CollectOnceThenRemove);
    ASSERT_NE(selfRemovingHook, 0u);
    System().SetCursorPos({320, 260});
    System().SendMouseInput(0, 0, MOUSEEVENTF_LEFTDOWN);
    System().SendMouseInput(0, 0, MOUSEEVENTF_LEFTUP);
    // The newest hook is called first and sees only the first of the three events.
    WaitFor(4);
    EXPECT_EQ(received.size(), 4u);
    EXPECT_FALSE(System().RemoveMouseHook(selfRemovingHook));

    // The remaining hook still works, and so does a new one.
    received.clear();
    const HookHandle again = System().InstallMouseHook(Collect);
    ASSERT_NE(again, 0u);
    System().SetCursorPos({330, 270});
    WaitFor(2);
    EXPECT_EQ(received.size(), 2u);
    EXPECT_TRUE(System().RemoveMouseHook(again));
}

TEST(MouseHookInstall, RefusesWhatItCannotDo) {
    EXPECT_EQ(System().InstallMouseHook(nullptr), 0u);
    EXPECT_FALSE(System().RemoveMouseHook(0));
    EXPECT_FALSE(System().RemoveMouseHook(987654));
}

TEST(MouseHookInstall, LastRemovalStopsDeliveryAndReinstallResumesIt) {
    received.clear();
    const HookHandle first = System().InstallMouseHook(Collect);
    ASSERT_NE(first, 0u);
    ASSERT_TRUE(System().RemoveMouseHook(first));
    System().SetCursorPos({410, 330});
    PumpFor(50ms);
    EXPECT_TRUE(received.empty());

    const HookHandle second = System().InstallMouseHook(Collect);
    ASSERT_NE(second, 0u);
    System().SetCursorPos({420, 340});
    PumpUntil([] { return !received.empty(); });
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].info.pt.x, 420);
    EXPECT_TRUE(System().RemoveMouseHook(second));
}

} // namespace
