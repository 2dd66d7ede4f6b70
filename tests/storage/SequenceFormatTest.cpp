#include "storage/StoragePrivate.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <sstream>

namespace {

using nlohmann::json;

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// The sequence file as a whole JSON document makes it, which is what the streaming writer must
// reproduce byte for byte.
std::string DocumentText(const ClickSequence& sequence) {
    json actions = json::array();
    for (const MouseAction& a : sequence.actions) {
        if (a.type == static_cast<std::int32_t>(ActionType::Key)) {
            json key = {{"b", 0}, {"d", a.delayMs}, {"dn", a.down}, {"k", a.key},
                        {"t", 2}, {"x", 0},         {"y", 0}};
            if (a.scanCode != 0) {
                key["sc"] = a.scanCode;
            }
            actions.push_back(std::move(key));
            continue;
        }
        if (a.type == static_cast<std::int32_t>(ActionType::Wheel)) {
            actions.push_back({{"b", 0},
                               {"d", a.delayMs},
                               {"dn", a.down},
                               {"h", a.hwheel},
                               {"t", 3},
                               {"w", a.wheel},
                               {"x", a.x},
                               {"y", a.y}});
            continue;
        }
        actions.push_back({{"b", a.button},
                           {"d", a.delayMs},
                           {"dn", a.down},
                           {"t", a.type},
                           {"x", a.x},
                           {"y", a.y}});
    }
    json document = {{"actions", std::move(actions)}, {"name", sequence.name}};
    if (sequence.target) {
        document["target"] = {{"exe", sequence.target->exe}, {"title", sequence.target->title}};
    }
    return Storage::SerializeJson(document);
}

std::string StreamedText(const ClickSequence& sequence) {
    std::ostringstream out;
    Storage::WriteSequenceJson(out, sequence);
    return out.str();
}

// Actions with every field at its edges and in between, enough of them to span many pieces of
// the writer's buffer.
std::vector<MouseAction> VariedActions() {
    const std::int32_t values[] = {0, 1, -1, 7, -300, 65535, kMax, kMin, 1920, -1080};
    std::vector<MouseAction> actions;
    for (std::size_t i = 0; i < 5000; ++i) {
        const auto v = [&](std::size_t k) { return values[(i * 7 + k * 3) % std::size(values)]; };
        actions.push_back(MouseAction{i % 5 == 0 ? 9 : static_cast<std::int32_t>(i % 2), v(0), v(1),
                                      v(2), v(3), i % 3 != 0});
    }
    return actions;
}

MouseAction Key(std::uint32_t vk, bool down, std::int32_t delay, std::uint32_t scanCode = 0) {
    MouseAction action{2, 0, 0, delay, 0, down};
    action.key = vk;
    action.scanCode = scanCode;
    return action;
}

MouseAction Wheel(std::int32_t wheel, std::int32_t hwheel, std::int32_t x = 60, std::int32_t y = 70,
                  std::int32_t delay = 40) {
    MouseAction action{3, x, y, delay, 0, true};
    action.wheel = wheel;
    action.hwheel = hwheel;
    return action;
}

// Key and wheel actions among the mouse actions, with the X buttons; the point and button a key
// action may carry in memory are not its own, nor the button of a wheel action.
std::vector<MouseAction> ActionsWithKeys() {
    std::vector<MouseAction> actions = {Key(0x41, true, 0, 0x1E),
                                        MouseAction{1, 5, 6, 7, 1, false},
                                        Key(0xA5, true, 3, 0xE038),
                                        Key(0xFFFFFFFF, false, kMax, 0xFFFFFFFF),
                                        Wheel(120, 0),
                                        Wheel(-60, kMin, kMax, -1, 0),
                                        MouseAction{1, 5, 6, 7, 3, true},
                                        MouseAction{1, 5, 6, 7, 4, false},
                                        Wheel(0, 0),
                                        Key(0, true, -1)};
    actions[4].button = 2;
    actions.back().x = 12;
    actions.back().button = 2;
    return actions;
}

TEST(SequenceJson, TheStreamedTextIsTheDocumentsTextByteForByte) {
    const ClickSequence cases[] = {
        {"Keys", ActionsWithKeys()},
        {"Sequence 1", {}},
        {"", {MouseAction{}}},
        {"Caf\xC3\xA9 \xE6\x97\xA5 \"q\" \\ tab\t nl\n \x01 \x7F", VariedActions()},
        {"not UTF-8 \xE9\xFF", {MouseAction{1, kMin, kMax, -1, 2, false}}},
        {"\xF0\x9F\x96\xB1 mouse", VariedActions()},
        {"Sequence 1", {}, RememberedTarget{"notepad.exe", "Untitled - Notepad"}},
        {"T", {MouseAction{}}, RememberedTarget{"a\"b\\c.exe", ""}},
        {"T", VariedActions(), RememberedTarget{"\xE6\x97\xA5 \xE9\xFF", "tab\t nl\n \x01"}},
    };
    for (const ClickSequence& sequence : cases) {
        EXPECT_EQ(StreamedText(sequence), DocumentText(sequence)) << sequence.name;
    }
}

MouseAction A(std::int32_t type, std::int32_t x, std::int32_t y, std::int32_t delay,
              std::int32_t button = 0, bool down = true) {
    return MouseAction{type, x, y, delay, button, down};
}

bool SameActions(const std::vector<MouseAction>& a, const std::vector<MouseAction>& b) {
    return a.size() == b.size() &&
           std::equal(
               a.begin(), a.end(), b.begin(), [](const MouseAction& l, const MouseAction& r) {
                   return l.type == r.type && l.x == r.x && l.y == r.y && l.delayMs == r.delayMs &&
                          l.button == r.button && l.down == r.down && l.key == r.key &&
                          l.scanCode == r.scanCode && l.wheel == r.wheel && l.hwheel == r.hwheel;
               });
}

// What the reader makes of shapes that a whole document would read the same way: of repeated
// keys the last counts, and anything nested under other keys is passed over.
TEST(SequenceJson, TheReaderTakesWhatAWholeDocumentWouldHold) {
    const MouseAction before = A(1, 99, 99, 99, 1, false);
    const struct {
        const char* text;
        bool read;
        std::string name;
        std::vector<MouseAction> actions;
    } cases[] = {
        {R"({"name": "A", "name": "B"})", true, "B", {}},
        {R"({"name": 1, "name": "B"})", true, "B", {}},
        {R"({"name": "B", "name": 1})", false, "Before", {before}},
        {R"({"name": {"x": "y"}})", false, "Before", {before}},
        {R"({"name": ["N"]})", false, "Before", {before}},
        {R"({"\u006eame": "Escaped"})", true, "Escaped", {}},
        {R"({"actions": [{"x": 1, "y": 1, "d": 1}], "actions": [{"x": 2, "y": 2, "d": 2}]})",
         true,
         "Arg",
         {A(0, 2, 2, 2)}},
        {R"({"actions": [{"y": 1, "d": 1}], "actions": null})", true, "Arg", {}},
        {R"({"actions": [{"x": 1, "y": 1, "d": 1}], "actions": "x"})", false, "Arg", {}},
        {R"({"actions": [{"x": "a", "x": 3, "y": 1, "d": 1, "dn": 1, "dn": false}]})",
         true,
         "Arg",
         {A(0, 3, 1, 1, 0, false)}},
        {R"({"actions": [{"x": 3, "x": [3], "y": 1, "d": 1}]})", false, "Arg", {}},
        {R"({"actions": [{"x": 3, "y": 1, "d": 1, "b": {"deep": [1, {"x": 0}]}}]})",
         false,
         "Arg",
         {}},
        {R"({"actions": [{"x": 3, "y": 1, "d": 1, "z": {"x": [1, {"x": "no"}]}}, 5]})",
         false,
         "Arg",
         {A(0, 3, 1, 1)}},
        {R"({"other": {"actions": 5, "name": 5}, "actions": [{"x": 1, "y": 2, "d": 3}]})",
         true,
         "Arg",
         {A(0, 1, 2, 3)}},
        {R"({"actions": {"b": {"x": 2, "y": 0, "d": 0}, "a": 7, "b": {"x": 3, "y": 0, "d": 0}}})",
         false,
         "Arg",
         {}},
        {R"({"actions": {"b": {"x": 2, "y": 0, "d": 0}, "a": {"x": 1, "y": 0, "d": 0}, "c": 7}})",
         false,
         "Arg",
         {A(0, 1, 0, 0), A(0, 2, 0, 0)}},
        {R"({"actions": {"b": 7, "a": {"x": 1, "y": 0, "d": 0}, "b": {"x": 2, "y": 0, "d": 0}}})",
         true,
         "Arg",
         {A(0, 1, 0, 0), A(0, 2, 0, 0)}},
        {R"({"actions": [{"t": 2, "k": 65, "x": 0, "y": 0, "d": 4, "dn": false}]})",
         true,
         "Arg",
         {Key(65, false, 4)}},
        {R"({"actions": [{"t": 2, "k": 165, "sc": 57400, "x": 0, "y": 0, "d": 4}]})",
         true,
         "Arg",
         {Key(165, true, 4, 0xE038)}},
        {R"({"actions": [{"t": 2, "k": 81, "sc": "AltGr", "x": 0, "y": 0, "d": 4}]})",
         false,
         "Arg",
         {}},
        // A key action names its key; "k" and "sc" on other actions mean nothing.
        {R"({"actions": [{"t": 2, "x": 1, "y": 0, "d": 4}]})", true, "Arg", {A(0, 1, 0, 4)}},
        {R"({"actions": [{"t": 2, "k": "A", "x": 0, "y": 0, "d": 4}]})", false, "Arg", {}},
        {R"({"actions": [{"t": 1, "k": 65, "sc": 30, "x": 1, "y": 2, "d": 3}]})",
         true,
         "Arg",
         {A(1, 1, 2, 3)}},
        // A wheel action has its turn; "w" and "h" on other actions mean nothing, and a type 3
        // without them is a move, as older files have it.
        {R"({"actions": [{"b": 0, "d": 40, "dn": true, "h": 0, "t": 3, "w": 120, "x": 60, "y": 70}]})",
         true,
         "Arg",
         {Wheel(120, 0)}},
        {R"({"actions": [{"t": 3, "h": -240, "x": 60, "y": 70, "d": 40}]})",
         true,
         "Arg",
         {Wheel(0, -240)}},
        {R"({"actions": [{"t": 3, "x": 1, "y": 2, "d": 3}]})", true, "Arg", {A(0, 1, 2, 3)}},
        {R"({"actions": [{"t": 1, "w": 120, "x": 1, "y": 2, "d": 3, "b": 4}]})",
         true,
         "Arg",
         {A(1, 1, 2, 3, 4)}},
        {R"({"actions": [{"t": 3, "w": "up", "x": 1, "y": 2, "d": 3}]})", false, "Arg", {}},
        {R"({"actions": [{"t": 3, "w": null, "h": 1, "x": 1, "y": 2, "d": 3}]})", false, "Arg", {}},
        {R"({"actions": [{"x": 1e300, "y": -1e300, "d": 1.5e9, "t": 1.7}]})",
         true,
         "Arg",
         {A(1, 0, 0, 1500000000)}},
        // Text after the value does not count; a value that does not end is not JSON, even
        // where the actions had already failed, and then nothing is assigned.
        {R"({"actions": [{"x": 1, "y": 1, "d": 1}, 5, {"x": 2, "y": 2, "d": 2}]} oops)",
         false,
         "Arg",
         {A(0, 1, 1, 1)}},
        {R"({"actions": [{"x": 1, "y": 1, "d": 1}, 5, {"x": 2, "y": 2, "d": 2})",
         false,
         "Before",
         {before}},
        {R"("a string")", false, "Before", {before}},
        {R"(12)", false, "Before", {before}},
        {R"(null)", false, "Before", {before}},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.text);
        ClickSequence sequence{"Before", {before}};
        EXPECT_EQ(Storage::ReadSequenceJson(in, "Arg", sequence), c.read) << c.text;
        EXPECT_EQ(sequence.name, c.name) << c.text;
        EXPECT_TRUE(SameActions(sequence.actions, c.actions)) << c.text;
    }
}

