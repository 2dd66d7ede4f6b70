#include "storage/PictureCodec.h"
#include "storage/StoragePrivate.h"

#include <charconv>
#include <istream>
#include <map>
#include <optional>
#include <ostream>

using nlohmann::json;

namespace Storage {

namespace {

// Flushed to the stream in pieces of about this size.
constexpr std::size_t kChunkBytes = 1 << 16;

template <typename Integer>
void AppendMember(std::string& text, const char* key, Integer value, const char* end) {
    char digits[12];
    const auto converted = std::to_chars(std::begin(digits), std::end(digits), value);
    text += key;
    text.append(digits, converted.ptr);
    text += end;
}

bool IsKey(const MouseAction& action) {
    return action.type == static_cast<std::int32_t>(ActionType::Key);
}

bool IsWheel(const MouseAction& action) {
    return action.type == static_cast<std::int32_t>(ActionType::Wheel);
}

bool IsColourWait(const MouseAction& action) {
    return action.type == static_cast<std::int32_t>(ActionType::WaitColour);
}

bool IsPictureWait(const MouseAction& action) {
    return action.type == static_cast<std::int32_t>(ActionType::WaitImage) && action.picture;
}

constexpr char kContinue[] = "continue";

std::string ColourText(std::uint32_t colour) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text = "#";
    for (int shift = 20; shift >= 0; shift -= 4) {
        text += digits[colour >> shift & 0xF];
    }
    return text;
}

std::string PictureText(const WaitPicture& picture) {
    return EncodeBase64(picture.png.empty() ? EncodePng(picture.pixels) : picture.png);
}

void AppendText(std::string& text, const char* key, const std::string& value) {
    text += key;
    text += SerializeJson(value);
    text += ",\n";
}

// One action object as the pretty-printer writes it at this depth, members in key order. Only
// a key action has "k", and "sc" when its scan code is known; its point and button are written as
// 0. Only a wheel action has "h" and "w"; its button is written as 0. A wait has "to" and "tol",
// "else" only when it goes on after a time-out, and its button written as 0; a wait for a colour
// has "c", one for a picture "h", "img" and "w", and "r" when it may be shifted.
void AppendAction(std::string& text, const MouseAction& action) {
    const bool key = IsKey(action);
    const bool wheel = IsWheel(action);
    const bool colour = IsColourWait(action);
    const bool picture = IsPictureWait(action);
    const bool wait = colour || picture;
    text += "        {\n";
    AppendMember(text, "            \"b\": ", key || wheel || wait ? 0 : action.button, ",\n");
    if (colour) {
        AppendText(text, "            \"c\": ", ColourText(action.colour));
    }
    AppendMember(text, "            \"d\": ", action.delayMs, ",\n");
    text += action.down ? "            \"dn\": true,\n" : "            \"dn\": false,\n";
    if (wait && action.continueOnTimeout) {
        AppendText(text, "            \"else\": ", kContinue);
    }
    if (wheel || picture) {
        AppendMember(text,
                     "            \"h\": ", picture ? action.picture->pixels.height : action.hwheel,
                     ",\n");
    }
    if (picture) {
        AppendText(text, "            \"img\": ", PictureText(*action.picture));
    }
    if (key) {
        AppendMember(text, "            \"k\": ", action.key, ",\n");
    }
    if (picture && action.shift != 0) {
        AppendMember(text, "            \"r\": ", action.shift, ",\n");
    }
    if (key && action.scanCode != 0) {
        AppendMember(text, "            \"sc\": ", action.scanCode, ",\n");
    }
    AppendMember(text, "            \"t\": ", action.type, ",\n");
    if (wait) {
        AppendMember(text, "            \"to\": ", action.timeoutMs, ",\n");
        AppendMember(text, "            \"tol\": ", action.tolerance, ",\n");
    }
    if (wheel || picture) {
        AppendMember(text,
                     "            \"w\": ", picture ? action.picture->pixels.width : action.wheel,
                     ",\n");
    }
    AppendMember(text, "            \"x\": ", key ? 0 : action.x, ",\n");
    AppendMember(text, "            \"y\": ", key ? 0 : action.y, "\n");
    text += "        }";
}

// The members of an action object that the reader knows, by their key's letters.
enum Field {
    kType,
    kX,
    kY,
    kDelay,
    kButton,
    kDown,
    kKey,
    kScanCode,
    kWheel,
    kHWheel,
    kColour,
    kPicture,
    kShift,
    kTolerance,
    kTimeout,
    kElse,
    kFieldCount,
    kOtherField = kFieldCount
};

Field FieldOf(const std::string& key) {
    static const std::pair<const char*, Field> fields[] = {
        {"t", kType},   {"x", kX},           {"y", kY},        {"d", kDelay},
        {"b", kButton}, {"dn", kDown},       {"k", kKey},      {"sc", kScanCode},
        {"w", kWheel},  {"h", kHWheel},      {"c", kColour},   {"img", kPicture},
        {"r", kShift},  {"tol", kTolerance}, {"to", kTimeout}, {"else", kElse}};
    for (const auto& [name, field] : fields) {
        if (key == name) {
            return field;
        }
    }
    return kOtherField;
}

// Members whose value is text; the others take numbers and booleans.
bool IsTextField(Field field) {
    return field == kColour || field == kPicture || field == kElse;
}

// The last value of each known member of one action object. A value of the wrong kind for its
// member is kept as null, which no member accepts.
using ActionMembers = std::optional<json>[kFieldCount];

// A whole number from `low` to `high`, as the members of a wait take them.
bool ToBounded(const std::optional<json>& value, std::int32_t low, std::int32_t high,
               std::int32_t& out) {
    if (!value || !value->is_number_integer()) {
        return false;
    }
    const auto number = value->get<std::int64_t>();
    if (number < low || number > high) {
        return false;
    }
    out = static_cast<std::int32_t>(number);
    return true;
}

bool ToColour(const std::optional<json>& value, std::uint32_t& out) {
    if (!value || !value->is_string()) {
        return false;
    }
    const auto& text = value->get_ref<const std::string&>();
    if (text.size() != 7 || text[0] != '#') {
        return false;
    }
    const auto converted = std::from_chars(text.data() + 1, text.data() + 7, out, 16);
    return converted.ec == std::errc() && converted.ptr == text.data() + 7;
}

// The picture of "img": base64 of a PNG exactly `width` by `height` pixels.
std::shared_ptr<const WaitPicture> ToPicture(const std::optional<json>& value, std::int32_t width,
                                             std::int32_t height) {
    if (!value || !value->is_string()) {
        return nullptr;
    }
    std::optional<std::string> png = DecodeBase64(value->get_ref<const std::string&>());
    std::optional<Pixels> pixels =
        png ? DecodePng(*png, kMaxWaitPictureSide) : std::optional<Pixels>();
    if (!pixels || pixels->width != width || pixels->height != height) {
        return nullptr;
    }
    return std::make_shared<const WaitPicture>(WaitPicture{std::move(*pixels), std::move(*png)});
}

// The members a wait adds to an action; false when one is missing or out of its bounds.
bool ReadWait(const ActionMembers& members, MouseAction& action) {
    if (!ToBounded(members[kTolerance], 0, kMaxWaitTolerance, action.tolerance) ||
        !ToBounded(members[kTimeout], kMinWaitTimeoutMs, kMaxWaitTimeoutMs, action.timeoutMs)) {
        return false;
    }
    if (members[kElse]) {
        if (!members[kElse]->is_string() || members[kElse]->get<std::string>() != kContinue) {
            return false;
        }
        action.continueOnTimeout = true;
    }
    if (action.type == static_cast<std::int32_t>(ActionType::WaitColour)) {
        return ToColour(members[kColour], action.colour);
    }
    std::int32_t width = 0;
    std::int32_t height = 0;
    if (!ToBounded(members[kWheel], 1, kMaxWaitPictureSide, width) ||
        !ToBounded(members[kHWheel], 1, kMaxWaitPictureSide, height) ||
        (members[kShift] && !ToBounded(members[kShift], 0, kMaxWaitShift, action.shift))) {
        return false;
    }
    action.picture = ToPicture(members[kPicture], width, height);
    return action.picture != nullptr;
}

// The action that the members make, or nothing when they do not make one.
std::optional<MouseAction> ActionFrom(const ActionMembers& members) {
    MouseAction action;
    std::int32_t type = 0;
    const std::pair<Field, std::int32_t*> integers[] = {
        {kType, &type}, {kX, &action.x}, {kY, &action.y}, {kDelay, &action.delayMs}};
    for (const auto& [field, out] : integers) {
        const bool required = field != kType;
        if (members[field] ? !ToInt32(*members[field], *out) : required) {
            return std::nullopt;
        }
    }
    if (members[kButton] && !ToInt32(*members[kButton], action.button)) {
        return std::nullopt;
    }
    // Types this program does not know read as moves, and so does a type 2 without the key
    // code that makes it a key action, as files from before key actions existed have it, and a
    // type 3 without the turn that makes it a wheel action.
    const bool key = type == 2 && members[kKey];
    const bool wheel = type == 3 && (members[kWheel] || members[kHWheel]);
    const bool wait = type == 4 || type == 5;
    action.type = static_cast<std::int32_t>(type == 1 ? ActionType::Click
                                            : key     ? ActionType::Key
                                            : wheel   ? ActionType::Wheel
                                            : wait    ? static_cast<ActionType>(type)
                                                      : ActionType::Move);
    if (wait && !ReadWait(members, action)) {
        return std::nullopt;
    }
    if (key && (!ToUint32(*members[kKey], action.key) ||
                (members[kScanCode] && !ToUint32(*members[kScanCode], action.scanCode)))) {
        return std::nullopt;
    }
    const std::pair<Field, std::int32_t*> turns[] = {{kWheel, &action.wheel},
                                                     {kHWheel, &action.hwheel}};
    for (const auto& [field, out] : turns) {
        if (wheel && members[field] && !ToInt32(*members[field], *out)) {
            return std::nullopt;
        }
    }
    if (members[kDown]) {
        if (!members[kDown]->is_boolean()) {
            return std::nullopt;
        }
        action.down = members[kDown]->get<bool>();
    }
    return action;
}

// Follows a sequence file's events and keeps only what a sequence holds: the top-level "name",
// the actions of the top-level "actions" and the remembered "target". Of repeated keys the last one
// counts, as in a JSON object value. Actions in array form go straight into `actions` until the
// first element that does not read; the object form is read in key order at the end.
class SequenceReader {
public:
    enum class ActionsForm { kNone, kArray, kObject, kInvalid };

