#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

enum class ActionType : std::int32_t {
    Move = 0,
    Click = 1,
    Key = 2,
    Wheel = 3,
    WaitColour = 4,
    WaitImage = 5
};
// X1 and X2 are the side buttons, back and forward in most programs.
enum class MouseButton : std::int32_t { Left = 0, Right = 1, Middle = 2, X1 = 3, X2 = 4 };
constexpr std::int32_t kMouseButtons = 5;
// A wheel's delta for one notch; finer wheels report parts of it.
constexpr std::int32_t kWheelNotch = 120;

// Command identifiers shared by the buttons, the hotkey registrations and the hotkey slots.
constexpr int CMD_RECORD = 1;
constexpr int CMD_PLAY = 2;
constexpr int CMD_PAUSE = 3;
constexpr int CMD_STOP = 4;
constexpr int CMD_RESTART = 5;
constexpr int CMD_LOOP = 6;
// A hotkey without a button: pressed while recording, it records a wait for what the target
// shows around the pointer.
constexpr int CMD_CHECKPOINT = 7;
constexpr int HOTKEY_SET_ID_BASE = 1000;
constexpr int HOTKEY_CLEAR_ID_BASE = 2000;

// A rectangle of 8-bit RGB pixels, rows from the top, three bytes a pixel.
struct Pixels {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> rgb;
};

// The picture a wait for an image looks for, with the PNG it was read from or written as: kept
// so that a file read and written again keeps its bytes. Empty `png` for a new picture.
struct WaitPicture {
    Pixels pixels;
    std::string png;
};

// The bounds of a wait: a picture's sides, its shift, a tolerance per channel and the time-out.
constexpr std::int32_t kMaxWaitPictureSide = 128;
constexpr std::int32_t kMaxWaitShift = 32;
constexpr std::int32_t kMaxWaitTolerance = 255;
constexpr std::int32_t kMinWaitTimeoutMs = 100;
constexpr std::int32_t kMaxWaitTimeoutMs = 3600000;

struct MouseAction {
    // Stored as plain 32-bit fields: a loaded file may carry values outside the enumerators.
    std::int32_t type = static_cast<std::int32_t>(ActionType::Move);
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t delayMs = 0;
    std::int32_t button = static_cast<std::int32_t>(MouseButton::Left);
    bool down = true;
    // The Windows virtual-key code of a Key action; `down` tells press from release.
    std::uint32_t key = 0;
    // Where that key lies on the keyboard: its scan code as Windows reports it, 0xE0 in bits 8
    // to 15 for an extended key (0xE038 is AltGr); 0 when unknown, as in older files.
    std::uint32_t scanCode = 0;
    // A Wheel action's turn, in the system's units (kWheelNotch a notch): `wheel` vertical,
    // positive away from the user; `hwheel` horizontal, positive to the right.
    std::int32_t wheel = 0;
    std::int32_t hwheel = 0;
    // A wait holds the playback, from its due time, until the target's client area shows
    // something: WaitColour the colour `colour` (0xRRGGBB) at (x, y), WaitImage the picture with
    // its top-left corner at (x, y) or shifted by up to `shift` pixels. Each of red, green and
    // blue may be off by `tolerance` (for a picture, on the mean over its pixels). Without a
    // match within `timeoutMs` of real time the playback ends, or goes on with
    // `continueOnTimeout`.
    std::uint32_t colour = 0;
    std::shared_ptr<const WaitPicture> picture{};
    std::int32_t shift = 0;
    std::int32_t tolerance = 0;
    std::int32_t timeoutMs = 0;
    bool continueOnTimeout = false;

    bool IsWait() const;
    std::string ToString() const;
};

// The window a sequence was recorded over, as a later start can look for it again: the base
// name of its process's executable and its title at the time.
struct RememberedTarget {
    std::string exe;
    std::string title;
};

struct ClickSequence {
    std::string name;
    std::vector<MouseAction> actions;
    std::optional<RememberedTarget> target{};

    void Clear() { actions.clear(); }
};

struct HotkeySpec {
    std::uint32_t mods = 0;
    std::uint32_t vk = 0;
};

// The playback speeds offered, as factors of the recorded pace, and the most passes one
// playback can be asked for.
constexpr double kPlaybackSpeeds[] = {0.25, 0.5, 1, 2, 4, 10};
constexpr std::int32_t kMaxRepeat = 9999;
// The longest pause between passes, and the most a delay may vary, in percent either way.
constexpr std::int32_t kMaxRepeatGapMs = 3600000;
constexpr std::int32_t kMaxJitterPercent = 50;

// The offered speed closest to `speed` by ratio; anything not above zero is the slowest.
double NearestPlaybackSpeed(double speed);

struct ProfileSettings {
    bool loop = false;
    bool recordKeys = false;
    double speed = 1.0;      // one of kPlaybackSpeeds
    std::int32_t repeat = 1; // passes with looping off, 1..kMaxRepeat
    bool clicksOnly = false;
    std::int32_t repeatGapMs = 0;   // 0..kMaxRepeatGapMs
    std::int32_t jitterPercent = 0; // 0..kMaxJitterPercent
    // A playback stops once the user moves the mouse by hand (Session's rule).
    bool stopOnUserInput = true;
    // The window hides while a playback runs and comes back at its end.
    bool hideWhilePlaying = false;
    HotkeySpec hotkeyRecord{0, 0};
    HotkeySpec hotkeyPlay{0, 0x78};
    HotkeySpec hotkeyPause{0, 0};
    HotkeySpec hotkeyStop{0, 0x79};
    HotkeySpec hotkeyRestart{0, 0};
    HotkeySpec hotkeyLoop{0, 0};
    HotkeySpec hotkeyCheckpoint{0, 0};

    // Slot n (CMD_RECORD..CMD_CHECKPOINT) of the seven hotkeys, in command order.
    HotkeySpec& Hotkey(int command);
    const HotkeySpec& Hotkey(int command) const;
};