// The remembered target is optional: shapes that do not make one leave the sequence without a
// target and never make the file unreadable.
TEST(SequenceJson, TheTargetIsReadOnlyFromAnObjectWithAnExecutableAndATitle) {
    const std::optional<RememberedTarget> none;
    const struct {
        const char* text;
        std::optional<RememberedTarget> target;
    } cases[] = {
        {R"({"name": "N", "target": {"exe": "a.exe", "title": "T"}})", {{"a.exe", "T"}}},
        {R"({"target": {"title": "", "exe": "a"}, "name": "N"})", {{"a", ""}}},
        {R"({"target": {"exe": "a", "title": "T", "pid": 5, "more": {"exe": "b"}}})", {{"a", "T"}}},
        {R"({"target": {"exe": "a", "title": "T"}, "target": {"exe": "b", "title": "U"}})",
         {{"b", "U"}}},
        {R"({"target": {"exe": "a", "exe": "b", "title": "T"}})", {{"b", "T"}}},
        {R"({"target": {"exe": "a", "title": "T"}, "target": null})", none},
        {R"({"target": {"exe": "a", "title": "T"}, "target": "a.exe"})", none},
        {R"({"target": [{"exe": "a", "title": "T"}]})", none},
        {R"({"target": {"exe": "", "title": "T"}})", none},
        {R"({"target": {"exe": "a"}})", none},
        {R"({"target": {"title": "T"}})", none},
        {R"({"target": {"exe": 5, "title": "T"}})", none},
        {R"({"target": {"exe": "a", "title": null}})", none},
        {R"({"target": {"exe": "a", "title": ["T"]}})", none},
        {R"({"target": {"exe": {"x": "a"}, "title": "T"}})", none},
        {R"({"other": {"target": {"exe": "a", "title": "T"}}})", none},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.text);
        ClickSequence sequence{"Before", {}, RememberedTarget{"before.exe", "Before"}};
        ASSERT_TRUE(Storage::ReadSequenceJson(in, "Arg", sequence)) << c.text;
        ASSERT_EQ(sequence.target.has_value(), c.target.has_value()) << c.text;
        if (c.target) {
            EXPECT_EQ(sequence.target->exe, c.target->exe) << c.text;
            EXPECT_EQ(sequence.target->title, c.target->title) << c.text;
        }
    }
    // The target's members never count as the sequence's own.
    std::istringstream in(R"({"target": {"name": "X", "actions": [{"x": 1, "y": 1, "d": 1}]}})");
    ClickSequence sequence;
    ASSERT_TRUE(Storage::ReadSequenceJson(in, "Arg", sequence));
    EXPECT_EQ(sequence.name, "Arg");
    EXPECT_TRUE(sequence.actions.empty());
}

