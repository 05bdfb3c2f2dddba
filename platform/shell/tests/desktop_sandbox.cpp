#include "desktop_sandbox.h"

#include <QColor>
#include <QImage>
#include <cstdlib>
#include <fstream>

namespace shell::testing {

std::string RecorderScript(const fs::path& marker) {
    return "#!/bin/sh\n"
           "marker='" +
           marker.string() +
           "'\n"
           "{ pwd -P; printf '%s\\n' \"$0\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; }"
           " > \"$marker.part\"\n"
           "mv \"$marker.part\" \"$marker\"\n";
}

void WriteHostFile(const fs::path& path, const std::string& text, fs::perms perms) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    fs::permissions(path, perms);
}

void DesktopSandbox::SetUp() {
    DriveSandbox::SetUp();
    root_ = Base();
    drive_ = root_ / "c";
    MakeFolder("c");
    MakeFolder("shared");
    // The shared MIME database names the types and the themes give their icons; no
    // application comes with them.
    fs::create_directory_symlink("/usr/share/mime", root_ / "shared" / "mime");
    fs::create_directory_symlink("/usr/share/icons", root_ / "shared" / "icons");
    setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
    setenv("XDG_DATA_DIRS", (root_ / "shared").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
    setenv("XDG_CONFIG_DIRS", (root_ / "etc").c_str(), 1);
    setenv("HOME", (root_ / "home").c_str(), 1);
    setenv("GIO_USE_VFS", "local", 1);
    unsetenv("XDG_CURRENT_DESKTOP");
    UseDrives("C=c");
}

fs::path DesktopSandbox::InstallApplication(const std::string& id, const std::string& exec,
                                            const std::string& icon,
                                            const std::vector<std::string>& defaultFor) {
    const fs::path entry = root_ / "data" / "applications" / (id + ".desktop");
    std::string text = "[Desktop Entry]\nType=Application\nName=" + id + "\nExec=" + exec + "\n";
    if (!icon.empty()) text += "Icon=" + icon + "\n";
    if (!defaultFor.empty()) {
        text += "MimeType=";
        std::string defaults = "[Default Applications]\n";
        for (const std::string& type : defaultFor) {
            text += type + ";";
            defaults += type + "=" + id + ".desktop\n";
        }
        text += "\n";
        WriteHostFile(root_ / "config" / "mimeapps.list", defaults);
    }
    WriteHostFile(entry, text);
    return entry;
}

fs::path DesktopSandbox::InstallDefaultTextApplication() {
    const fs::path marker = root_ / "opened";
    const fs::path program = root_ / "bin" / "recorder";
    WriteHostFile(program, RecorderScript(marker), fs::perms(0755));
    InstallApplication("recorder", program.string() + " %f", "", {"text/plain"});
    return marker;
}

void DesktopSandbox::InstallThemeIcon(const std::string& name, std::uint32_t rgb) {
    WritePicture("data/icons/hicolor/32x32/apps/" + name + ".png", rgb);
}

fs::path DesktopSandbox::WritePicture(const std::string& relative, std::uint32_t rgb) {
    const fs::path path = root_ / relative;
    fs::create_directories(path.parent_path());
    QImage picture(32, 32, QImage::Format_ARGB32);
    picture.fill(QColor::fromRgb(0xFF000000u | rgb));
    picture.save(QString::fromStdString(path.string()), "PNG");
    return path;
}

}  // namespace shell::testing
