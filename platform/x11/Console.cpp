#include "platform/Platform.h"

#include <cstdio>

namespace platform {

void WriteConsoleText(const std::string& text, bool toError) {
    std::FILE* stream = toError ? stderr : stdout;
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
}

} // namespace platform
