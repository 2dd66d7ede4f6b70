#include "storage/StoragePrivate.h"

#include <cmath>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;
using nlohmann::json;

namespace Storage {

namespace {

std::uint32_t WrapTruncated(double number) {
    // JSON text has no infinities, but an overlong exponent parses as one.
    if (!std::isfinite(number)) {
        return 0;
    }
    constexpr double modulus = 4294967296.0;
    const double wrapped = std::fmod(std::trunc(number), modulus);
    return static_cast<std::uint32_t>(wrapped < 0 ? wrapped + modulus : wrapped);
}

} // namespace

std::string SerializeJson(const json& value) {
    // Names come from directory listings too, where any bytes are possible; the default
    // handler would throw on them.
    return value.dump(4, ' ', false, json::error_handler_t::replace);
}

Saved WriteJsonFile(const fs::path& target, const json& value) {
    return WriteFileAtomic(target, SerializeJson(value));
}

bool OpenRegularFile(const fs::path& file, std::ifstream& in) {
    std::error_code error;
    if (!fs::is_regular_file(file, error)) {
        return false;
    }
    in.open(file, std::ios::binary);
    return static_cast<bool>(in);
}

bool ReadJsonFile(const fs::path& file, json& value) {
    std::ifstream in;
    if (!OpenRegularFile(file, in)) {
        return false;
    }
    json read;
    DepthLimited<nlohmann::detail::json_sax_dom_parser<json>> handler(read, false);
    try {
        // Not strict: parsing stops after the first complete value.
        if (!json::sax_parse(in, &handler, json::input_format_t::json, false)) {
            return false;
        }
    } catch (const std::ios_base::failure&) {
        return false;
    }
    value = std::move(read);
    return true;
}

bool ToUint32(const json& value, std::uint32_t& out) {
    switch (value.type()) {
    case json::value_t::boolean:
        out = value.get<bool>() ? 1 : 0;
        return true;
    case json::value_t::number_integer:
        out = static_cast<std::uint32_t>(value.get<std::int64_t>());
        return true;
    case json::value_t::number_unsigned:
        out = static_cast<std::uint32_t>(value.get<std::uint64_t>());
        return true;
    case json::value_t::number_float:
        out = WrapTruncated(value.get<double>());
        return true;
    default:
        return false;
    }
}

bool ToInt32(const json& value, std::int32_t& out) {
    std::uint32_t bits = 0;
    if (!ToUint32(value, bits)) {
        return false;
    }
    out = static_cast<std::int32_t>(bits);
    return true;
}

} // namespace Storage
