#pragma once

// The on-disk tree of profiles and sequences below the roaming application-data folder.
// Names are UTF-8; only the path components made from them are sanitised. Errors of the
// file system that an operation does not turn into a result are raised as
// std::filesystem::filesystem_error, among them a roaming folder that cannot be determined.
// The calls that save, create, rename or delete refuse (false) a profile or sequence name that
// IsUsableName refuses; the loads and listings take a name that sanitises to nothing as
// "Default" and refuse one that is too long. Anything that is not a regular file where a JSON
// file belongs does not load.
// Every save replaces its file atomically and flushes it to stable storage. False means the
// new content is not durably stored; the file then keeps its previous content, unless only the
// final flush of its folder failed. Bytes of a name that are not UTF-8 are stored as U+FFFD
// inside the files.

#include "model/Models.h"

#include <cstddef>
#include <string>
#include <vector>

namespace Storage {

// The profile that stands in when none is known (and the folder of a name that sanitises to
// nothing), and the first sequence of a new profile.
inline const std::string kDefaultProfile = "Default";
inline const std::string kFirstSequence = "Sequence 1";

// The longest profile or sequence name, in bytes. A sequence's file name, the temporary name of
// its save included, then takes at most 98 of the 255 bytes that a file name may have, and the
// deepest path, a profile and a sequence both at the limit, stays below the 260 characters of
// a Windows path for roaming folders of up to 49 characters.
constexpr std::size_t kMaxNameBytes = 80;

// Whether a name can be a profile or sequence of its own: at most kMaxNameBytes long, and not
// made only of bytes that sanitising removes and dots.
bool IsUsableName(const std::string& name);

std::string GetAppDataDir();
std::string GetProfilesRootDir();
std::string Sanitize(const std::string& name);

bool SaveSequence(const std::string& profile, const ClickSequence& sequence);
bool LoadSequence(const std::string& profile, const std::string& name, ClickSequence& sequence);
std::vector<std::string> ListSequences(const std::string& profile);
// Moves the file and rewrites its stored name to the new name; false when the old file is
// missing or the new one exists.
bool RenameSequence(const std::string& profile, const std::string& oldName,
                    const std::string& newName);
bool DeleteSequence(const std::string& profile, const std::string& name);

std::vector<std::string> ListProfiles();
bool CreateProfile(const std::string& profile);
// Adds what is missing of the profile; false when that could not be written, and what this
// call made is then removed again.
bool EnsureProfileExists(const std::string& profile);
bool RenameProfile(const std::string& oldName, const std::string& newName);
bool DeleteProfile(const std::string& profile);

bool SaveProfileSettings(const std::string& profile, const ProfileSettings& settings);
bool LoadProfileSettings(const std::string& profile, ProfileSettings& settings);

bool SaveGlobalConfig(const std::string& profile, const std::string& sequence);
bool LoadGlobalConfig(std::string& profile, std::string& sequence);
// Whether the user asked not to be told again about Wayland sessions. The flag lives in
// config.json and is written only once set; the configuration's saves keep it.
bool LoadWaylandNoticeHidden();
bool SaveWaylandNoticeHidden();

} // namespace Storage
