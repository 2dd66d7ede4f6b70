#include "storage/Storage.h"

#include "RoamingFolder.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using storage_test::ReadBytes;
using storage_test::StorageTest;
using storage_test::WriteBytes;

TEST_F(StorageTest, TheConfigurationIsSavedByteExact) {
    ASSERT_TRUE(Storage::SaveGlobalConfig("Default", "Sequence 1"));
    EXPECT_EQ(ReadBytes(appDir / "config.json"), "{\n"
                                                 "    \"activeProfile\": \"Default\",\n"
                                                 "    \"activeSequence\": \"Sequence 1\"\n"
                                                 "}");
    ASSERT_TRUE(Storage::SaveGlobalConfig("Default", "Sequence 2"));
    EXPECT_NE(ReadBytes(appDir / "config.json").find("\"Sequence 2\""), std::string::npos);
}

TEST_F(StorageTest, NamesRoundTripUnsanitised) {
    const std::string profile = "a\"b\\c/d\te\xC3\xA9";
    ASSERT_TRUE(Storage::SaveGlobalConfig(profile, ""));
    EXPECT_NE(ReadBytes(appDir / "config.json")
                  .find(R"("a\"b\\c/d\te)"
                        "\xC3\xA9\""),
              std::string::npos);
    std::string loadedProfile, loadedSequence = "x";
    ASSERT_TRUE(Storage::LoadGlobalConfig(loadedProfile, loadedSequence));
    EXPECT_EQ(loadedProfile, profile);
    EXPECT_EQ(loadedSequence, "");
}

TEST_F(StorageTest, ANameThatIsNotUtf8IsSavedReplaced) {
    ASSERT_TRUE(Storage::SaveGlobalConfig("Caf\xE9", "Sequence 1"));
    std::string profile, sequence;
    ASSERT_TRUE(Storage::LoadGlobalConfig(profile, sequence));
    EXPECT_EQ(profile, "Caf\xEF\xBF\xBD");
}

TEST_F(StorageTest, LoadingTheConfigurationAssignsProfileThenSequence) {
    const struct {
        const char* file;
        bool loaded;
        const char* profile;
        const char* sequence;
    } cases[] = {
        {"{}", true, "Default", "Sequence 1"},
        {R"({"activeProfile": "Work"})", true, "Work", "Sequence 1"},
        {R"({"activeSequence": "S", "other": 1})", true, "Default", "S"},
        {R"({"activeProfile": "", "activeSequence": ""})", true, "", ""},
        {"\xEF\xBB\xBF{\"activeProfile\": \"W\"} trailing", true, "W", "Sequence 1"},
        {R"({"ActiveProfile": "W"})", true, "Default", "Sequence 1"},
        // Failures before anything is assigned.
        {"", false, "P", "S"},
        {"{", false, "P", "S"},
        {"// c\n{}", false, "P", "S"},
        {R"(["Work"])", false, "P", "S"},
        {R"({"activeProfile": 5, "activeSequence": "X"})", false, "P", "S"},
        // The profile is assigned before the sequence fails.
        {R"({"activeProfile": "Work", "activeSequence": null})", false, "Work", "S"},
        {R"({"activeSequence": 2})", false, "Default", "S"},
    };
    for (const auto& c : cases) {
        WriteBytes(appDir / "config.json", c.file);
        std::string profile = "P", sequence = "S";
        EXPECT_EQ(Storage::LoadGlobalConfig(profile, sequence), c.loaded) << c.file;
        EXPECT_EQ(profile, c.profile) << c.file;
        EXPECT_EQ(sequence, c.sequence) << c.file;
    }
}

TEST_F(StorageTest, LoadingWithoutConfigurationChangesNothingAndWritesNothing) {
    std::string profile = "P", sequence = "S";
    EXPECT_FALSE(Storage::LoadGlobalConfig(profile, sequence));
    EXPECT_EQ(profile, "P");
    EXPECT_EQ(sequence, "S");
    EXPECT_TRUE(fs::is_directory(appDir));
    EXPECT_FALSE(fs::exists(appDir / "config.json"));
}

TEST_F(StorageTest, TheWaylandNoticeFlagIsWrittenOnlyOnceSetAndKeptBySaves) {
    const std::string twoNames = "{\n"
                                 "    \"activeProfile\": \"Work\",\n"
                                 "    \"activeSequence\": \"S\"\n"
                                 "}";
    ASSERT_TRUE(Storage::SaveGlobalConfig("Work", "S"));
    EXPECT_FALSE(Storage::LoadWaylandNoticeHidden());
    EXPECT_EQ(ReadBytes(appDir / "config.json"), twoNames);

    ASSERT_TRUE(Storage::SaveWaylandNoticeHidden());
    EXPECT_TRUE(Storage::LoadWaylandNoticeHidden());
    const std::string withFlag = "{\n"
                                 "    \"activeProfile\": \"Work\",\n"
                                 "    \"activeSequence\": \"S\",\n"
                                 "    \"hideWaylandNotice\": true\n"
                                 "}";
    EXPECT_EQ(ReadBytes(appDir / "config.json"), withFlag);

    ASSERT_TRUE(Storage::SaveGlobalConfig("Work", "T"));
    EXPECT_TRUE(Storage::LoadWaylandNoticeHidden());
    std::string profile, sequence;
    ASSERT_TRUE(Storage::LoadGlobalConfig(profile, sequence));
    EXPECT_EQ(profile, "Work");
    EXPECT_EQ(sequence, "T");
}

