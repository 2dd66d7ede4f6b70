// The cost of one look of a playback's wait at its target: reading the client area's pixels
// (a 1-pixel colour, a 128-pixel square) and comparing them, as a wait does every 20 ms.
//
// Usage: wait_poll_bench <title of a window of another process> [looks]   (default 200)
// scripts/test and scripts/test-windows run it against the target fixture.

#include "model/Models.h"
#include "platform/Platform.h"
#include "playback/PixelMatch.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The time of each look, in microseconds, as median and 95th percentile.
void Measure(platform::Services& os, platform::WindowHandle window, std::int32_t side, int looks) {
    const platform::Rect area{0, 0, side, side};
    Pixels seen{side, side, {}};
    Pixels picture{side, side, std::vector<std::uint8_t>(side * side * 3, 0x20)};
    std::vector<double> micros;
    for (int i = 0; i < looks; ++i) {
        const Clock::time_point start = Clock::now();
        if (!os.CaptureClientArea(window, area, seen.rgb)) {
            std::printf("%3dx%-3d  the window's pixels could not be read\n", side, side);
            return;
        }
        const bool match = side == 1 ? PixelMatch::ColourMatches(seen.rgb.data(), 0x20C040, 24)
                                     : PixelMatch::PictureFound(seen, picture, 16);
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        static_cast<void>(match);
    }
    std::sort(micros.begin(), micros.end());
    std::printf("%3dx%-3d  median %8.1f us   p95 %8.1f us   (%d looks)\n", side, side,
                micros[micros.size() / 2], micros[micros.size() * 95 / 100], looks);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <window title> [looks]\n", argv[0]);
        return 2;
    }
    const int looks = argc > 2 ? std::max(1, std::atoi(argv[2])) : 200;
    platform::Services& os = platform::System();
    platform::WindowHandle window = 0;
    for (int i = 0; i < 100 && window == 0; ++i) {
        window = os.FindWindowOfOtherProcess(argv[1]);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (window == 0) {
        std::fprintf(stderr, "no window titled \"%s\"\n", argv[1]);
        return 1;
    }
    std::printf("One look of a wait at its target\n");
    for (const std::int32_t side : {1, kMaxWaitPictureSide}) {
        Measure(os, window, side, looks);
    }
    return 0;
}
