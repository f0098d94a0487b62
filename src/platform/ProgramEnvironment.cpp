/*
 * Asks the operating system for the command line and the executable's path, and falls back on argv
 * where it gives no answer. Those two functions have one body per platform, chosen at compile
 * time. KeepFreedMemory stands apart: it changes the allocator of the whole process.
 */
#include "platform/ProgramEnvironment.h"

#include <optional>

#include "platform/SystemPath.h"
#include "platform/Utf8.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace kt {

namespace {

std::string FolderOfPath(const std::string& path) {
#ifdef _WIN32
    // The colon counts too: "C:kt.exe" gives "C:".
    const std::size_t cut = path.find_last_of("\\/:");
#else
    const std::size_t cut = path.rfind('/');
#endif
    // A bare name gives an empty text, "/kt" gives "/".
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

}  // namespace

#ifdef _WIN32

std::vector<std::string> ProgramArguments(int argc, char* argv[]) {
    int count = 0;
    LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (wide == nullptr) {
        // With argc 0 there is no name to skip; argv + 1 would lie beyond the range's end.
        return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
    }
    std::vector<std::string> args;
    for (int i = 1; i < count; ++i) {
        args.push_back(Utf8FromWide(wide[i]));
    }
    ::LocalFree(wide);
    return args;
}

std::string ExecutableFolder(const char* argv0) {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n =
            ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) {
            return FolderOfPath(argv0 ? argv0 : "");
        }
        // A path that was cut off returns n equal to the buffer size, so only a smaller n proves
        // it whole.
        if (n < buffer.size()) {
            buffer.resize(n);
            return FolderOfPath(Utf8FromWide(buffer));
        }
        buffer.resize(buffer.size() * 2);  // a long path, beyond MAX_PATH
    }
}

#else

std::vector<std::string> ProgramArguments(int argc, char* argv[]) {
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

std::string ExecutableFolder(const char* argv0) {
    std::error_code ec;
    // The link names the running binary even when argv0 is a bare name found through PATH.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        return FolderOfPath(PathText(self));
    }
    return FolderOfPath(argv0 ? argv0 : "");
}

#endif

void KeepFreedMemory() {
#ifdef __GLIBC__
    // Only memory above this much free at the top of the heap goes back (the default is 128 KiB,
    // about what one checked file takes and frees).
    constexpr int kKeptBytes = 64 * 1024 * 1024;
    static_cast<void>(mallopt(M_TRIM_THRESHOLD, kKeptBytes));
#endif
}

}  // namespace kt