    bool null() { return Scalar(json()); }
    bool boolean(bool value) { return Scalar(json(value)); }
    bool number_integer(json::number_integer_t value) { return Scalar(json(value)); }
    bool number_unsigned(json::number_unsigned_t value) { return Scalar(json(value)); }
    bool number_float(json::number_float_t value, const std::string&) {
        return Scalar(json(value));
    }
    bool string(std::string& value) {
        if (skip_ == 0 && depth_ == 1 && topKey_ == "name") {
            name_ = std::move(value);
            hasName_ = true;
            nameIsString_ = true;
            return true;
        }
        if (skip_ == 0 && inTarget_) {
            TargetMember(&value);
            return true;
        }
        if (skip_ == 0 && depth_ == 3 && IsTextField(field_)) {
            members_[field_] = json(std::move(value));
            return true;
        }
        return Scalar(json(json::value_t::string));
    }
    bool binary(json::binary_t&) { return Scalar(json(json::value_t::binary)); }

    bool start_object(std::size_t) {
        if (depth_ == 0) {
            depth_ = 1;
            return true;
        }
        return Open(true);
    }
    bool start_array(std::size_t) {
        // A sequence file is an object; nothing else can make it one.
        return depth_ != 0 && Open(false);
    }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    bool key(std::string& key) {
        if (skip_ != 0) {
            return true;
        }
        if (depth_ == 1) {
            topKey_ = std::move(key);
        } else if (depth_ == 2) {
            elementKey_ = std::move(key);
        } else {
            field_ = FieldOf(key);
        }
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
        return false;
    }

