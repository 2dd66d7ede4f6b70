#include "session/StatusText.h"

#include "model/Translation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(StatusText, NamesThePassTheActionAndThePassesAskedFor) {
    const struct {
        PlaybackPosition position;
        bool looping;
        std::int32_t repeat;
        const char* text;
    } cases[] = {
        {{1, 1, 1}, false, 1, "Playing pass 1 of 1, action 1 of 1"},
        {{2, 7, 12}, false, 9999, "Playing pass 2 of 9999, action 7 of 12"},
        {{40, 3, 5}, true, 2, "Playing pass 40, action 3 of 5"},
        // Looping switched off after the passes asked for: the pass under way is the last.
        {{5, 2, 3}, false, 2, "Playing pass 5 of 5, action 2 of 3"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlayingText(c.position, c.looping, c.repeat), c.text);
    }
    EXPECT_EQ(RecordingText(0), "Recording: 0 actions");
    EXPECT_EQ(RecordingText(1234), "Recording: 1234 actions");
}

// The translator gets each whole sentence, and the values go where the translation puts them.
TEST(StatusText, TranslatesWholeSentencesWithTheirCounts) {
    std::vector<std::string> asked;
    SetTranslators(
        [&](const char* text) {
            asked.push_back(text);
            return std::string("{actions}/{action} [{pass}/{passes}]");
        },
        [&](const char* singular, const char*, std::size_t count) {
            asked.push_back(singular);
            return std::string(count == 1 ? "eins: {count}" : "viele: {count}");
        });
    EXPECT_EQ(PlayingText({2, 7, 12}, false, 3), "12/7 [2/3]");
    EXPECT_EQ(RecordingText(1), "eins: 1");
    EXPECT_EQ(RecordingText(5), "viele: 5");
    SetTranslators(nullptr, nullptr);
    EXPECT_EQ(asked, (std::vector<std::string>{
                         "Playing pass {pass} of {passes}, action {action} of {actions}",
                         "Recording: {count} action", "Recording: {count} action"}));
    EXPECT_EQ(RecordingText(1), "Recording: 1 action");
}

TEST(StatusText, TellsHowManyActionsARecordingReplaced) {
    EXPECT_EQ(ReplacedText(1), "Replaced 1 action: Ctrl+Z brings it back");
    EXPECT_EQ(ReplacedText(12), "Replaced 12 actions: Ctrl+Z brings them back");
}

// Whole seconds waited, against the time-out in seconds, to a tenth where it is not whole.
TEST(StatusText, TellsWhereAWaitLooksAndHowLong) {
    MouseAction colour;
    colour.type = static_cast<std::int32_t>(ActionType::WaitColour);
    colour.x = 330;
    colour.y = 220;
    colour.timeoutMs = 10000;
    MouseAction image = colour;
    image.type = static_cast<std::int32_t>(ActionType::WaitImage);
    image.timeoutMs = 2500;
    EXPECT_EQ(WaitingText(colour, 3999), "Waiting for colour at (330, 220): 3 s of 10 s");
    EXPECT_EQ(WaitingText(image, 0), "Waiting for image at (330, 220): 0 s of 2.5 s");
    EXPECT_EQ(WaitMissedText(colour, 7),
              "Row 7: the target did not show the expected colour at (330, 220) within 10 s.");
    EXPECT_EQ(WaitMissedText(image, 1),
              "Row 1: the target did not show the expected image at (330, 220) within 2.5 s.");
}

} // namespace
