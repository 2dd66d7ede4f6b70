#include "app/Names.h"

#include <cstddef>

namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";

// The number of continuation bytes a lead byte announces, and the range its first continuation
// must fall in (which excludes overlong forms, surrogates and code points above U+10FFFF).
struct Lead {
    int continuations;
    int low;
    int high;
};

bool ReadLead(unsigned char byte, Lead& lead) {
    if (byte >= 0xC2 && byte <= 0xDF) {
        lead = {1, 0x80, 0xBF};
    } else if (byte >= 0xE0 && byte <= 0xEF) {
        lead = {2, byte == 0xE0 ? 0xA0 : 0x80, byte == 0xED ? 0x9F : 0xBF};
    } else if (byte >= 0xF0 && byte <= 0xF4) {
        lead = {3, byte == 0xF0 ? 0x90 : 0x80, byte == 0xF4 ? 0x8F : 0xBF};
    } else {
        return false;
    }
    return true;
}

// The length of the valid character at `at`, or 0 with `skip` set to the maximal invalid part
// that one U+FFFD replaces.
std::size_t ValidLength(const std::string& text, std::size_t at, std::size_t& skip) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x80) {
        return 1;
    }
    Lead lead{};
    skip = 1;
    if (!ReadLead(byte, lead)) {
        return 0;
    }
    for (int i = 1; i <= lead.continuations; ++i) {
        if (at + i >= text.size()) {
            return 0;
        }
        const auto next = static_cast<unsigned char>(text[at + i]);
        const int low = i == 1 ? lead.low : 0x80;
        const int high = i == 1 ? lead.high : 0xBF;
        if (next < low || next > high) {
            return 0;
        }
        skip = i + 1;
    }
    return skip;
}

std::string ReplaceInvalidUtf8(const std::string& text) {
    std::string valid;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t skip = 0;
        const std::size_t length = ValidLength(text, at, skip);
        if (length > 0) {
            valid.append(text, at, length);
            at += length;
        } else {
            valid += kReplacement;
            at += skip;
        }
    }
    return valid;
}

} // namespace

wxString DisplayName(const std::string& name) {
    return wxString::FromUTF8(ReplaceInvalidUtf8(name));
}
