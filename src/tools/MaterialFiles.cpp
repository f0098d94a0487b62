/*
 * Plans which text editor to start on a model's material file or parameter file, and with which
 * folder and arguments. For a material file, MaterialFileStart derives the geometry file's path,
 * ReadMaterialLibrary takes the name from its first lines, and MaterialFileStartFor builds the
 * command. Nothing is started here: the result is a ProgramStart for the caller, with the folder
 * mapped by MapToWinePath on Linux.
 */
#include "tools/MaterialFiles.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "platform/Errors.h"
#include "platform/LineReader.h"
#include "platform/SystemPath.h"
#include "platform/Ttunit.h"

namespace kt {

namespace {

constexpr int kMaterialLinesRead = 5;
constexpr std::size_t kMaterialNameLength = 50;

// Reads the next line by the text file rule (LF ends a line, CR is dropped, byte 26 ends the
// file); past the end it gives empty lines. Reads only as far as needed: geometry files are big.
class HeadLineReader {
  public:
    HeadLineReader(std::ifstream& in, const std::string& path) : in_(in), path_(path) {}

    // End of file and byte 26 both set atEnd_: what was read so far is returned as the last line,
    // and later calls give empty lines without touching the stream. bad() tells a read failure
    // from a plain end.
    Text Next() {
        Text line;
        while (!atEnd_) {
            const int c = in_.get();
            if (c == std::char_traits<char>::eof()) {
                if (in_.bad()) {
                    throw InOutError("Lesefehler in " + path_);
                }
                atEnd_ = true;
            } else if (c == 26) {
                atEnd_ = true;
            } else if (c == '\n') {
                return line;
            } else if (c != '\r') {
                line.push_back(static_cast<char>(c));
            }
        }
        return line;
    }

  private:
    std::ifstream& in_;
    const std::string& path_;
    bool atEnd_ = false;
};

// Position (1-based) of the last "\", ":" or "/" in the path, 0 when it has none.
std::size_t LastSeparator(const Text& path) {
    const std::size_t p = path.find_last_of("\\:/");
    return p == Text::npos ? 0 : p + 1;
}

Text MappedToWinePath(Text path) {
    MapToWinePath(path);
    return path;
}

}  // namespace

Text ReadMaterialLibrary(const std::string& path) {
    if (!FileExists(path)) {
        return {};
    }
    std::ifstream in(SystemPath(path), std::ios::binary);
    if (!in) {
        // Saved at once, because building the message may make calls that change errno. When it is
        // 0, the message goes without a reason.
        const int err = errno;
        throw InOutError(
            Said{Msg::FileCannotOpen,
                 {path, err != 0 ? " (" + std::string(std::strerror(err)) + ")" : std::string()}});
    }
    HeadLineReader reader(in, path);
    for (int i = 0; i < kMaterialLinesRead; ++i) {
        const Text line = reader.Next();
        if (Contains(line, "mtllib")) {
            // Pos counts from 1 and gives 0 without a blank, so Copy then starts at the first
            // character. In "mtllib heli.mtl" the blank is at 7, and copying from 8 gives
            // "heli.mtl". The first line holding "mtllib" decides, even if the name comes out
            // empty.
            const std::size_t blank = Pos(" ", line);
            return Trim(Copy(line, blank + 1, kMaterialNameLength));
        }
    }
    return {};
}

void MapToWinePath(Text& path) {
    // The drive must be replaced first: once the backslashes are turned, "C:\" would read "C:/"
    // and no longer be found. "C:\Sim\a.xml" becomes "./.wine/drive_c/Sim/a.xml".
    ReplaceFirst(path, "C:\\", "./.wine/drive_c/");
    ReplaceAll(path, "\\", "/");
}

Text FolderPart(const Text& fullPath) {
    // In "C:\a\b.xml" the last separator is at 5, so the folder is "C:\a\" and FileNamePart starts
    // at 6. The two parts joined give the full path again.
    return Copy(fullPath, 1, LastSeparator(fullPath));
}

Text FileNamePart(const Text& fullPath) {
    return Copy(fullPath, LastSeparator(fullPath) + 1, fullPath.size());
}

Text GeometryFilePath(ModelPart part, const Text& paramFilePath, const Text& paramFileName) {
    switch (part) {
        case ModelPart::Mainrotor:
            return paramFilePath + "Mainrotor.obj";
        case ModelPart::Tailrotor:
            return paramFilePath + "Tailrotor.obj";
        case ModelPart::Model:
            break;
    }
    Text name = paramFileName;
    ReplaceFirst(name, ".xml", ".obj");
    return paramFilePath + name;
}

Text FileArgument(const Text& argument, HostSystem host) {
    // A material file name comes from the model's geometry file; a name such as "--help" or
    // "-p" must open a file, not switch the started program's options.
    if (!StartsWith(argument, "-")) {
        return argument;
    }
    return (host == HostSystem::Linux ? "./" : ".\\") + argument;
}

std::optional<ProgramStart> MaterialFileStart(ModelPart part, const Text& paramFilePath,
                                              const Text& paramFileName, HostSystem host) {
    const Text name = ReadMaterialLibrary(GeometryFilePath(part, paramFilePath, paramFileName));
    if (name.empty()) {
        return std::nullopt;
    }
    return MaterialFileStartFor(name, paramFilePath, host);
}

ProgramStart MaterialFileStartFor(const Text& materialName, const Text& paramFilePath,
                                  HostSystem host) {
    if (host == HostSystem::Linux) {
        return {"open",
                "/usr/bin/gedit",
                {FileArgument(materialName, host)},
                MappedToWinePath(paramFilePath)};
    }
    return {"open", "notepad", {FileArgument(materialName, host)}, paramFilePath};
}

Text MaterialFilePath(const Text& materialName, const Text& paramFilePath) {
    const bool full = StartsWith(materialName, "/") || StartsWith(materialName, "\\") ||
                      (materialName.size() >= 2 && materialName[1] == ':');
    return full ? materialName : paramFilePath + materialName;
}

ProgramStart ParameterFileStart(const Text& fullPath, HostSystem host) {
    if (host == HostSystem::Linux) {
        // Only the folder is mapped, so the file goes by its bare name, relative to that working
        // directory; Windows gets the full path as it is.
        return {"open",
                "/usr/bin/gedit",
                {FileArgument(FileNamePart(fullPath), host)},
                MappedToWinePath(FolderPart(fullPath))};
    }
    return {"open", "notepad", {FileArgument(fullPath, host)}, FolderPart(fullPath)};
}

}  // namespace kt
