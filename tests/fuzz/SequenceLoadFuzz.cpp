// A sequence file of any bytes: the load returns, and a false load keeps what it must.

#include "FuzzFolder.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::UseOwnRoamingFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::WriteInput(fuzz::SequencesDir() / "Input.json", data, size);
    // Not UTF-8, so no file can hold this name.
    const std::string before = "\xFF before";
    ClickSequence sequence{before, std::vector<MouseAction>(3)};
    if (!Storage::LoadSequence(Storage::kDefaultProfile, "Input", sequence) &&
        sequence.name == before && sequence.actions.size() != 3) {
        // The actions are only ever replaced together with the name.
        std::abort();
    }
    return 0;
}
