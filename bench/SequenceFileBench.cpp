// Time and peak memory of saving and loading one long sequence through Storage.
//
// Each measurement runs in a child process of its own, so that the allocator starts fresh and
// the peak belongs to that step alone. The child tells the allocator to keep all it ever took
// (no mmap'd blocks, no trimming), since the kernel's peak resident size (VmHWM) misses memory
// that was handed back before it was sampled. The child then builds what the step starts from
// (the actions to save, or nothing before a load), resets the peak (/proc/self/clear_refs),
// runs the step and reads the peak. "over start" is that peak minus the resident size just
// before the step; for a load it includes the loaded actions themselves, which are printed
// apart ("actions"), so that "extra" is what the step needed on top of the actions. "cpu" is
// the step's user and system time; "wall" also holds the waits for the disk of a save.
//
// Usage: sequence_file_bench [actions...]   (default: 100000 1000000)

#include "bench/SyntheticRecording.h"
#include "storage/Storage.h"

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <malloc.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A line of /proc/self/status in KiB, or -1.
long StatusKib(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, field.size() + 1, field + ":") == 0) {
            return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
        }
    }
    return -1;
}

bool ResetPeak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}

double CpuMilliseconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

struct Result {
    bool ok = false;
    double ms = 0;
    double cpuMs = 0;
    long startKib = 0;
    long peakKib = 0;
    long actionsKib = 0;
};

// Runs `prepare`, then `step` with the peak reset, in a child; the child reports through a pipe.
Result Measure(const std::function<void()>& prepare, const std::function<long()>& step) {
    int channel[2];
    if (::pipe(channel) != 0) {
        return {};
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        ::mallopt(M_MMAP_MAX, 0);
        ::mallopt(M_TRIM_THRESHOLD, INT_MAX);
        prepare();
        Result result;
        const bool reset = ResetPeak();
        result.startKib = StatusKib("VmRSS");
        const Clock::time_point start = Clock::now();
        const double cpuStart = CpuMilliseconds();
        result.actionsKib = step();
        result.cpuMs = CpuMilliseconds() - cpuStart;
        result.ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        result.peakKib = StatusKib("VmHWM");
        result.ok = reset && result.actionsKib >= 0;
        const bool sent = ::write(channel[1], &result, sizeof result) == sizeof result;
        ::_exit(sent ? 0 : 1);
    }
    ::close(channel[1]);
    Result result;
    const bool received = ::read(channel[0], &result, sizeof result) == sizeof result;
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    result.ok = result.ok && received && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return result;
}

void Print(const char* what, const Result& result, double fileKib) {
    if (!result.ok) {
        std::printf("  %-5s failed\n", what);
        return;
    }
    const long over = result.peakKib - result.startKib;
    const long extra = over - result.actionsKib;
    std::printf("  %-4s wall %8.1f ms  cpu %8.1f ms  peak over start %8ld KiB  actions %6ld KiB  "
                "extra %8ld KiB = %.2f x file\n",
                what, result.ms, result.cpuMs, over, result.actionsKib, extra, extra / fileKib);
}

void Run(std::size_t count) {
    ClickSequence sequence;
    const Result save = Measure(
        [&] {
            sequence = ClickSequence{"Bench", SyntheticRecording(count)};
        },
        [&] { return Storage::SaveSequence("Bench", sequence) ? 0L : -1L; });
    // The parent allocates nothing large itself: a child would inherit the freed memory. The
    // load reads the file that the measured save wrote.
    const fs::path file =
        fs::u8path(Storage::GetProfilesRootDir()) / "Bench" / "sequences" / "Bench.json";
    const double fileKib = static_cast<double>(fs::file_size(file)) / 1024.0;
    const Result load = Measure([] {},
                                [] {
                                    ClickSequence loaded;
                                    if (!Storage::LoadSequence("Bench", "Bench", loaded)) {
                                        return -1L;
                                    }
                                    return static_cast<long>(loaded.actions.capacity() *
                                                             sizeof(MouseAction) / 1024);
                                });
    std::printf("%zu actions, file %.0f KiB\n", count, fileKib);
    Print("save", save, fileKib);
    Print("load", load, fileKib);
}

} // namespace

int main(int argc, char** argv) {
    char folder[] = "/tmp/tapwright-bench-XXXXXX";
    if (!::mkdtemp(folder)) {
        std::perror("mkdtemp");
        return 1;
    }
    ::setenv("XDG_CONFIG_HOME", folder, 1);
    std::vector<std::size_t> counts;
    for (int i = 1; i < argc; ++i) {
        counts.push_back(std::strtoul(argv[i], nullptr, 10));
    }
    if (counts.empty()) {
        counts = {100000, 1000000};
    }
    for (const std::size_t count : counts) {
        Run(count);
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return 0;
}
