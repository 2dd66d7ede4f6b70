#include "storage/PictureCodec.h"
#include "storage/StoragePrivate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <sstream>

namespace {

using nlohmann::json;

// Written by other tools: an RGBA PNG with Sub and Paeth rows, a text chunk and its data split
// over two IDAT chunks; and a palette PNG with Up and Average rows.
constexpr char kRgbaPng[] =
    "iVBORw0KGgoAAAANSUhEUgAAAAMAAAACCAYAAACddGYaAAAAFHRFWHRDb21tZW50AG91dHNpZGUgdG9vbABPO64AAAAFSU"
    "RBVHicY/zPi/uoMgAAAB1JREFUwPCf8T9DIwPj/wYWbhE5hhOpIvX27Bz1AHJvB8/zsit0AAAAAElFTkSuQmCC";
constexpr char kPalettePng[] =
    "iVBORw0KGgoAAAANSUhEUgAAAAMAAAACCAMAAACqqpYoAAAACVBMVEX/AAAA/wAAAP8tSs2KAAAABUlEQVR4nGNiYCJQ"
    "sd8AAAALSURBVGRiZmL4DwABOQEKKI73EwAAAABJRU5ErkJggg==";

std::string Written(const std::vector<MouseAction>& actions) {
    std::ostringstream out;
    Storage::WriteSequenceJson(out, {"W", actions});
    return out.str();
}

std::optional<ClickSequence> Read(const std::string& text) {
    std::istringstream in(text);
    ClickSequence sequence;
    if (!Storage::ReadSequenceJson(in, "W", sequence)) {
        return std::nullopt;
    }
    return sequence;
}

std::string FileWith(const json& action) {
    return Storage::SerializeJson(json{{"actions", json::array({action})}, {"name", "W"}});
}

json ColourWait() {
    return json::parse(R"({"b": 0, "c": "#20C040", "d": 50, "dn": true, "t": 4, "to": 10000,
                           "tol": 24, "x": 330, "y": 220})");
}

json PictureWait(const std::string& png = kRgbaPng) {
    return json{{"b", 0}, {"d", 0},     {"dn", true}, {"h", 2}, {"img", png}, {"r", 5},
                {"t", 5}, {"to", 2500}, {"tol", 3},   {"w", 3}, {"x", 10},    {"y", 20}};
}

TEST(WaitFormat, AColourWaitIsWrittenWithExactlyItsMembers) {
    MouseAction wait{4, 330, 220, 50, 7, true};
    wait.colour = 0x20C040;
    wait.tolerance = 24;
    wait.timeoutMs = 10000;
    EXPECT_EQ(Written({wait}), FileWith(ColourWait()));

    wait.continueOnTimeout = true;
    json goesOn = ColourWait();
    goesOn["else"] = "continue";
    EXPECT_EQ(Written({wait}), FileWith(goesOn));
}

// A file made elsewhere reads, and is written again with the very same bytes, picture included.
TEST(WaitFormat, WaitsFromOtherToolsReadAndKeepTheirBytes) {
    json lower = ColourWait();
    lower["c"] = "#20c040";
    lower["else"] = "continue";
    json palette = PictureWait(kPalettePng);
    palette.erase("r");
    const std::string text = Storage::SerializeJson(
        json{{"actions", json::array({ColourWait(), PictureWait(), palette})}, {"name", "W"}});
    const std::optional<ClickSequence> read = Read(text);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->actions.size(), 3u);
    EXPECT_EQ(Written(read->actions), text);

    const MouseAction& colour = read->actions[0];
    EXPECT_EQ(colour.type, 4);
    EXPECT_EQ(colour.colour, 0x20C040u);
    EXPECT_EQ(colour.tolerance, 24);
    EXPECT_EQ(colour.timeoutMs, 10000);
    EXPECT_FALSE(colour.continueOnTimeout);

    const MouseAction& rgba = read->actions[1];
    ASSERT_TRUE(rgba.picture);
    EXPECT_EQ(rgba.shift, 5);
    EXPECT_EQ(rgba.picture->pixels.width, 3);
    EXPECT_EQ(rgba.picture->pixels.height, 2);
    // Alpha is dropped.
    EXPECT_EQ(rgba.picture->pixels.rgb,
              (std::vector<std::uint8_t>{255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30, 200, 100, 50,
                                         7, 7, 7}));
    ASSERT_TRUE(read->actions[2].picture);
    EXPECT_EQ(read->actions[2].picture->pixels.rgb,
              (std::vector<std::uint8_t>{255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 255, 0, 255, 0, 255,
                                         0, 0}));

    const std::optional<ClickSequence> goesOn = Read(FileWith(lower));
    ASSERT_TRUE(goesOn);
    EXPECT_EQ(goesOn->actions[0].colour, 0x20C040u);
    EXPECT_TRUE(goesOn->actions[0].continueOnTimeout);
}

