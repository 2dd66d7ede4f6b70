// A sequence file of any bytes: the load returns, and fills the sequence exactly as reading
// the file into one JSON document and taking the sequence from there would.

#include "FuzzFolder.h"

#include "storage/StoragePrivate.h"

#include <cstdlib>

namespace {

using nlohmann::json;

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
    action.type = type == 1 ? 1 : isKey ? 2 : 0;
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
            l.scanCode != r.scanCode) {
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