TEST_F(StorageTest, OnlyATrueFlagHidesTheWaylandNotice) {
    const struct {
        const char* file;
        bool hidden;
    } cases[] = {
        {R"({"hideWaylandNotice": true})", true},
        {R"({"hideWaylandNotice": false})", false},
        {R"({"hideWaylandNotice": "true"})", false},
        {R"({"hideWaylandNotice": 1})", false},
        {R"({"HideWaylandNotice": true})", false},
        {R"([{"hideWaylandNotice": true}])", false},
        {"{", false},
    };
    for (const auto& c : cases) {
        WriteBytes(appDir / "config.json", c.file);
        EXPECT_EQ(Storage::LoadWaylandNoticeHidden(), c.hidden) << c.file;
        ASSERT_TRUE(Storage::SaveGlobalConfig("P", "S"));
        EXPECT_EQ(ReadBytes(appDir / "config.json").find("hideWaylandNotice") != std::string::npos,
                  c.hidden)
            << c.file;
    }
}

// Written only while on; turning it off gives the file's earlier bytes back, and the two flags
// and the names keep each other.
TEST_F(StorageTest, MinimisingToTheTrayIsRememberedOnlyWhileOnAndKeptBySaves) {
    ASSERT_TRUE(Storage::SaveMinimiseToTray(false));
    EXPECT_FALSE(fs::exists(appDir / "config.json"));
    const std::string twoNames = "{\n"
                                 "    \"activeProfile\": \"Work\",\n"
                                 "    \"activeSequence\": \"S\"\n"
                                 "}";
    ASSERT_TRUE(Storage::SaveGlobalConfig("Work", "S"));
    ASSERT_TRUE(Storage::SaveMinimiseToTray(false));
    EXPECT_EQ(ReadBytes(appDir / "config.json"), twoNames);
    EXPECT_FALSE(Storage::LoadMinimiseToTray());

    ASSERT_TRUE(Storage::SaveMinimiseToTray(true));
    EXPECT_TRUE(Storage::LoadMinimiseToTray());
    EXPECT_EQ(ReadBytes(appDir / "config.json"), "{\n"
                                                 "    \"activeProfile\": \"Work\",\n"
                                                 "    \"activeSequence\": \"S\",\n"
                                                 "    \"minimiseToTray\": true\n"
                                                 "}");
    ASSERT_TRUE(Storage::SaveGlobalConfig("Work", "T"));
    ASSERT_TRUE(Storage::SaveWaylandNoticeHidden());
    EXPECT_TRUE(Storage::LoadMinimiseToTray());
    EXPECT_TRUE(Storage::LoadWaylandNoticeHidden());

    ASSERT_TRUE(Storage::SaveMinimiseToTray(false));
    EXPECT_FALSE(Storage::LoadMinimiseToTray());
    EXPECT_TRUE(Storage::LoadWaylandNoticeHidden());
    std::string profile, sequence;
    ASSERT_TRUE(Storage::LoadGlobalConfig(profile, sequence));
    EXPECT_EQ(sequence, "T");
    ASSERT_TRUE(Storage::SaveGlobalConfig("Work", "S"));
    EXPECT_EQ(ReadBytes(appDir / "config.json"), "{\n"
                                                 "    \"activeProfile\": \"Work\",\n"
                                                 "    \"activeSequence\": \"S\",\n"
                                                 "    \"hideWaylandNotice\": true\n"
                                                 "}");
}

TEST_F(StorageTest, OnlyATrueFlagMinimisesToTheTray) {
    const struct {
        const char* file;
        bool on;
    } cases[] = {
        {R"({"minimiseToTray": true})", true},    {R"({"minimiseToTray": false})", false},
        {R"({"minimiseToTray": "true"})", false}, {R"({"minimiseToTray": 1})", false},
        {R"({"MinimiseToTray": true})", false},   {"{", false},
    };
    for (const auto& c : cases) {
        WriteBytes(appDir / "config.json", c.file);
        EXPECT_EQ(Storage::LoadMinimiseToTray(), c.on) << c.file;
        ASSERT_TRUE(Storage::SaveGlobalConfig("P", "S"));
        EXPECT_EQ(ReadBytes(appDir / "config.json").find("minimiseToTray") != std::string::npos,
                  c.on)
            << c.file;
    }
}

TEST_F(StorageTest, HidingTheWaylandNoticeWithoutConfigurationKeepsTheDefaultNames) {
    ASSERT_TRUE(Storage::SaveWaylandNoticeHidden());
    EXPECT_EQ(ReadBytes(appDir / "config.json"), "{\n    \"hideWaylandNotice\": true\n}");
    std::string profile = "P", sequence = "S";
    ASSERT_TRUE(Storage::LoadGlobalConfig(profile, sequence));
    EXPECT_EQ(profile, "Default");
    EXPECT_EQ(sequence, "Sequence 1");
}

} // namespace
