// hold_file FILE RELEASE none|read: opens FILE for reading and writing without sharing it
// (none), or for reading sharing only the reading (read), says "held" on its output, and keeps it
// open until the file RELEASE exists (at most 60 seconds). Lets a test put another program's hold
// on a file.

#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/SystemPath.h"

int main() {
    int count = 0;
    LPWSTR* args = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (args == nullptr || count != 4) {
        std::fputs("usage: hold_file FILE RELEASE none|read\n", stderr);
        return 2;
    }
    // "read": a viewer that reads the file and lets others read it, but not write it.
    const bool read = std::wstring(args[3]) == L"read";
    const HANDLE file = ::CreateFileW(args[1], read ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE,
                                      read ? FILE_SHARE_READ : 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "cannot open %s (%lu)\n", kt::Utf8FromWide(args[1]).c_str(),
                     ::GetLastError());
        return 1;
    }
    std::puts("held");
    std::fflush(stdout);
    for (int waited = 0; waited < 600; ++waited) {
        if (::GetFileAttributesW(args[2]) != INVALID_FILE_ATTRIBUTES) {
            break;
        }
        ::Sleep(100);
    }
    ::CloseHandle(file);
    ::LocalFree(args);
    return 0;
}