TEST(SequenceJson, WhatTheWriterWritesReadsBack) {
    const ClickSequence saved{"R\xC3\xBC"
                              "ckweg \"2\"",
                              VariedActions()};
    std::istringstream in(StreamedText(saved));
    ClickSequence loaded;
    ASSERT_TRUE(Storage::ReadSequenceJson(in, "Arg", loaded));
    EXPECT_EQ(loaded.name, saved.name);
    // Types other than a click read as moves.
    std::vector<MouseAction> expected = saved.actions;
    for (MouseAction& action : expected) {
        action.type = action.type == 1 ? 1 : 0;
    }
    EXPECT_TRUE(SameActions(loaded.actions, expected));
    EXPECT_FALSE(loaded.target);

    const ClickSequence remembering{"S", {A(1, 1, 2, 3)}, RememberedTarget{"x \"y\".exe", "\\T\n"}};
    std::istringstream again(StreamedText(remembering));
    ASSERT_TRUE(Storage::ReadSequenceJson(again, "Arg", loaded));
    ASSERT_TRUE(loaded.target);
    EXPECT_EQ(loaded.target->exe, remembering.target->exe);
    EXPECT_EQ(loaded.target->title, remembering.target->title);
    EXPECT_TRUE(SameActions(loaded.actions, remembering.actions));
}

