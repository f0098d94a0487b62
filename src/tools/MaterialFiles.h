#pragma once
// Material files and the parameter file in the desktop's own programs. The commands are
// planned here as data; the UI starts the planned program detached, with the arguments as
// separate arguments (never through a shell), and forgets it.

#include <optional>
#include <string>
#include <vector>

#include "platform/MessageSink.h"
#include "platform/ProgramStarter.h"

namespace kt {

// Which desktop answers the commands: Windows (notepad, explorer) or Linux (gedit, nautilus,
// with paths passed through MapToWinePath).
enum class HostSystem { Windows, Linux };

// The three model parts whose geometry files name a material file.
enum class ModelPart { Model, Mainrotor, Tailrotor };

// The material file name from the "mtllib" line among the first five lines of a geometry file:
// the at most 50 characters after the line's first blank (from its first character when it has
// no blank), trimmed. "" when the file does not exist or none of its first five lines holds
// "mtllib". Raises InOutError when an existing file cannot be read.
Text ReadMaterialLibrary(const std::string& path);

// Maps a Windows path to the compatibility layer's view: the first "C:\" becomes
// "./.wine/drive_c/", then every "\" becomes "/". A native "/" path stays as it is.
void MapToWinePath(Text& path);

// The folder of a full path: everything up to and including its last "\", ":" or "/"
// ("" when it has none).
Text FolderPart(const Text& fullPath);

// The file name of a full path: what follows its last "\", ":" or "/".
Text FileNamePart(const Text& fullPath);

// The geometry file of a model part: paramFilePath + paramFileName with its first ".xml"
// replaced by ".obj" (case-sensitive), + "Mainrotor.obj" or + "Tailrotor.obj".
Text GeometryFilePath(ModelPart part, const Text& paramFilePath, const Text& paramFileName);

// An argument as handed to a started program: one that begins with "-" gets "./" (Linux) or
// ".\" (Windows) in front, so the program reads it as a file relative to its working
// directory, never as an option. Any other argument is returned unchanged.
Text FileArgument(const Text& argument, HostSystem host);

// Modelmtl1Click, Mainrotormtl1Click, Tailrotormtl1Click: reads the part's geometry file and
// plans the text editor on its material file, in paramFilePath (Linux: mapped). None when the
// geometry file names no material file. Raises InOutError when it cannot be read.
std::optional<ProgramStart> MaterialFileStart(ModelPart part, const Text& paramFilePath,
                                              const Text& paramFileName, HostSystem host);

// The plan for a material file name already read (name not empty).
ProgramStart MaterialFileStartFor(const Text& materialName, const Text& paramFilePath,
                                  HostSystem host);

// The material file as a full path, for a program that takes no working directory: the name
// itself when it is a full path ("/...", "\\...", "C:..."), else paramFilePath + name.
Text MaterialFilePath(const Text& materialName, const Text& paramFilePath);

// show_editorClick, for the full path of the open parameter file: Windows: notepad with the
// full path in its folder. Linux: gedit with the file name in MapToWinePath(folder).
ProgramStart ParameterFileStart(const Text& fullPath, HostSystem host);

}  // namespace kt
