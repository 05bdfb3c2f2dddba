/*
 * Answers questions about freedesktop desktop entries with GLib and GIO. It decides whether a name
 * is an entry name, whether an entry file launches an application, and which icon names an entry,
 * a program or a GIO icon has. Paths are compared only after realpath resolves symbolic links. So
 * an entry reached through a link counts as lying in an applications folder, and a program found
 * on PATH matches its installed application by real path.
 */
#include "shell/desktop_entries.h"

#include <gio/gio.h>
#include <stdlib.h>
#include <strings.h>
#include <unistd.h>

#include "shell/gio_ptr.h"

namespace shell::detail {

namespace {

constexpr std::string_view kEntrySuffix = ".desktop";

// Returns false for null, so callers may pass an icon pointer without testing it first.
bool IsInstanceOf(gpointer object, GType type) {
    return object != nullptr &&
           g_type_check_instance_is_a(static_cast<GTypeInstance*>(object), type) != FALSE;
}

// The path with every symbolic link resolved; empty when it reaches nothing.
std::string RealPath(const std::string& path) {
    // realpath with a null buffer allocates the result with malloc, which free releases; it fails
    // for a path that does not exist.
    char* real = realpath(path.c_str(), nullptr);
    if (real == nullptr) return {};
    std::string resolved(real);
    free(real);
    return resolved;
}

// Only a proper descendant counts: the folder's real path must be a prefix followed by '/'. So
// /a/applications2/x is not below /a/applications, and neither is the folder itself.
bool LiesBelow(const std::string& realPath, const std::string& folder) {
    const std::string realFolder = RealPath(folder);
    return !realFolder.empty() && realPath.size() > realFolder.size() &&
           realPath.compare(0, realFolder.size(), realFolder) == 0 &&
           realPath[realFolder.size()] == '/';
}

bool InApplicationFolders(const std::string& hostPath) {
    const std::string real = RealPath(hostPath);
    if (real.empty()) return false;
    // The user's data folder is checked first, then each system data folder; lying in any one is
    // enough.
    if (LiesBelow(real, std::string(g_get_user_data_dir()) + "/applications")) return true;
    for (const char* const* dir = g_get_system_data_dirs(); *dir != nullptr; ++dir) {
        if (LiesBelow(real, std::string(*dir) + "/applications")) return true;
    }
    return false;
}

}  // namespace

// At least one character must come before the suffix, so ".desktop" alone is no entry name. The
// suffix is compared without regard to case, so "App.DESKTOP" matches.
bool IsDesktopEntryName(std::string_view hostPath) {
    return hostPath.size() > kEntrySuffix.size() &&
           strncasecmp(hostPath.data() + hostPath.size() - kEntrySuffix.size(), kEntrySuffix.data(),
                       kEntrySuffix.size()) == 0;
}

bool IsApplicationEntry(const std::string& hostPath) {
    return access(hostPath.c_str(), X_OK) == 0 || InApplicationFolders(hostPath);
}

IconNames EntryIcon(const std::string& entryPath) {
    GKeyFile* keys = g_key_file_new();
    IconNames names;
    // A file that does not load as a key file yields no names, and so does an empty Icon value.
    if (g_key_file_load_from_file(keys, entryPath.c_str(), G_KEY_FILE_NONE, nullptr)) {
        GText icon(g_key_file_get_string(keys, G_KEY_FILE_DESKTOP_GROUP,
                                         G_KEY_FILE_DESKTOP_KEY_ICON, nullptr));
        if (icon && icon.get()[0] != '\0') names.emplace_back(icon.get());
    }
    g_key_file_free(keys);
    return names;
}

IconNames IconOfEntryStarting(const std::string& programPath) {
    const std::string program = RealPath(programPath);
    if (program.empty()) return {};
    GList* apps = g_app_info_get_all();
    IconNames names;
    // The search stops at the first application whose icon yields names; a match with no usable
    // icon lets it go on.
    for (GList* item = apps; item != nullptr && names.empty(); item = item->next) {
        auto* app = static_cast<GAppInfo*>(item->data);
        const char* executable = g_app_info_get_executable(app);
        if (executable == nullptr || executable[0] == '\0') continue;
        // The executable may be a bare name, so it is looked up on PATH before its real path is
        // compared.
        GText found(g_find_program_in_path(executable));
        if (found && RealPath(found.get()) == program)
            names = IconNamesOf(g_app_info_get_icon(app));
    }
    // g_app_info_get_all returns owned references, released here together with the list.
    g_list_free_full(apps, g_object_unref);
    return names;
}

IconNames IconNamesOf(GIcon* icon) {
    IconNames names;
    // A themed icon gives all its names in order; a file icon gives its local path, or nothing
    // when the file has none.
    if (IsInstanceOf(icon, g_themed_icon_get_type())) {
        for (const char* const* name =
                 g_themed_icon_get_names(reinterpret_cast<GThemedIcon*>(icon));
             *name != nullptr; ++name) {
            names.emplace_back(*name);
        }
    } else if (IsInstanceOf(icon, g_file_icon_get_type())) {
        GText path(g_file_get_path(g_file_icon_get_file(reinterpret_cast<GFileIcon*>(icon))));
        if (path) names.emplace_back(path.get());
    }
    return names;
}

}  // namespace shell::detail
