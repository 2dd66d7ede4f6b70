#pragma once

// Helpers shared by the Storage sources (and their tests); not part of the public interface.

#include "model/Models.h"
#include "storage/Storage.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

namespace Storage {

// UTF-8 text <-> native path, UTF-8 in both directions on every platform, so that a returned
// directory string names the very same directory when it is turned back into a path.
std::filesystem::path PathFromUtf8(const std::string& text);
std::string Utf8FromPath(const std::filesystem::path& path);

// The path component of a name before the stand-in "Default": empty when sanitising leaves
// nothing or only dots.
std::string SanitizedComponent(const std::string& name);
// Whether loading may look for the name's file: not longer than kMaxNameBytes. A name that
// sanitises to nothing loads from "Default".
bool IsLoadableName(const std::string& name);
// The name of the entry in `folder` that a profile or sequence name stands for, without the
// extension: the name itself when "<name><extension>" is there, otherwise Sanitize(name).
std::string StoredName(const std::filesystem::path& folder, const std::string& name,
                       const std::string& extension);

// The profile's directory and its "sequences" directory, named as StoredName tells.
std::filesystem::path ProfileDir(const std::string& profile);
std::filesystem::path SequencesDir(const std::string& profile);

// Whether anything is at the path, a dangling link included. Refusals of the file system are
// raised.
bool AnythingAt(const std::filesystem::path& path);

// Letters in the random part of a temporary file's name: "<target>.<letters>.tmp".
constexpr std::size_t kTemporarySuffixLetters = 8;

// Writes the content of a file into the stream it is given; a failure shows in the stream.
using ContentWriter = std::function<void(std::ostream&)>;

// Replaces the target with exactly the content through a temporary file of this write alone
// beside it, flushed to stable storage before the rename. On false the temporary file is gone
// and the target keeps its previous content, except when only the final flush of the folder
// failed: the new content is then in place but not known to be durable. Raises when the
// target's folder cannot be created.
Saved WriteFileAtomic(const std::filesystem::path& target, const ContentWriter& write);
Saved WriteFileAtomic(const std::filesystem::path& target, const std::string& content);
// Copies a file that did not read to the first free name "<file>.unreadable", then
// "<file>.unreadable2"...; true when it is copied or when there is no file.
bool KeepUnreadableFile(const std::filesystem::path& file);
// Whether a file name is that of a temporary file of a write to a target whose name ends in
// `targetExtension`, as this version or an earlier one names them.
bool IsTemporaryFileName(std::string_view fileName, std::string_view targetExtension);

// The deepest nesting of arrays and objects that a JSON file may have; deeper files do not
// read, so that no later step recurses without bound.
constexpr std::size_t kMaxJsonDepth = 128;

// Indent 4, raw UTF-8 (bytes that are not UTF-8 become U+FFFD), line feeds, no final newline.
std::string SerializeJson(const nlohmann::json& value);
Saved WriteJsonFile(const std::filesystem::path& target, const nlohmann::json& value);
// A SAX handler that refuses, as a parse error would, arrays and objects nested deeper than
// kMaxJsonDepth.
template <class Handler> class DepthLimited : public Handler {
public:
    using Handler::Handler;

    bool start_object(std::size_t elements) { return Enter() && Handler::start_object(elements); }
    bool start_array(std::size_t elements) { return Enter() && Handler::start_array(elements); }
    bool end_object() {
        --depth_;
        return Handler::end_object();
    }
    bool end_array() {
        --depth_;
        return Handler::end_array();
    }

private:
    bool Enter() { return ++depth_ <= kMaxJsonDepth; }

    std::size_t depth_ = 0;
};

// The first complete JSON value of the file; a UTF-8 byte-order mark is accepted, comments are
// not. False when the file is not a regular file (it is then not opened), cannot be read, does
// not start with JSON or nests deeper than kMaxJsonDepth.
bool ReadJsonFile(const std::filesystem::path& file, nlohmann::json& value);
// Opens the file for reading only when it is a regular file (or a link to one): a folder or a
// pipe there would fail or block the reader.
bool OpenRegularFile(const std::filesystem::path& file, std::ifstream& in);

// The sequence file's text, written as it goes: the same bytes as SerializeJson gives for the
// object {"actions": [...], "name": ...}, with "target": {"exe": ..., "title": ...} after the
// name only when the sequence remembers a target.
void WriteSequenceJson(std::ostream& out, const ClickSequence& sequence);
// Reads the first JSON value of the stream as a sequence file, straight into the actions. On a
// value that is not JSON, nests too deep, is not an object or has a "name" that is not a
// string, false with the sequence untouched; otherwise the name is set (from the file, else
// `name`), the actions are those read before the first that does not read, and the target is
// remembered when "target" is an object whose "exe" is a non-empty string and whose "title" is
// a string (anything else there is no target, and no reason to refuse the file).
bool ReadSequenceJson(std::istream& in, const std::string& name, ClickSequence& sequence);

// A JSON number or boolean as a 32-bit field: fractions truncated toward zero, then modulo
// 2^32; true and false are 1 and 0. False for any other JSON type.
bool ToUint32(const nlohmann::json& value, std::uint32_t& out);
bool ToInt32(const nlohmann::json& value, std::int32_t& out);

nlohmann::json HotkeyToJ(const HotkeySpec& hotkey);
// Fills `hotkey` only on success.
bool JToHotkey(const nlohmann::json& value, HotkeySpec& hotkey);

} // namespace Storage
