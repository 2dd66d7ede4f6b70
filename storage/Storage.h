#pragma once

// The on-disk tree of profiles and sequences below the roaming application-data folder.
// Names are UTF-8. A new profile or sequence, and a new name for one, must pass NameRefusal: its
// file or folder then carries the name unchanged. A name of a stored profile or sequence stands
// for the entry of that very name when there is one (a name made by hand or by another system),
// otherwise for its sanitised form, as older versions stored the names they were given.
// Errors of the file system that an operation does not turn into a result are raised as
// std::filesystem::filesystem_error, among them a roaming folder that cannot be determined.
// The calls that save, create, rename or delete refuse (false) a profile or sequence name that
// IsUsableName refuses, and the calls that create or rename refuse a new name that NameRefusal
// refuses; the loads and listings take a name that sanitises to nothing as "Default" and refuse
// one that is too long. Anything that is not a regular file where a JSON file belongs does not
// load.
// Every save replaces its file atomically and flushes it to stable storage. False means the
// new content is not durably stored; the file then keeps its previous content, unless only the
// final flush of its folder failed. Bytes of a name that are not UTF-8 are stored as U+FFFD
// inside the files.

#include "model/Models.h"

#include <cstddef>
#include <string>
#include <vector>

namespace Storage {

// The outcome of a save: whether the file now holds the new content, and whether that content
// is known to have reached stable storage. True only when both hold; a save that replaced the
// file but whose final flush of its folder failed is `replaced` alone.
struct Saved {
    bool replaced = false;
    bool durable = false;
    operator bool() const { return replaced && durable; }
};

// How a load went. An unreadable sequence keeps the actions read before the first one that
// could not be read, none when the file does not parse.
enum class LoadStatus { Loaded, Missing, Unreadable };
struct Loaded {
    LoadStatus status = LoadStatus::Missing;
    operator bool() const { return status == LoadStatus::Loaded; }
};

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
// made only of bytes that sanitising removes and dots, nor a device name of Windows ("CON",
// "nul.txt", "COM1"...) on any system.
bool IsUsableName(const std::string& name);

// Why a name cannot be given to a new profile or sequence, as a sentence for the person who
// typed it; empty when it can. Refused are: the empty name; the characters that Windows cannot
// hold in a file name (\ / : * ? " < > | and control characters), on every system, so that
// profiles travel; names longer than kMaxNameBytes; a final dot or space, which Windows drops;
// and the device names of Windows.
std::string NameRefusal(const std::string& name);

std::string GetAppDataDir();
std::string GetProfilesRootDir();
std::string Sanitize(const std::string& name);

Saved SaveSequence(const std::string& profile, const ClickSequence& sequence);
// Replaces the whole sequence: a file that is missing or does not read leaves none of another
// sequence's content. The loaded sequence is named `name`, whatever name its file stores, so
// that its saves go back to the file it came from.
Loaded LoadSequence(const std::string& profile, const std::string& name, ClickSequence& sequence);
// Keeps a copy of a sequence file, or of a profile's settings file, that did not read, beside it
// as "<file>.unreadable" (then "<file>.unreadable2"...), names that nothing lists or loads; for
// use before a save replaces the file. True when there is no such file.
bool KeepUnreadableSequence(const std::string& profile, const std::string& name);
bool KeepUnreadableSettings(const std::string& profile);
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
// Leaves `settings` as it was unless the whole file reads.
bool LoadProfileSettings(const std::string& profile, ProfileSettings& settings);

bool SaveGlobalConfig(const std::string& profile, const std::string& sequence);
bool LoadGlobalConfig(std::string& profile, std::string& sequence);
// Whether the user asked not to be told again about Wayland sessions. The flag lives in
// config.json and is written only once set; the configuration's saves keep it.
bool LoadWaylandNoticeHidden();
bool SaveWaylandNoticeHidden();
// Whether minimising the window hides it in the notification area. Kept in config.json only
// while on, as the Wayland notice's flag is.
bool LoadMinimiseToTray();
bool SaveMinimiseToTray(bool on);

} // namespace Storage