    // Moves what was read into the sequence; see ReadSequenceJson.
    bool Finish(const std::string& name, ClickSequence& sequence) {
        if (hasName_ && !nameIsString_) {
            return false;
        }
        sequence.name = hasName_ ? std::move(name_) : name;
        sequence.actions = std::move(actions_);
        sequence.target.reset();
        if (targetExe_ && !targetExe_->empty() && targetTitle_) {
            sequence.target = RememberedTarget{std::move(*targetExe_), std::move(*targetTitle_)};
        }
        if (form_ == ActionsForm::kObject) {
            for (const auto& [key, action] : keyed_) {
                if (!action) {
                    return false;
                }
                sequence.actions.push_back(*action);
            }
        }
        return form_ != ActionsForm::kInvalid && !failed_;
    }

private:
    bool Scalar(const json& value) {
        if (skip_ != 0) {
            return true;
        }
        if (depth_ == 0) {
            // A sequence file is an object.
            return false;
        }
        if (depth_ == 1) {
            TopLevelScalar(value);
        } else if (inTarget_) {
            TargetMember(nullptr);
        } else if (depth_ == 2) {
            // An element that is not an object.
            Element(std::nullopt);
        } else if (depth_ == 3 && field_ != kOtherField) {
            members_[field_] =
                !IsTextField(field_) && (value.is_number() || value.is_boolean()) ? value : json();
        }
        return true;
    }

