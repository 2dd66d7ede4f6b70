#include "storage/StoragePrivate.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using nlohmann::json;
using storage_test::TempFolder;
using storage_test::WriteBytes;

TEST(SerializeJson, SortedIndentedRawUtf8WithoutFinalNewline) {
    json value = json::object();
    value["z"] = json::array();
    value["a"] = {{"n", 1}};
    value["m"] = "caf\xC3\xA9 \"q\" \\";
    EXPECT_EQ(Storage::SerializeJson(value), "{\n"
                                             "    \"a\": {\n"
                                             "        \"n\": 1\n"
                                             "    },\n"
                                             "    \"m\": \"caf\xC3\xA9 \\\"q\\\" \\\\\",\n"
                                             "    \"z\": []\n"
                                             "}");
}

TEST(SerializeJson, ReplacesBytesThatAreNotUtf8) {
    const json value = {{"name", "Caf\xE9!"}};
    EXPECT_EQ(Storage::SerializeJson(value), "{\n    \"name\": \"Caf\xEF\xBF\xBD!\"\n}");
}

struct ReadCase {
    const char* bytes;
    bool read;
    json value;
};

TEST(ReadJsonFile, TakesTheFirstCompleteValue) {
    const ReadCase cases[] = {
        {"{\"a\": 1}", true, {{"a", 1}}},
        {"\xEF\xBB\xBF{\"a\": 1}", true, {{"a", 1}}},
        {"{\"a\": 1} trailing {\"b\": 2}", true, {{"a", 1}}},
        {"  [1, 2]\n", true, {1, 2}},
        {"7 8", true, 7},
        {"", false, nullptr},
        {"   ", false, nullptr},
        {"{\"a\": }", false, nullptr},
        {"// note\n{}", false, nullptr},
        {"{/* note */}", false, nullptr},
        {"{\"a\": \"\xFF\"}", false, nullptr},
    };
    TempFolder temp;
    const auto file = temp.Path() / "value.json";
    for (const auto& c : cases) {
        WriteBytes(file, c.bytes);
        json value;
        EXPECT_EQ(Storage::ReadJsonFile(file, value), c.read) << c.bytes;
        if (c.read) {
            EXPECT_EQ(value, c.value) << c.bytes;
        }
    }
}

TEST(ReadJsonFile, FailsOnAMissingFile) {
    TempFolder temp;
    json value;
    EXPECT_FALSE(Storage::ReadJsonFile(temp.Path() / "absent.json", value));
}

TEST(ToUint32, NumbersAndBooleansWrapAndTruncate) {
    const struct {
        json value;
        std::uint32_t number;
    } cases[] = {
        {65, 65u},
        {65.9, 65u},
        {-1, 4294967295u},
        {-1.5, 4294967295u},
        {4294967296LL, 0u},
        {4294967297.7, 1u},
        {std::numeric_limits<std::uint64_t>::max(), 4294967295u},
        {1e20, static_cast<std::uint32_t>(1661992960u)},
        {true, 1u},
        {false, 0u},
    };
    for (const auto& c : cases) {
        std::uint32_t number = 99;
        EXPECT_TRUE(Storage::ToUint32(c.value, number)) << c.value;
        EXPECT_EQ(number, c.number) << c.value;
    }
}

TEST(ToInt32, WrapsIntoTheSignedField) {
    const struct {
        json value;
        std::int32_t number;
    } cases[] = {
        {-5, -5},           {12.9, 12},
        {-12.9, -12},       {2147483648LL, std::numeric_limits<std::int32_t>::min()},
        {4294967295LL, -1}, {true, 1},
    };
    for (const auto& c : cases) {
        std::int32_t number = 99;
        EXPECT_TRUE(Storage::ToInt32(c.value, number)) << c.value;
        EXPECT_EQ(number, c.number) << c.value;
    }
}

TEST(ToInt32, RefusesOtherTypesAndKeepsTheField) {
    for (const json& value : {json("1"), json(nullptr), json::array(), json::object()}) {
        std::int32_t number = 99;
        EXPECT_FALSE(Storage::ToInt32(value, number)) << value;
        EXPECT_EQ(number, 99);
    }
}

} // namespace
