#pragma once

// The Win32 headers for this backend. Platform.h comes first: <windows.h> defines the
// constants that Platform.h declares (WM_*, VK_*, MOD_*, ...) as macros.
#include "platform/Platform.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>

// These A/W macros would rename the seam's own functions of the same names.
#undef ReplaceFile
#undef MapVirtualKey
#undef GetKeyNameText

namespace platform::win32 {

inline HWND ToHwnd(WindowHandle window) {
    return reinterpret_cast<HWND>(window);
}
inline WindowHandle ToHandle(HWND window) {
    return reinterpret_cast<WindowHandle>(window);
}

// UTF-16 to UTF-8 with WideCharToMultiByte(CP_UTF8); "" for empty text or a failed conversion.
std::string WideToUtf8(const wchar_t* text, int length);
// UTF-8 to UTF-16 with MultiByteToWideChar(CP_UTF8); L"" for empty text or a failed conversion.
std::wstring Utf8ToWide(const std::string& text);

} // namespace platform::win32
