#include "app/TargetName.h"

namespace {

constexpr std::size_t kMaxNameBytes = 20;

bool IsUtf8Continuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

} // namespace

std::string TargetDisplayName(std::string name) {
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) {
        const std::string extension = name.substr(dot);
        if (extension == ".exe" || extension == ".EXE") {
            name.resize(dot);
        }
    }
    if (name.size() > kMaxNameBytes) {
        std::size_t cut = kMaxNameBytes;
        while (cut > 0 && IsUtf8Continuation(name[cut])) {
            --cut;
        }
        name = name.substr(0, cut) + "...";
    }
    return name;
}
