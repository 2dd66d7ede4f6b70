// A profile.json of any bytes: the load returns.

#include "FuzzFolder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::UseOwnRoamingFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::WriteInput(fuzz::AppDir() / "Profiles" / Storage::kDefaultProfile / "profile.json", data,
                     size);
    ProfileSettings settings;
    Storage::LoadProfileSettings(Storage::kDefaultProfile, settings);
    return 0;
}
