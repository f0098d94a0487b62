#include "platform/StdFileStore.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "platform/Errors.h"

namespace kt {

namespace fs = std::filesystem;

namespace {

// A name beside target that no other write uses.
fs::path TemporaryBeside(const fs::path& target) {
    static unsigned counter = 0;
    unsigned r = ++counter;
    try {
        r ^= std::random_device{}() << 8;
    } catch (const std::exception&) {
        // The counter alone still separates the writes of this process.
    }
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%08x", r);
    return target.parent_path() / ("." + target.filename().string() + ".~" + suffix);
}

}  // namespace

std::string LinkTarget(const std::string& path) {
    fs::path p(path);
    std::error_code ec;
    // A chain of links is followed link by link, so that a relative link is taken from the
    // folder of the link that holds it; a loop ends after a bounded number of steps.
    for (int hops = 0; hops < 40 && fs::is_symlink(p, ec); ++hops) {
        const fs::path next = fs::read_symlink(p, ec);
        if (ec) {
            break;
        }
        p = next.is_absolute() ? next : p.parent_path() / next;
    }
    return p.string();
}

void StdFileStore::WriteAllAtomically(const std::string& path, const std::string& bytes) {
    const fs::path target(LinkTarget(path));
    const fs::path temp = TemporaryBeside(target);
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            throw InOutError("Die Datei " + temp.string() + " kann nicht angelegt werden.");
        }
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::error_code ignored;
            fs::remove(temp, ignored);
            throw InOutError("Die Datei " + temp.string() + " kann nicht geschrieben werden.");
        }
    }
    std::error_code ec;
    fs::rename(temp, target, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        throw InOutError(ec.message());
    }
}

bool StdFileStore::CopyNoOverwrite(const std::string& from, const std::string& to) {
    std::error_code ec;
    return fs::copy_file(from, to, fs::copy_options::none, ec);
}

bool StdFileStore::MakeFolder(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    return fs::is_directory(path, ec);
}

bool StdFileStore::Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

}  // namespace kt
