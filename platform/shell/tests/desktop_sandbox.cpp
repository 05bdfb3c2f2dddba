/*
 * Builds a throwaway XDG desktop for the shell tests: one temporary root per process, whose data,
 * config and home folders the environment points at, sharing the system's MIME database and icon
 * themes through links. SetUp empties that root before each test, and the installers write desktop
 * entries, a mimeapps.list of defaults, recorder scripts and PNG icons into it. After each change
 * to the applications folder they wait until GIO has read it again, so a test sees its own
 * applications.
 */
#include "desktop_sandbox.h"

#include <gio/gdesktopappinfo.h>
#include <stdlib.h>

#include <QColor>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <fstream>
#include <stdexcept>

namespace shell::testing {

// The script writes its working folder, its own path and each argument, one per line, to a side
// file and then renames that file onto the marker, so whoever polls for the marker reads all of
// it.
std::string RecorderScript(const fs::path& marker) {
    return "#!/bin/sh\n"
           "marker='" +
           marker.string() +
           "'\n"
           "{ pwd -P; printf '%s\\n' \"$0\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; }"
           " > \"$marker.part\"\n"
           "mv \"$marker.part\" \"$marker\"\n";
}

// The permissions are set after writing, so a file given 0755 is executable once this returns.
void WriteHostFile(const fs::path& path, const std::string& text, fs::perms perms) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    fs::permissions(path, perms);
}

namespace {

// The XDG folders of this process.
class Desktop {
  public:
    // The environment is set only once, by the first call, before GIO or Qt read it.
    static Desktop& Instance() {
        static Desktop desktop;
        return desktop;
    }
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    const fs::path& Root() const { return root_; }

    // Removes what the last test left, down to the shared MIME database and icon themes.
    void Empty() {
        // The links to the MIME database and the icon themes stay, so the shared folder is not
        // rebuilt.
        for (const auto& entry : fs::directory_iterator(root_)) {
            if (entry.path().filename() != "shared") fs::remove_all(entry.path());
        }
        for (const auto& entry : fs::directory_iterator(root_ / "shared")) {
            const fs::path name = entry.path().filename();
            if (name != "mime" && name != "icons") fs::remove_all(entry.path());
        }
        ThemeChanged();
        AwaitApplications();
    }

    // GIO reads an applications folder again only once it has noticed a change to it, a moment
    // after the change; an entry of a new name at each change tells when it has read the latest.
    void AwaitApplications() {
        const fs::path folder = root_ / "data" / "applications";
        // With changes_ at 2, kestrow-state-2.desktop goes and kestrow-state-3.desktop is written,
        // a name GIO cannot have known before.
        fs::remove(folder / StateEntry());
        ++changes_;
        WriteHostFile(folder / StateEntry(),
                      "[Desktop Entry]\nType=Application\nName=State\nExec=true\nNoDisplay=true\n");
        if (!win::testing::PollUntil([this] { return Knows(StateEntry()); }))
            throw std::runtime_error("GIO did not read the applications folder again");
    }

    // Qt keeps the icons it has looked up until the theme's folders are set again.
    static void ThemeChanged() {
        // Without a GUI application there is no icon lookup to reset.
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
            QIcon::setThemeSearchPaths(QIcon::themeSearchPaths());
    }

  private:
    Desktop() {
        std::string pattern = (fs::temp_directory_path() / "kestrow-desktop-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make the desktop's folder");
        // The canonical path is the one `pwd -P` prints in a recorder script.
        root_ = fs::canonical(pattern);
        // The shared MIME database names the types and the themes give their icons; no
        // application comes with them.
        fs::create_directories(root_ / "shared");
        fs::create_directory_symlink("/usr/share/mime", root_ / "shared" / "mime");
        fs::create_directory_symlink("/usr/share/icons", root_ / "shared" / "icons");
        setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
        setenv("XDG_DATA_DIRS", (root_ / "shared").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
        setenv("XDG_CONFIG_DIRS", (root_ / "etc").c_str(), 1);
        setenv("HOME", (root_ / "home").c_str(), 1);
        // Keeps GIO to local files, so no other file system service is looked for.
        setenv("GIO_USE_VFS", "local", 1);
        // With no current desktop named, every entry counts, whatever its OnlyShowIn or NotShowIn
        // says.
        unsetenv("XDG_CURRENT_DESKTOP");
    }
    ~Desktop() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    std::string StateEntry() const {
        return "kestrow-state-" + std::to_string(changes_) + ".desktop";
    }

    // True once GIO resolves the id, that is, once it has read the entry.
    static bool Knows(const std::string& id) {
        GDesktopAppInfo* app = g_desktop_app_info_new(id.c_str());
        if (app == nullptr) return false;
        g_object_unref(app);
        return true;
    }

    fs::path root_;
    int changes_ = 0;
};

}  // namespace

// The desktop is emptied before the root is taken, so nothing from an earlier test is left.
void DesktopSandbox::SetUp() {
    DriveSandbox::SetUp();
    Desktop& desktop = Desktop::Instance();
    desktop.Empty();
    root_ = desktop.Root();
    drive_ = fs::path(Base()) / "c";
    MakeFolder("c");
    UseDrives("C=c");
}

fs::path DesktopSandbox::InstallApplication(const std::string& id, const std::string& exec,
                                            const std::string& icon,
                                            const std::vector<std::string>& defaultFor) {
    // The defaults stand in the applications folder itself, so that GIO reads them with it.
    const fs::path folder = root_ / "data" / "applications";
    const fs::path entry = folder / (id + ".desktop");
    // Exec is written as given, so its field codes, such as %f, reach GIO unchanged.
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
        // Each call with types rewrites the whole file, so only this application's defaults
        // remain.
        WriteHostFile(folder / "mimeapps.list", defaults);
    }
    WriteHostFile(entry, text);
    // Returns only once GIO knows the new entry, so a ShellExecuteA right after finds it.
    Desktop::Instance().AwaitApplications();
    return entry;
}

fs::path DesktopSandbox::InstallDefaultTextApplication() {
    const fs::path marker = root_ / "opened";
    const fs::path program = root_ / "bin" / "recorder";
    WriteHostFile(program, RecorderScript(marker), fs::perms(0755));
    // %f gives the recorder the opened file's path, which the marker then records.
    InstallApplication("recorder", program.string() + " %f", "", {"text/plain"});
    return marker;
}

void DesktopSandbox::InstallThemeIcon(const std::string& name, std::uint32_t rgb) {
    WritePicture("data/icons/hicolor/32x32/apps/" + name + ".png", rgb);
    Desktop::ThemeChanged();
}

fs::path DesktopSandbox::WritePicture(const std::string& relative, std::uint32_t rgb) {
    const fs::path path = root_ / relative;
    fs::create_directories(path.parent_path());
    QImage picture(32, 32, QImage::Format_ARGB32);
    // The alpha is forced opaque: rgb 0x00FF00 fills with 0xFF00FF00.
    picture.fill(QColor::fromRgb(0xFF000000u | rgb));
    picture.save(QString::fromStdString(path.string()), "PNG");
    return path;
}

}  // namespace shell::testing