TEST(WaitFormat, ANewPictureIsWrittenAsAPngThatReadsBackTheSame) {
    Pixels pixels{5, 4, {}};
    for (int i = 0; i < 5 * 4 * 3; ++i) {
        pixels.rgb.push_back(static_cast<std::uint8_t>(i * 37));
    }
    MouseAction wait{5, 1, 2, 3, 0, true};
    wait.picture = std::make_shared<const WaitPicture>(WaitPicture{pixels, ""});
    wait.tolerance = 255;
    wait.timeoutMs = 3600000;
    const std::string text = Written({wait});
    const std::optional<ClickSequence> read = Read(text);
    ASSERT_TRUE(read);
    ASSERT_TRUE(read->actions[0].picture);
    EXPECT_EQ(read->actions[0].picture->pixels.rgb, pixels.rgb);
    EXPECT_EQ(read->actions[0].shift, 0);
    EXPECT_EQ(json::parse(text)["actions"][0].count("r"), 0u);
    EXPECT_EQ(Written(read->actions), text);
}

// A wait with a value out of its bounds, or missing, makes the file unreadable: it must not
// play as something else.
TEST(WaitFormat, WaitsWithBadValuesAreRefused) {
    const std::string notPng = Storage::EncodeBase64("not a png at all");
    const struct {
        json action;
        const char* member;
        json value;
    } cases[] = {
        {ColourWait(), "tol", 300},
        {ColourWait(), "tol", -1},
        {ColourWait(), "tol", 2.5},
        {ColourWait(), "to", 99},
        {ColourWait(), "to", 3600001},
        {ColourWait(), "to", "10000"},
        {ColourWait(), "c", "#20C04"},
        {ColourWait(), "c", "20C0400"},
        {ColourWait(), "c", "#20C04G"},
        {ColourWait(), "c", 0x20C040},
        {ColourWait(), "else", "stop"},
        {ColourWait(), "else", true},
        {PictureWait(), "w", 0},
        {PictureWait(), "w", 129},
        {PictureWait(), "w", 4},
        {PictureWait(), "h", 3},
        {PictureWait(), "r", 33},
        {PictureWait(), "r", -1},
        {PictureWait(), "img", "iVBOR!!!"},
        {PictureWait(), "img", std::string(kRgbaPng).substr(4)},
        {PictureWait(), "img", notPng},
        {PictureWait(), "img", 12},
    };
    for (const auto& c : cases) {
        json action = c.action;
        action[c.member] = c.value;
        EXPECT_FALSE(Read(FileWith(action))) << action.dump();
    }
    for (const char* member : {"c", "tol", "to"}) {
        json action = ColourWait();
        action.erase(member);
        EXPECT_FALSE(Read(FileWith(action))) << member;
    }
    for (const char* member : {"img", "w", "h"}) {
        json action = PictureWait();
        action.erase(member);
        EXPECT_FALSE(Read(FileWith(action))) << member;
    }
}

TEST(PictureCodec, DamagedOrUnsupportedPngsAreRefused) {
    const std::string png = *Storage::DecodeBase64(kRgbaPng);
    std::string badCrc = png;
    badCrc[30] ^= 1;
    std::string sixteenBits = Storage::EncodePng({1, 1, {1, 2, 3}});
    sixteenBits[24] = 16;
    const auto crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(sixteenBits.data() + 12), 17));
    for (int i = 0; i < 4; ++i) {
        sixteenBits[29 + i] = static_cast<char>(crc >> (24 - 8 * i));
    }
    for (const std::string& bad : {badCrc, png.substr(0, png.size() - 12), sixteenBits}) {
        EXPECT_FALSE(Storage::DecodePng(bad, kMaxWaitPictureSide));
    }
    EXPECT_FALSE(Storage::DecodePng(png, 2)) << "wider than allowed";
    EXPECT_EQ(Storage::DecodeBase64("YWJj"), "abc");
    EXPECT_EQ(Storage::DecodeBase64("YWI="), "ab");
    EXPECT_FALSE(Storage::DecodeBase64("YWJ="));
    EXPECT_FALSE(Storage::DecodeBase64("YW\nI="));
}

} // namespace
