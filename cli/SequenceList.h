#pragma once

// What the command line can name: the stored profiles and their sequences. Errors of the file
// system are raised, as Storage raises them.

#include <string>
#include <vector>

// The stored profiles in byte order; none before anything was stored.
std::vector<std::string> StoredProfiles();

// --list: each stored sequence as "PROFILE/SEQUENCE" and a line feed, profiles and their
// sequences in byte order. A profile without sequences has no line.
std::string SequenceListText();
