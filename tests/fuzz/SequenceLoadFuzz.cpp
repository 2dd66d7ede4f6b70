// A sequence file of any bytes: the load returns, and fills the sequence exactly as reading
// the file into one JSON document and taking the sequence from there would.

#include "FuzzFolder.h"

#include "storage/PictureCodec.h"
#include "storage/StoragePrivate.h"

#include <cstdlib>

namespace {

using nlohmann::json;

// A member that must be a whole number from `low` to `high`; a missing one is refused too
// unless it is optional.
bool Bounded(const json& element, const char* key, std::int32_t low, std::int32_t high,
             std::int32_t& out, bool optional = false) {
    const auto member = element.find(key);
    if (member == element.end()) {
        return optional;
    }
    if (!member->is_number_integer() || member->get<std::int64_t>() < low ||
        member->get<std::int64_t>() > high) {
        return false;
    }
    out = static_cast<std::int32_t>(member->get<std::int64_t>());
    return true;
}

bool ReadColour(const json& element, std::uint32_t& colour) {
    const auto member = element.find("c");
    if (member == element.end() || !member->is_string()) {
        return false;
    }
    const std::string text = member->get<std::string>();
    if (text.size() != 7 || text[0] != '#' ||
        text.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos) {
        return false;
    }
    colour = static_cast<std::uint32_t>(std::stoul(text.substr(1), nullptr, 16));
    return true;
}

bool ReadPicture(const json& element, MouseAction& action) {
    std::int32_t width = 0;
    std::int32_t height = 0;
    const auto image = element.find("img");
    if (!Bounded(element, "w", 1, kMaxWaitPictureSide, width) ||
        !Bounded(element, "h", 1, kMaxWaitPictureSide, height) ||
        !Bounded(element, "r", 0, kMaxWaitShift, action.shift, true) || image == element.end() ||
        !image->is_string()) {
        return false;
    }
    const std::optional<std::string> png = Storage::DecodeBase64(image->get<std::string>());
    const std::optional<Pixels> pixels =
        png ? Storage::DecodePng(*png, kMaxWaitPictureSide) : std::nullopt;
    if (!pixels || pixels->width != width || pixels->height != height) {
        return false;
    }
    action.picture = std::make_shared<const WaitPicture>(WaitPicture{*pixels, *png});
    return true;
}

bool ReadWait(const json& element, MouseAction& action) {
    const auto otherwise = element.find("else");
    if (otherwise != element.end()) {
        if (!otherwise->is_string() || otherwise->get<std::string>() != "continue") {
            return false;
        }
        action.continueOnTimeout = true;
    }
    return Bounded(element, "tol", 0, kMaxWaitTolerance, action.tolerance) &&
           Bounded(element, "to", kMinWaitTimeoutMs, kMaxWaitTimeoutMs, action.timeoutMs) &&
           (action.type == 4 ? ReadColour(element, action.colour) : ReadPicture(element, action));
}

bool ReadWheel(const json& element, MouseAction& action) {
    for (const auto& [key, out] : {std::pair<const char*, std::int32_t*>{"w", &action.wheel},
                                   std::pair<const char*, std::int32_t*>{"h", &action.hwheel}}) {
        const auto member = element.find(key);
        if (member != element.end() && !Storage::ToInt32(*member, *out)) {
            return false;
        }
    }
    return true;
}

// The sequence taken from the whole document: the reference for the streaming reader.
bool ReadAction(const json& element, MouseAction& action) {
    if (!element.is_object()) {
        return false;
    }
    std::int32_t type = 0;
    const std::pair<const char*, std::int32_t*> integers[] = {{"t", &type},
                                                              {"x", &action.x},
                                                              {"y", &action.y},
                                                              {"d", &action.delayMs},
                                                              {"b", &action.button}};
    for (const auto& [key, out] : integers) {
        const auto member = element.find(key);
        const bool required = *key == 'x' || *key == 'y' || *key == 'd';
        if (member == element.end() ? required : !Storage::ToInt32(*member, *out)) {
            return false;
        }
    }
    const auto key = element.find("k");
    const bool isKey = type == 2 && key != element.end();
    const bool isWheel = type == 3 && (element.count("w") != 0 || element.count("h") != 0);
    const bool isWait = type == 4 || type == 5;
    action.type = type == 1 ? 1 : isKey ? 2 : isWheel ? 3 : isWait ? type : 0;
    if ((isWheel && !ReadWheel(element, action)) || (isWait && !ReadWait(element, action))) {
        return false;
    }
    if (isKey && !Storage::ToUint32(*key, action.key)) {
        return false;
    }
    const auto scanCode = element.find("sc");
    if (isKey && scanCode != element.end() && !Storage::ToUint32(*scanCode, action.scanCode)) {
        return false;
    }
    const auto down = element.find("dn");
    if (down != element.end()) {
        if (!down->is_boolean()) {
            return false;
        }
        action.down = down->get<bool>();
    }
    return true;
}

bool ReferenceLoad(const std::filesystem::path& file, const std::string& name,
                   ClickSequence& sequence) {
    json root;
    if (!Storage::ReadJsonFile(file, root) || !root.is_object()) {
        return false;
    }
    const auto stored = root.find("name");
    if (stored != root.end() && !stored->is_string()) {
        return false;
    }
    // A loaded sequence is named after its file, whatever name the file stores.
    sequence.name = name;
    sequence.target.reset();
    const auto target = root.find("target");
    if (target != root.end() && target->is_object()) {
        const auto exe = target->find("exe");
        const auto title = target->find("title");
        if (exe != target->end() && exe->is_string() && !exe->get<std::string>().empty() &&
            title != target->end() && title->is_string()) {
            sequence.target = RememberedTarget{exe->get<std::string>(), title->get<std::string>()};
        }
    }
    sequence.actions.clear();
    const auto list = root.find("actions");
    if (list == root.end() || list->is_null()) {
        return true;
    }
    if (!list->is_array() && !list->is_object()) {
        return false;
    }
    for (const json& element : *list) {
        MouseAction action;
        if (!ReadAction(element, action)) {
            return false;
        }
        sequence.actions.push_back(action);
    }
    return true;
}

bool Same(const ClickSequence& a, const ClickSequence& b) {
    if (a.name != b.name || a.actions.size() != b.actions.size() ||
        a.target.has_value() != b.target.has_value() ||
        (a.target && (a.target->exe != b.target->exe || a.target->title != b.target->title))) {
        return false;
    }
    for (std::size_t i = 0; i < a.actions.size(); ++i) {
        const MouseAction& l = a.actions[i];
        const MouseAction& r = b.actions[i];
        if (l.type != r.type || l.x != r.x || l.y != r.y || l.delayMs != r.delayMs ||
            l.button != r.button || l.down != r.down || l.key != r.key ||
            l.scanCode != r.scanCode || l.wheel != r.wheel || l.hwheel != r.hwheel ||
            l.colour != r.colour || l.shift != r.shift || l.tolerance != r.tolerance ||
            l.timeoutMs != r.timeoutMs || l.continueOnTimeout != r.continueOnTimeout ||
            !l.picture != !r.picture ||
            (l.picture && (l.picture->png != r.picture->png ||
                           l.picture->pixels.rgb != r.picture->pixels.rgb))) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::UseOwnRoamingFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = fuzz::SequencesDir() / "Input.json";
    fuzz::WriteInput(file, data, size);
    const ClickSequence before{"Before", std::vector<MouseAction>(3),
                               RememberedTarget{"before.exe", "Before"}};
    ClickSequence streamed = before;
    ClickSequence reference = before;
    const bool loaded = Storage::LoadSequence(Storage::kDefaultProfile, "Input", streamed);
    // A load that fails keeps what it read before the failure, which the reference does not
    // tell; it never keeps anything of the sequence loaded before.
    const bool referenceLoaded = ReferenceLoad(file, "Input", reference);
    const bool same = loaded ? Same(streamed, reference) : streamed.name == "Input";
    if (loaded != referenceLoaded || !same) {
        std::abort();
    }
    return 0;
}
