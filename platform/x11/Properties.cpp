#include "platform/x11/Properties.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace platform::x11 {

namespace {

struct RawProperty {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned char* data = nullptr;

    ~RawProperty() {
        if (data) {
            XFree(data);
        }
    }
};

bool Read(Display* display, Window window, Atom property, RawProperty& raw) {
    constexpr long kMaxLongs = 1 << 16;
    unsigned long after = 0;
    return XGetWindowProperty(display, window, property, 0, kMaxLongs, False, AnyPropertyType,
                              &raw.type, &raw.format, &raw.count, &after, &raw.data) == Success &&
           raw.type != None;
}

std::string Latin1ToUtf8(const unsigned char* text, unsigned long length) {
    std::string utf8;
    for (unsigned long i = 0; i < length; ++i) {
        const unsigned char c = text[i];
        if (c < 0x80) {
            utf8 += static_cast<char>(c);
        } else {
            utf8 += static_cast<char>(0xC0 | (c >> 6));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return utf8;
}

std::string ConvertedText(Display* display, const RawProperty& raw) {
    XTextProperty property{raw.data, raw.type, raw.format, raw.count};
    char** list = nullptr;
    int count = 0;
    std::string text;
    if (Xutf8TextPropertyToTextList(display, &property, &list, &count) >= Success && list) {
        for (int i = 0; i < count; ++i) {
            text += list[i];
        }
        XFreeStringList(list);
    }
    return text;
}

} // namespace

Atom AtomOf(Display* display, const char* name) {
    return XInternAtom(display, name, False);
}

std::vector<unsigned long> ReadLongs(Display* display, Window window, const char* name) {
    RawProperty raw;
    if (!Read(display, window, AtomOf(display, name), raw) || raw.format != 32) {
        return {};
    }
    const auto* items = reinterpret_cast<const unsigned long*>(raw.data);
    return std::vector<unsigned long>(items, items + raw.count);
}

bool HasProperty(Display* display, Window window, const char* name) {
    RawProperty raw;
    return Read(display, window, AtomOf(display, name), raw);
}

bool WindowManagerRunning(Display* display) {
    const std::vector<unsigned long> check =
        ReadLongs(display, DefaultRootWindow(display), "_NET_SUPPORTING_WM_CHECK");
    XWindowAttributes attributes;
    return !check.empty() && check[0] != None &&
           XGetWindowAttributes(display, check[0], &attributes) != 0;
}

bool ReadText(Display* display, Window window, Atom property, std::string& text) {
    RawProperty raw;
    if (!Read(display, window, property, raw) || raw.format != 8) {
        return false;
    }
    const char* bytes = reinterpret_cast<const char*>(raw.data);
    if (raw.type == AtomOf(display, "UTF8_STRING")) {
        text.assign(bytes, raw.count);
    } else if (raw.type == XA_STRING) {
        text = Latin1ToUtf8(raw.data, raw.count);
    } else {
        text = ConvertedText(display, raw);
    }
    return true;
}

} // namespace platform::x11
