#include "storage/Storage.h"

#include "RoamingFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <iterator>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using storage_test::StorageTest;

// Two versions of one sequence, told apart by their length and coordinates.
ClickSequence Version(int which) {
    return {"Crash", std::vector<MouseAction>(2000 + 1000 * which,
                                              MouseAction{0, which, which, 1, 0, true})};
}

bool IsVersion(const ClickSequence& sequence, int which) {
    const ClickSequence expected = Version(which);
    if (sequence.name != expected.name || sequence.actions.size() != expected.actions.size()) {
        return false;
    }
    for (const MouseAction& action : sequence.actions) {
        if (action.x != which || action.y != which) {
            return false;
        }
    }
    return true;
}

// Saves the two versions in turn until killed, and reports each finished save through `fd`.
[[noreturn]] void SaveForever(int fd) {
    for (int which = 1;; which = 3 - which) {
        const char done = Storage::SaveSequence("Default", Version(which)) ? 'y' : 'n';
        if (::write(fd, &done, 1) != 1) {
            ::_exit(1);
        }
    }
}

TEST_F(StorageTest, AKilledSaveLeavesTheOldOrTheNewFileAndListingClearsItsTemporaryFile) {
    ASSERT_TRUE(Storage::SaveSequence("Default", Version(1)));
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> delayUs(0, 20000);
    const fs::path folder = profilesDir / "Default" / "sequences";
    int leftovers = 0;
    for (int round = 0; round < 40; ++round) {
        int channel[2];
        ASSERT_EQ(::pipe(channel), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(channel[0]);
            SaveForever(channel[1]);
        }
        ::close(channel[1]);
        // Kill at a random time once the child is saving for sure.
        char done = 0;
        ASSERT_EQ(::read(channel[0], &done, 1), 1);
        EXPECT_EQ(done, 'y');
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ::close(channel[0]);

        ClickSequence loaded;
        ASSERT_TRUE(Storage::LoadSequence("Default", "Crash", loaded)) << "round " << round;
        EXPECT_TRUE(IsVersion(loaded, 1) || IsVersion(loaded, 2)) << "round " << round;
        const auto entries = [&folder] {
            return std::distance(fs::directory_iterator(folder), fs::directory_iterator());
        };
        leftovers += entries() > 1;
        EXPECT_EQ(Storage::ListSequences("Default"), std::vector<std::string>{"Crash"});
        EXPECT_EQ(entries(), 1) << "round " << round;
    }
    // How often a kill hit a save between making its temporary file and the rename.
    RecordProperty("killsThatLeftATemporaryFile", leftovers);
}

} // namespace
