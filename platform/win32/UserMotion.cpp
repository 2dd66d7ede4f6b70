#include "platform/win32/Win32Services.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>

namespace platform::win32 {

namespace {

// GUI thread only, as the hook procedures run there.
UserMotionReceiver userMotion;
HookHandle motionHook = 0;
// Where the last mouse event, synthetic or not, left the pointer: a movement by hand goes from
// there, also when a playback placed the pointer in between, since each of its clicks and moves
// comes as an event at the point it placed the pointer.
std::optional<Point> lastPoint;

// The latest points the program put the cursor at; their moves may reach the hooks a little
// later, behind a few more placements.
constexpr std::size_t kPlacementsKept = 16;
std::mutex placedMutex;
std::deque<Point> placed;

// Whether the program itself put the cursor at the point lately; the placement is used up.
bool TakePlacement(Point point) {
    std::lock_guard<std::mutex> lock(placedMutex);
    const auto found = std::find_if(placed.begin(), placed.end(), [&](const Point& p) {
        return p.x == point.x && p.y == point.y;
    });
    if (found == placed.end()) {
        return false;
    }
    placed.erase(placed.begin(), found + 1);
    return true;
}

std::intptr_t OnMouseEvent(int code, std::uintptr_t message, std::intptr_t lParam) {
    if (code != HC_ACTION) {
        return 0;
    }
    const auto& info = *reinterpret_cast<const MouseHookInfo*>(lParam);
    const std::optional<Point> before = std::exchange(lastPoint, info.pt);
    if (message == WM_MOUSEMOVE && !(info.flags & LLMHF_INJECTED) && before && userMotion &&
        !TakePlacement(info.pt)) {
        const UserMotionReceiver receiver = userMotion;
        receiver(info.pt.x - before->x, info.pt.y - before->y);
    }
    return 0;
}

} // namespace

void NotePlacedCursor(Point screen) {
    std::lock_guard<std::mutex> lock(placedMutex);
    placed.push_back(screen);
    if (placed.size() > kPlacementsKept) {
        placed.pop_front();
    }
}

bool Win32Services::WatchUserMotion(UserMotionReceiver receiver) {
    userMotion = std::move(receiver);
    if (!userMotion) {
        if (motionHook != 0) {
            RemoveMouseHook(std::exchange(motionHook, 0));
        }
        return true;
    }
    if (motionHook == 0) {
        POINT cursor{};
        lastPoint =
            ::GetCursorPos(&cursor) ? std::optional(Point{cursor.x, cursor.y}) : std::nullopt;
        motionHook = InstallMouseHook(OnMouseEvent);
    }
    if (motionHook == 0) {
        userMotion = nullptr;
        return false;
    }
    return true;
}

} // namespace platform::win32
