#include "storage/StoragePrivate.h"

#include "platform/Platform.h"

#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace Storage {

bool WriteFileAtomic(const fs::path& target, const std::string& content) {
    const fs::path folder = target.parent_path();
    fs::create_directories(folder);
    fs::path temporary = target;
    temporary += ".tmp";
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) {
        return false;
    }
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    // Closing flushes the buffer, so a full disk may show only here.
    out.close();
    // Only a complete temporary file that reached stable storage may replace the target.
    if (out.fail() || !platform::FlushFile(temporary) ||
        !platform::ReplaceFile(temporary, target)) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return false;
    }
    return platform::FlushFolder(folder);
}

} // namespace Storage
