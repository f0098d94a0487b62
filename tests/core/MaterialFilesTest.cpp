/*
 * Checks how the editor command for a model's material file is put together. The path runs from
 * the part and the parameter file to a geometry file, from its "mtllib" line to a material name,
 * and from there to a ProgramStart with program, arguments and folder for Windows or Linux. The
 * helpers for paths are tested alone first, then the whole chain on real files in a TempFolder.
 * ParameterFileStart builds the matching command for the parameter file itself.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/Errors.h"
#include "tools/MaterialFiles.h"

using namespace kt;
namespace fs = std::filesystem;

namespace {

const std::string kData = std::string(KT_TEST_DATA) + "/tools/";

// Owns a folder of its own for one test and deletes it with its content when the object goes out
// of scope.
class TempFolder {
  public:
    TempFolder() {
        std::random_device rd;
        path_ = fs::temp_directory_path() / ("kt-material-" + std::to_string(rd()));
        fs::create_directories(path_);
    }
    ~TempFolder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    // The folder with a trailing "/", as ParamFilePath holds it.
    std::string Folder() const { return path_.string() + "/"; }
    void Write(const std::string& name, const std::string& bytes) const {
        // Binary mode writes the line ends just as the test gives them, so "\r\n" and "\n" files
        // are the same on both systems.
        std::ofstream(path_ / name, std::ios::binary) << bytes;
    }

  private:
    fs::path path_;
};

}  // namespace

TEST(MaterialFiles, ReadMaterialLibrary) {
    const struct {
        const char* file;
        const char* expected;
    } cases[] = {
        {"line1.obj", "alpha.mtl"},
        {"line5.obj", "fifth.mtl"},
        {"line6.obj", ""},  // only the first five lines count
        {"no_blank.obj", "mtllib\tTabbed.mtl"},
        {"long_name.obj", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaabcde"},
        {"leading_blank.obj", "mtllib lead.mtl"},
        {"padded.obj", "padded.mtl"},
        {"in_comment.obj", "uses mtllib x.mtl"},  // "mtllib" anywhere in the line
        {"upper_case.obj", ""},
        {"after_eof.obj", ""},  // byte 26 ends the file
        {"lone_cr.obj", "crossed.mtl"},
        {"short.obj", ""},
        {"empty.obj", ""},
        {"missing.obj", ""},
    };
    for (const auto& c : cases) {
        // No material name and no file both give an empty string, so a caller cannot tell them
        // apart. The search is for lower-case "mtllib" only, and where no blank follows it the
        // whole line comes back, tab included.
        EXPECT_EQ(ReadMaterialLibrary(kData + c.file), c.expected) << c.file;
    }
    EXPECT_EQ(ReadMaterialLibrary(kData), "");  // a folder is no file
}

TEST(MaterialFiles, UnreadableGeometryFileRaises) {
    TempFolder dir;
    dir.Write("Model.obj", "mtllib m.mtl\r\n");
    const std::string path = dir.Folder() + "Model.obj";
    fs::permissions(path, fs::perms::none);
    // A user who can read the file in spite of its permissions, such as root, would see no error,
    // so the test is skipped.
    if (std::ifstream(path).is_open()) {
        GTEST_SKIP() << "permissions do not keep this user from reading";
    }
    // Unlike a missing file, one that exists but cannot be read is an error, and MaterialFileStart
    // below passes it on instead of reporting that there is no material.
    EXPECT_THROW(ReadMaterialLibrary(path), InOutError);
    EXPECT_THROW(MaterialFileStart(ModelPart::Model, dir.Folder(), "Model.xml", HostSystem::Linux),
                 InOutError);
}

TEST(MaterialFiles, MapToWinePath) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"C:\\Models\\Alpha\\", "./.wine/drive_c/Models/Alpha/"},
        {"D:\\Models\\Alpha\\", "D:/Models/Alpha/"},
        {"c:\\Models\\", "c:/Models/"},                   // case-sensitive
        {"X\\C:\\y\\C:\\z", "X/./.wine/drive_c/y/C:/z"},  // first occurrence, anywhere
        {"/home/u/Models/Alpha/", "/home/u/Models/Alpha/"},
        {"", ""},
    };
    for (const auto& c : cases) {
        // MapToWinePath changes its argument in place, so it needs a copy. It replaces the first
        // "C:\" by the Wine folder and then turns the remaining backslashes into slashes, also
        // where no "C:\" was found, as in the D: case.
        Text p = c.in;
        MapToWinePath(p);
        EXPECT_EQ(p, c.out) << c.in;
    }
}

TEST(MaterialFiles, FolderAndFileNameParts) {
    const struct {
        const char* full;
        const char* folder;
        const char* name;
    } cases[] = {
        {"C:\\Models\\Alpha\\Alpha.xml", "C:\\Models\\Alpha\\", "Alpha.xml"},
        {"/home/u/Models/Alpha/Alpha.xml", "/home/u/Models/Alpha/", "Alpha.xml"},
        {"C:Alpha.xml", "C:", "Alpha.xml"},
        {"Z:/mixed\\dir/x.xml", "Z:/mixed\\dir/", "x.xml"},
        {"Alpha.xml", "", "Alpha.xml"},
        {"/home/u/", "/home/u/", ""},
    };
    for (const auto& c : cases) {
        // The cut comes after the last "\", "/" or ":", and the separator stays with the folder.
        // Folder and name joined therefore give the full path again, and a path that ends in a
        // separator has an empty name.
        EXPECT_EQ(FolderPart(c.full), c.folder) << c.full;
        EXPECT_EQ(FileNamePart(c.full), c.name) << c.full;
    }
}

TEST(MaterialFiles, GeometryFiles) {
    const Text dir = "/m/";
    // The first lower-case ".xml" is replaced by ".obj", wherever it stands: "a.xml.xml" becomes
    // "a.obj.xml", and "Alpha.XML" stays as it is, so the parameter file is then taken for the
    // geometry file. The rotor files have fixed names that do not depend on the parameter file.
    EXPECT_EQ(GeometryFilePath(ModelPart::Model, dir, "Alpha.xml"), "/m/Alpha.obj");
    EXPECT_EQ(GeometryFilePath(ModelPart::Model, dir, "Alpha.XML"), "/m/Alpha.XML");
    EXPECT_EQ(GeometryFilePath(ModelPart::Model, dir, "a.xml.xml"), "/m/a.obj.xml");
    EXPECT_EQ(GeometryFilePath(ModelPart::Mainrotor, dir, "Alpha.xml"), "/m/Mainrotor.obj");
    EXPECT_EQ(GeometryFilePath(ModelPart::Tailrotor, dir, "Alpha.xml"), "/m/Tailrotor.obj");
}

TEST(MaterialFiles, MaterialCommandsOnBothSystems) {
    // The documented example: C:\Models\Alpha\Alpha.xml, its Alpha.obj naming alpha.mtl.
    EXPECT_EQ(MaterialFileStartFor("alpha.mtl", "C:\\Models\\Alpha\\", HostSystem::Windows),
              (ProgramStart{"open", "notepad", {"alpha.mtl"}, "C:\\Models\\Alpha\\"}));
    // Only the folder is mapped for Linux. The material name is passed on unchanged, relative to
    // that folder.
    EXPECT_EQ(
        MaterialFileStartFor("alpha.mtl", "C:\\Models\\Alpha\\", HostSystem::Linux),
        (ProgramStart{"open", "/usr/bin/gedit", {"alpha.mtl"}, "./.wine/drive_c/Models/Alpha/"}));

    // The three parts read their own geometry files in a real model folder.
    TempFolder model;
    model.Write("Alpha.obj", "mtllib alpha.mtl\r\n");
    model.Write("Mainrotor.obj", "# rotor\r\nmtllib main.mtl\r\n");
    model.Write("Tailrotor.obj", "mtllib tail.mtl\n");
    const Text dir = model.Folder();
    Text wineDir = dir;  // the folder as the started Linux program sees it (a C: folder on Windows)
    MapToWinePath(wineDir);
    const struct {
        ModelPart part;
        const char* material;
    } parts[] = {{ModelPart::Model, "alpha.mtl"},
                 {ModelPart::Mainrotor, "main.mtl"},
                 {ModelPart::Tailrotor, "tail.mtl"}};
    // Each geometry file names a different material, so a mix-up of the parts would show.
    // Mainrotor.obj has its entry on the second line.
    for (const auto& p : parts) {
        EXPECT_EQ(MaterialFileStart(p.part, dir, "Alpha.xml", HostSystem::Windows),
                  (ProgramStart{"open", "notepad", {p.material}, dir}))
            << p.material;
        EXPECT_EQ(MaterialFileStart(p.part, dir, "Alpha.xml", HostSystem::Linux),
                  (ProgramStart{"open", "/usr/bin/gedit", {p.material}, wineDir}))
            << p.material;
    }
    // Upper-case extension: the parameter file itself is read and names no material file.
    model.Write("Beta.XML", "<project>\r\n");
    // A file was read but holds no "mtllib", so there is no command. Below, the same result comes
    // from a folder without any geometry file.
    EXPECT_FALSE(MaterialFileStart(ModelPart::Model, dir, "Beta.XML", HostSystem::Linux));
    TempFolder empty;
    EXPECT_FALSE(
        MaterialFileStart(ModelPart::Tailrotor, empty.Folder(), "Alpha.xml", HostSystem::Windows));
}

TEST(MaterialFiles, MaterialFilePathAndParameterFileCommands) {
    // A plain name is appended to the folder, while one that starts with "/" or a drive replaces
    // it. "-odd.mtl" needs no prefix here, since the joined path no longer begins with a dash.
    EXPECT_EQ(MaterialFilePath("alpha.mtl", "/home/u/Models/Alpha/"),
              "/home/u/Models/Alpha/alpha.mtl");
    EXPECT_EQ(MaterialFilePath("alpha.mtl", "C:\\Models\\Alpha\\"), "C:\\Models\\Alpha\\alpha.mtl");
    EXPECT_EQ(MaterialFilePath("/srv/shared/alpha.mtl", "/home/u/"), "/srv/shared/alpha.mtl");
    EXPECT_EQ(MaterialFilePath("D:\\mtl\\alpha.mtl", "C:\\Models\\"), "D:\\mtl\\alpha.mtl");
    EXPECT_EQ(MaterialFilePath("-odd.mtl", "/m/"), "/m/-odd.mtl");

    // Windows gets the full path as the argument. Linux gets the bare file name and finds it
    // through the mapped working folder, because the program there could not open a path with
    // "C:\".
    EXPECT_EQ(
        ParameterFileStart("C:\\Models\\Alpha\\Alpha.xml", HostSystem::Windows),
        (ProgramStart{"open", "notepad", {"C:\\Models\\Alpha\\Alpha.xml"}, "C:\\Models\\Alpha\\"}));
    EXPECT_EQ(
        ParameterFileStart("C:\\Models\\Alpha\\Alpha.xml", HostSystem::Linux),
        (ProgramStart{"open", "/usr/bin/gedit", {"Alpha.xml"}, "./.wine/drive_c/Models/Alpha/"}));
    EXPECT_EQ(ParameterFileStart("/home/u/Models/Alpha/Alpha.xml", HostSystem::Linux),
              (ProgramStart{"open", "/usr/bin/gedit", {"Alpha.xml"}, "/home/u/Models/Alpha/"}));
}

TEST(MaterialFiles, NamesFromOutsideStayOneFileArgument) {
    TempFolder model;
    model.Write("Alpha.obj", "mtllib --new-window.mtl\r\n");
    model.Write("Mainrotor.obj", "mtllib my rotor; rm -rf x.mtl\r\n");
    const Text dir = model.Folder();
    // A name that starts with a dash would be read by the editor as an option. The prefix, "./" or
    // ".\" by system, makes it a path to the same file. The arrow needs a command to exist, which
    // the files written above ensure.
    EXPECT_EQ(MaterialFileStart(ModelPart::Model, dir, "Alpha.xml", HostSystem::Linux)->Arguments,
              (std::vector<std::string>{"./--new-window.mtl"}));
    EXPECT_EQ(MaterialFileStart(ModelPart::Model, dir, "Alpha.xml", HostSystem::Windows)->Arguments,
              (std::vector<std::string>{".\\--new-window.mtl"}));
    // Blanks and the semicolon stay inside a single list element, so the name is neither split nor
    // cut.
    EXPECT_EQ(
        MaterialFileStart(ModelPart::Mainrotor, dir, "Alpha.xml", HostSystem::Linux)->Arguments,
        (std::vector<std::string>{"my rotor; rm -rf x.mtl"}));

    EXPECT_EQ(ParameterFileStart("/home/u/-x.xml", HostSystem::Linux).Arguments,
              (std::vector<std::string>{"./-x.xml"}));
    // A dash further inside the name is harmless as an argument and gets no prefix.
    EXPECT_EQ(FileArgument("a-b.mtl", HostSystem::Linux), "a-b.mtl");
}
