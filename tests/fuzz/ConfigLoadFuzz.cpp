// A config.json of any bytes: the load returns, and assigns the sequence name only with the
// profile name.

#include "FuzzFolder.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::UseOwnRoamingFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::WriteInput(fuzz::AppDir() / "config.json", data, size);
    // Not UTF-8, so no file can hold this name.
    const std::string unset = "\xFF unset";
    std::string profile = unset;
    std::string sequence = unset;
    Storage::LoadGlobalConfig(profile, sequence);
    if (profile == unset && sequence != unset) {
        std::abort();
    }
    return 0;
}
