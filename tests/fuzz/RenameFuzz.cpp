// A sequence file of any bytes renamed: the rename returns, and afterwards exactly one of the
// two files is there.

#include "FuzzFolder.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::UseOwnRoamingFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace fs = std::filesystem;
    const fs::path from = fuzz::SequencesDir() / "Old.json";
    const fs::path to = fuzz::SequencesDir() / "New.json";
    fuzz::WriteInput(from, data, size);
    const bool renamed = Storage::RenameSequence(Storage::kDefaultProfile, "Old", "New");
    if (renamed ? fs::exists(from) || !fs::exists(to) : !fs::exists(from) || fs::exists(to)) {
        std::abort();
    }
    fs::remove(to);
    return 0;
}
