#pragma once

// Helpers shared by the Storage sources (and their tests); not part of the public interface.

#include "model/Models.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <string>

namespace Storage {

// UTF-8 text <-> native path, UTF-8 in both directions on every platform, so that a returned
// directory string names the very same directory when it is turned back into a path.
std::filesystem::path PathFromUtf8(const std::string& text);
std::string Utf8FromPath(const std::filesystem::path& path);

// The profile's directory and its "sequences" directory, named by the sanitised profile name.
std::filesystem::path ProfileDir(const std::string& profile);
std::filesystem::path SequencesDir(const std::string& profile);

// Whether anything is at the path, a dangling link included. Refusals of the file system are
// raised.
bool AnythingAt(const std::filesystem::path& path);

// Replaces the target with exactly `content` through "<target>.tmp", flushed to stable storage
// before the rename. On false the temporary file is gone and the target keeps its previous
// content, except when only the final flush of the folder failed: the new content is then in
// place but not known to be durable. Raises when the target's folder cannot be created.
bool WriteFileAtomic(const std::filesystem::path& target, const std::string& content);

// Indent 4, raw UTF-8 (bytes that are not UTF-8 become U+FFFD), line feeds, no final newline.
std::string SerializeJson(const nlohmann::json& value);
bool WriteJsonFile(const std::filesystem::path& target, const nlohmann::json& value);
// The first complete JSON value of the file; a UTF-8 byte-order mark is accepted, comments are
// not. False when the file cannot be read or does not start with JSON.
bool ReadJsonFile(const std::filesystem::path& file, nlohmann::json& value);

// A JSON number or boolean as a 32-bit field: fractions truncated toward zero, then modulo
// 2^32; true and false are 1 and 0. False for any other JSON type.
bool ToUint32(const nlohmann::json& value, std::uint32_t& out);
bool ToInt32(const nlohmann::json& value, std::int32_t& out);

nlohmann::json HotkeyToJ(const HotkeySpec& hotkey);
// Fills `hotkey` only on success.
bool JToHotkey(const nlohmann::json& value, HotkeySpec& hotkey);

} // namespace Storage
