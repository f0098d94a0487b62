/*
 * Finds the backups of one file by scanning a folder. BackupsOf takes the folder and the name
 * pattern from BackupLocationFor with an empty time, keeps the regular files whose names fit
 * around that gap, and sorts them by write time. File system errors arrive in an error code; a
 * folder that cannot be opened gives an empty list.
 */
#include "tools/BackupFiles.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "paramfile/Writer.h"
#include "platform/Ttunit.h"

namespace kt {

std::vector<BackupFile> BackupsOf(const std::string& path) {
    // The backup of a save at any time of day: the folder and the name around the time.
    const BackupLocation location = BackupLocationFor(path, "");
    const std::string folder = location.Folder;
    const std::string name = location.File.substr(folder.size());  // "NAME_.xml"
    const std::string prefix = name.substr(0, name.size() - 4);    // "NAME_"
    std::vector<BackupFile> found;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string file = it->path().filename().string();
        // The name must be longer than "NAME_.xml", so at least one character stands where the
        // time goes.
        if (file.size() <= name.size() || !StartsWith(file, prefix) ||
            file.compare(file.size() - 4, 4, ".xml") != 0 || !it->is_regular_file(ec)) {
            continue;
        }
        BackupFile backup;
        backup.Path = folder + file;
        backup.Size = it->file_size(ec);
        const auto written = it->last_write_time(ec);
        if (ec) {
            ec.clear();
            continue;
        }
        // The file clock's epoch is up to the library, hence the conversion to the system clock
        // before counting seconds.
        backup.Written = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::file_clock::to_sys(written).time_since_epoch())
                             .count();
        found.push_back(std::move(backup));
    }
    std::sort(found.begin(), found.end(), [](const BackupFile& a, const BackupFile& b) {
        return a.Written != b.Written ? a.Written > b.Written : a.Path > b.Path;
    });
    return found;
}

}  // namespace kt