TEST(SequenceJson, KeyAndWheelActionsReadBackWithoutWhatIsNotTheirs) {
    std::istringstream in(StreamedText({"Keys", ActionsWithKeys()}));
    ClickSequence loaded;
    ASSERT_TRUE(Storage::ReadSequenceJson(in, "Arg", loaded));
    std::vector<MouseAction> expected = ActionsWithKeys();
    expected[4].button = 0;
    expected.back().x = 0;
    expected.back().button = 0;
    EXPECT_TRUE(SameActions(loaded.actions, expected));
}

// Files without key actions are written exactly as before key actions existed.
TEST(SequenceJson, AMouseOnlyFileHasNoKeyMember) {
    MouseAction click{1, 3, 4, 5, 0, true};
    click.key = 0x41; // not a key action: the code is not written
    EXPECT_EQ(StreamedText({"M", {click}}), "{\n"
                                            "    \"actions\": [\n"
                                            "        {\n"
                                            "            \"b\": 0,\n"
                                            "            \"d\": 5,\n"
                                            "            \"dn\": true,\n"
                                            "            \"t\": 1,\n"
                                            "            \"x\": 3,\n"
                                            "            \"y\": 4\n"
                                            "        }\n"
                                            "    ],\n"
                                            "    \"name\": \"M\"\n"
                                            "}");
}

} // namespace
