// Text for the standard output and error: a console shows it in Unicode, whether the program
// borrows its caller's console or is handed one as a standard handle; redirected output gets
// the UTF-8 bytes as they are; and writing leaves no handle open.

#include "platform/win32/Win32.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string kText = "Caf\xC3\xA9 \xE2\x80\x93 \xCE\xA9\n"; // Café – Ω
const std::wstring kShown = L"Caf\u00E9 \u2013 \u03A9";

const DWORD kStandard[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};

// Puts the standard handles back as they were.
class StandardHandles : public testing::Test {
protected:
    void SetUp() override {
        for (DWORD which : kStandard) {
            saved.push_back(::GetStdHandle(which));
        }
    }
    void TearDown() override {
        for (std::size_t i = 0; i < saved.size(); ++i) {
            ::SetStdHandle(kStandard[i], saved[i]);
        }
    }

private:
    std::vector<HANDLE> saved;
};

// A console of its own and, as a program of the GUI subsystem that nobody redirected has,
// no standard handles.
class Console : public StandardHandles {
protected:
    void SetUp() override {
        StandardHandles::SetUp();
        ::FreeConsole();
        ASSERT_TRUE(::AllocConsole());
        for (DWORD which : kStandard) {
            ::SetStdHandle(which, nullptr);
        }
        screen =
            ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(screen, INVALID_HANDLE_VALUE);
    }
    void TearDown() override {
        ::CloseHandle(screen);
        ::FreeConsole();
        StandardHandles::TearDown();
    }

    // The lines above the cursor, as the console shows them, without trailing blanks.
    std::vector<std::wstring> Lines() const {
        CONSOLE_SCREEN_BUFFER_INFO info{};
        ::GetConsoleScreenBufferInfo(screen, &info);
        std::vector<std::wstring> lines;
        for (SHORT row = 0; row < info.dwCursorPosition.Y; ++row) {
            std::wstring line(static_cast<std::size_t>(info.dwSize.X), L' ');
            DWORD read = 0;
            ::ReadConsoleOutputCharacterW(screen, line.data(), static_cast<DWORD>(line.size()),
                                          COORD{0, row}, &read);
            line.resize(read);
            line.erase(line.find_last_not_of(L' ') + 1);
            lines.push_back(line);
        }
        return lines;
    }

    HANDLE screen = INVALID_HANDLE_VALUE;
};

// Handles are multiples of 4; a small program's lie far below this.
std::size_t OpenHandles() {
    std::size_t count = 0;
    for (std::uintptr_t value = 4; value < 0x10000; value += 4) {
        DWORD flags = 0;
        count += ::GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags) ? 1 : 0;
    }
    return count;
}

TEST_F(Console, ShowsTheTextInUnicode) {
    platform::WriteConsoleText(kText, false);
    platform::WriteConsoleText(kText, true);
    // Handed the console as the standard output.
    ::SetStdHandle(STD_OUTPUT_HANDLE, screen);
    platform::WriteConsoleText(kText, false);
    EXPECT_EQ(Lines(), std::vector<std::wstring>(3, kShown));
}

TEST_F(Console, WritingLeavesNoHandleOpen) {
    // Whatever borrowing the console keeps for the process's life is kept by the first write.
    platform::WriteConsoleText("first\n", false);
    const std::size_t before = OpenHandles();
    for (int line = 0; line < 20; ++line) {
        platform::WriteConsoleText("line\n", line % 2 == 0);
    }
    EXPECT_EQ(OpenHandles(), before);
    EXPECT_EQ(Lines().size(), 21u);
}

// Files and pipes get the bytes as they are, whatever the console's code page.
TEST_F(StandardHandles, RedirectedOutputGetsTheUtf8Bytes) {
    for (const bool toError : {false, true}) {
        SCOPED_TRACE(toError ? "standard error" : "standard output");
        HANDLE read = nullptr;
        HANDLE write = nullptr;
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        ASSERT_TRUE(::CreatePipe(&read, &write, &inherit, 0));
        ::SetStdHandle(toError ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE, write);
        platform::WriteConsoleText(kText, toError);
        platform::WriteConsoleText(kText, toError);
        ::CloseHandle(write);
        std::string received;
        char buffer[256];
        DWORD got = 0;
        while (::ReadFile(read, buffer, sizeof buffer, &got, nullptr) && got > 0) {
            received.append(buffer, got);
        }
        ::CloseHandle(read);
        EXPECT_EQ(received, kText + kText);
    }
}

} // namespace
