#include "storage/StoragePrivate.h"

#include "platform/Platform.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <random>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

namespace Storage {

namespace {

// Lower case only: names that differ in case alone are one file on Windows.
constexpr std::string_view kSuffixLetters = "0123456789abcdefghijklmnopqrstuvwxyz";
constexpr std::string_view kTemporaryExtension = ".tmp";

std::string RandomSuffix() {
    // The clock is mixed in because some standard libraries' random_device is deterministic.
    std::random_device device;
    std::mt19937_64 random(
        (static_cast<std::uint64_t>(device()) << 32) ^ device() ^
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::uniform_int_distribution<std::size_t> letter(0, kSuffixLetters.size() - 1);
    std::string suffix(kTemporarySuffixLetters, ' ');
    for (char& c : suffix) {
        c = kSuffixLetters[letter(random)];
    }
    return suffix;
}

// A new empty file "<target>.<random letters>.tmp" of this write alone, so that writers of the
// same target never share one; empty when none could be made.
fs::path CreateTemporaryFile(const fs::path& target) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        fs::path temporary = target;
        temporary += "." + RandomSuffix() + std::string(kTemporaryExtension);
        if (platform::CreateNewFile(temporary)) {
            return temporary;
        }
        std::error_code error;
        if (!fs::exists(fs::symlink_status(temporary, error))) {
            // Not a clash of names: the folder refuses new files, or this name.
            break;
        }
    }
    return {};
}

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

} // namespace

bool IsTemporaryFileName(std::string_view fileName, std::string_view targetExtension) {
    if (!EndsWith(fileName, kTemporaryExtension)) {
        return false;
    }
    fileName.remove_suffix(kTemporaryExtension.size());
    // Earlier versions wrote "<target>.tmp".
    if (EndsWith(fileName, targetExtension)) {
        return true;
    }
    const std::size_t dot =
        fileName.size() - std::min(fileName.size(), kTemporarySuffixLetters + 1);
    const std::string_view suffix = fileName.substr(dot);
    return suffix.size() == kTemporarySuffixLetters + 1 && suffix[0] == '.' &&
           suffix.find_first_not_of(kSuffixLetters, 1) == std::string_view::npos &&
           EndsWith(fileName.substr(0, dot), targetExtension);
}

Saved WriteFileAtomic(const fs::path& target, const ContentWriter& write) {
    const fs::path folder = target.parent_path();
    fs::create_directories(folder);
    const fs::path temporary = CreateTemporaryFile(target);
    if (temporary.empty()) {
        return {};
    }
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (out) {
        write(out);
        // Closing flushes the buffer, so a full disk may show only here.
        out.close();
    }
    // Only a complete temporary file that reached stable storage may replace the target.
    if (out.fail() || !platform::FlushFile(temporary) ||
        !platform::ReplaceFile(temporary, target)) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return {};
    }
    return {true, platform::FlushFolder(folder)};
}

Saved WriteFileAtomic(const fs::path& target, const std::string& content) {
    return WriteFileAtomic(target, [&content](std::ostream& out) {
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
    });
}

bool KeepUnreadableFile(const fs::path& file) {
    if (!AnythingAt(file)) {
        return true;
    }
    for (int number = 1;; ++number) {
        fs::path kept = file;
        kept += ".unreadable" + (number == 1 ? std::string() : std::to_string(number));
        if (AnythingAt(kept)) {
            continue;
        }
        std::error_code error;
        fs::copy_file(file, kept, error);
        return !error && platform::FlushFile(kept) && platform::FlushFolder(kept.parent_path());
    }
}

} // namespace Storage
