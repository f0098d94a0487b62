/*
 * Maps a list of paths to numbered settings keys and edits such lists by value. The editing
 * functions only return a changed list; nothing is stored until WriteRecentFiles gets it, so a
 * caller reads, changes and then writes. Paths match only when their text is identical.
 */
#include "platform/RecentFiles.h"

#include <algorithm>
#include <utility>

#include "platform/Ttunit.h"

namespace kt {

namespace {

const char* const kSection = "RecentFiles";

Text KeyOf(std::size_t slot) {
    return "File" + DecimalText(static_cast<long long>(slot) + 1);
}

}  // namespace

std::vector<std::string> ReadRecentFiles(const IniFile& ini) {
    std::vector<std::string> files;
    for (std::size_t slot = 0; slot < kRecentFileCount; ++slot) {
        const std::string path = ini.ReadString(kSection, KeyOf(slot), "");
        if (!path.empty() && std::find(files.begin(), files.end(), path) == files.end()) {
            files.push_back(path);
        }
    }
    return files;
}

void WriteRecentFiles(IniFile& ini, const std::vector<std::string>& files) {
    std::vector<std::pair<Text, Text>> keys;
    // Every slot is written: with three files, File4 to File8 become empty, or old paths would
    // return at the next read.
    for (std::size_t slot = 0; slot < kRecentFileCount; ++slot) {
        keys.emplace_back(KeyOf(slot), slot < files.size() ? files[slot] : std::string());
    }
    ini.WriteStrings(kSection, keys);
}

std::vector<std::string> WithRecentFile(std::vector<std::string> files, const std::string& path) {
    // Removing first keeps the path unique: adding C to A, B, C gives C, A, B.
    files = WithoutRecentFile(std::move(files), path);
    files.insert(files.begin(), path);
    if (files.size() > kRecentFileCount) {
        files.resize(kRecentFileCount);
    }
    return files;
}

std::vector<std::string> WithoutRecentFile(std::vector<std::string> files,
                                           const std::string& path) {
    files.erase(std::remove(files.begin(), files.end(), path), files.end());
    return files;
}

}  // namespace kt
