// A Wayland session is recognised from the environment the desktop gives its programs.

#include <gtest/gtest.h>

#include "platform/Platform.h"

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets or removes an environment variable for one scope, then puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name(name) {
        if (const char* old = std::getenv(name)) {
            previous = old;
        }
        Set(value);
    }
    ~ScopedEnv() { Set(previous ? previous->c_str() : nullptr); }

private:
    void Set(const char* value) {
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    const char* name;
    std::optional<std::string> previous;
};

TEST(Session, WaylandIsToldByItsDisplayOrTheSessionType) {
    const struct {
        const char* waylandDisplay;
        const char* sessionType;
        bool wayland;
    } cases[] = {
        {nullptr, nullptr, false},    {nullptr, "x11", false},    {"", "tty", false},
        {"wayland-0", nullptr, true}, {nullptr, "wayland", true}, {"wayland-1", "x11", true},
        {"", "Wayland", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.waylandDisplay ? c.waylandDisplay : "(unset)") + " " +
                     (c.sessionType ? c.sessionType : "(unset)"));
        ScopedEnv display("WAYLAND_DISPLAY", c.waylandDisplay);
        ScopedEnv type("XDG_SESSION_TYPE", c.sessionType);
        EXPECT_EQ(platform::IsWaylandSession(), c.wayland);
    }
}

// GTK would take its Wayland backend in a Wayland session, where the frame has no X window and
// no hotkey could work.
TEST(Session, TheToolkitIsToldToUseX11AndNeedsADisplay) {
    ScopedEnv backend("GDK_BACKEND", "wayland");
    ScopedEnv waylandDisplay("WAYLAND_DISPLAY", "wayland-0");
    {
        ScopedEnv display("DISPLAY", ":5");
        EXPECT_EQ(platform::PrepareToolkit(), "");
        EXPECT_STREQ(std::getenv("GDK_BACKEND"), "x11");
    }
    ScopedEnv noDisplay("DISPLAY", nullptr);
    EXPECT_NE(platform::PrepareToolkit().find("no X display"), std::string::npos);
}

} // namespace