    void TopLevelScalar(const json& value) {
        if (topKey_ == "target") {
            StartTarget(false);
        } else if (topKey_ == "name") {
            hasName_ = true;
            nameIsString_ = false;
        } else if (topKey_ == "actions") {
            StartActions(value.is_null() ? ActionsForm::kNone : ActionsForm::kInvalid);
        }
    }

    bool Open(bool object) {
        if (skip_ != 0 || depth_ >= 3 || inTarget_) {
            if (skip_ == 0 && inTarget_) {
                TargetMember(nullptr);
            } else if (skip_ == 0 && field_ != kOtherField) {
                members_[field_] = json();
            }
            ++skip_;
            return true;
        }
        if (depth_ == 1) {
            if (topKey_ == "actions") {
                StartActions(object ? ActionsForm::kObject : ActionsForm::kArray);
            } else if (topKey_ == "target" && object) {
                StartTarget(true);
            } else {
                if (topKey_ == "target") {
                    StartTarget(false);
                }
                if (topKey_ == "name") {
                    TopLevelScalar(json());
                }
                ++skip_;
                return true;
            }
        } else if (!object) {
            Element(std::nullopt);
            ++skip_;
            return true;
        } else {
            for (auto& member : members_) {
                member.reset();
            }
            field_ = kOtherField;
        }
        ++depth_;
        return true;
    }

    bool Close() {
        if (skip_ != 0) {
            --skip_;
            return true;
        }
        if (depth_ == 3) {
            Element(ActionFrom(members_));
        }
        inTarget_ = false;
        --depth_;
        return true;
    }

    void StartActions(ActionsForm form) {
        form_ = form;
        actions_.clear();
        keyed_.clear();
        failed_ = false;
    }

    // A "target" member of the file: an object opens it, anything else leaves no target.
    void StartTarget(bool object) {
        inTarget_ = object;
        targetExe_.reset();
        targetTitle_.reset();
    }

    // A member of the target object: a string, or null for any other value, which unsets it.
    void TargetMember(std::string* value) {
        std::optional<std::string>* member = elementKey_ == "exe"     ? &targetExe_
                                             : elementKey_ == "title" ? &targetTitle_
                                                                      : nullptr;
        if (member && value) {
            *member = std::move(*value);
        } else if (member) {
            member->reset();
        }
    }

    void Element(std::optional<MouseAction> action) {
        if (form_ == ActionsForm::kObject) {
            keyed_[elementKey_] = action;
        } else if (failed_) {
            return;
        } else if (action) {
            actions_.push_back(*action);
        } else {
            failed_ = true;
        }
    }

    // Nesting inside the sequence's own structure: 1 the file's object, 2 "actions" or
    // "target", 3 one action. Whatever lies deeper, or under another key, is passed over,
    // counted in skip_.
    int depth_ = 0;
    std::size_t skip_ = 0;
    std::string topKey_;
    std::string elementKey_;
    Field field_ = kOtherField;
    ActionMembers members_;

    bool hasName_ = false;
    bool nameIsString_ = false;
    std::string name_;
    ActionsForm form_ = ActionsForm::kNone;
    std::vector<MouseAction> actions_;
    std::map<std::string, std::optional<MouseAction>> keyed_;
    bool failed_ = false;
    bool inTarget_ = false;
    std::optional<std::string> targetExe_;
    std::optional<std::string> targetTitle_;
};

} // namespace

void WriteSequenceJson(std::ostream& out, const ClickSequence& sequence) {
    std::string text = "{\n    \"actions\": [";
    text.reserve(kChunkBytes + 512);
    for (std::size_t i = 0; i < sequence.actions.size(); ++i) {
        text += i == 0 ? "\n" : ",\n";
        AppendAction(text, sequence.actions[i]);
        if (text.size() >= kChunkBytes) {
            out.write(text.data(), static_cast<std::streamsize>(text.size()));
            text.clear();
        }
    }
    text += sequence.actions.empty() ? "],\n" : "\n    ],\n";
    text += "    \"name\": " + SerializeJson(sequence.name);
    if (sequence.target) {
        text += ",\n    \"target\": {\n        \"exe\": " + SerializeJson(sequence.target->exe) +
                ",\n        \"title\": " + SerializeJson(sequence.target->title) + "\n    }";
    }
    text += "\n}";
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

bool ReadSequenceJson(std::istream& in, const std::string& name, ClickSequence& sequence) {
    DepthLimited<SequenceReader> reader;
    try {
        // Not strict: parsing stops after the first complete value.
        if (!json::sax_parse(in, &reader, json::input_format_t::json, false)) {
            return false;
        }
    } catch (const std::ios_base::failure&) {
        return false;
    }
    return reader.Finish(name, sequence);
}

} // namespace Storage
