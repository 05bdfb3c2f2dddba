#include "shell/spawn.h"

// Before GLib, whose TRUE and FALSE macros would otherwise clash with the personality's names.
#include "shell/shellexecute.h"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#include <unistd.h>

#include "shell/desktop_entries.h"
#include "shell/gio_ptr.h"

namespace shell::detail {

namespace {

struct ChildSetup {
    const char* folder;  // to change into; nullptr to keep the folder GLib chose
};

// Runs in the new process just before the exec; only async-signal-safe calls here.
void PrepareChild(gpointer data) {
    DetachNewProcess();
    const auto* setup = static_cast<const ChildSetup*>(data);
    if (setup->folder != nullptr && chdir(setup->folder) != 0) {
        // The folder was there a moment ago; the program then starts where we are.
    }
}

std::string ContentTypeOf(GFile* file, const std::string& path) {
    GError* error = nullptr;
    GObjectPtr<GFileInfo> info(g_file_query_info(file, G_FILE_ATTRIBUTE_STANDARD_CONTENT_TYPE,
                                                 G_FILE_QUERY_INFO_NONE, nullptr, &error));
    GErrorPtr failure(error);
    if (info) {
        if (const char* type = g_file_info_get_content_type(info.get())) return type;
    }
    GText guessed(g_content_type_guess(path.c_str(), nullptr, 0, nullptr));
    return guessed ? guessed.get() : "application/octet-stream";
}

bool IsDesktopAppInfo(GAppInfo* app) {
    return g_type_check_instance_is_a(reinterpret_cast<GTypeInstance*>(app),
                                      g_desktop_app_info_get_type()) != FALSE;
}

// Starts the entry's application with the URIs (none: nullptr), in folder unless the entry
// names a working folder of its own.
bool LaunchEntry(GDesktopAppInfo* entry, GList* uris, const std::string& folder) {
    GText ownFolder(g_desktop_app_info_get_string(entry, "Path"));
    const bool keepsOwn = ownFolder && ownFolder.get()[0] != '\0';
    ChildSetup setup{keepsOwn || folder.empty() ? nullptr : folder.c_str()};
    GError* error = nullptr;
    const gboolean launched = g_desktop_app_info_launch_uris_as_manager(
        entry, uris, nullptr, G_SPAWN_SEARCH_PATH, PrepareChild, &setup, nullptr, nullptr, &error);
    GErrorPtr failure(error);
    return launched != FALSE;
}

GObjectPtr<GAppInfo> DefaultApplicationFor(GFile* file, const std::string& path) {
    const std::string type = ContentTypeOf(file, path);
    return GObjectPtr<GAppInfo>(g_app_info_get_default_for_type(type.c_str(), FALSE));
}

}  // namespace

int OpenWithDefaultApplication(const std::string& path, const std::string& folder) {
    GObjectPtr<GFile> file(g_file_new_for_path(path.c_str()));
    const GObjectPtr<GAppInfo> app = DefaultApplicationFor(file.get(), path);
    if (!app) return SE_ERR_NOASSOC;

    GText uri(g_file_get_uri(file.get()));
    GList* uris = g_list_append(nullptr, uri.get());
    bool launched = false;
    if (IsDesktopAppInfo(app.get())) {
        launched = LaunchEntry(reinterpret_cast<GDesktopAppInfo*>(app.get()), uris, folder);
    } else {
        GError* error = nullptr;
        launched = g_app_info_launch_uris(app.get(), uris, nullptr, &error) != FALSE;
        GErrorPtr failure(error);
    }
    g_list_free(uris);
    return launched ? kStarted : SE_ERR_ASSOCINCOMPLETE;
}

int StartDesktopEntry(const std::string& entryPath, const std::string& folder) {
    // GIO refuses entries that start no application, and those whose program is not installed.
    GObjectPtr<GDesktopAppInfo> entry(g_desktop_app_info_new_from_filename(entryPath.c_str()));
    if (!entry) return SE_ERR_BADFORMAT;
    return LaunchEntry(entry.get(), nullptr, folder) ? kStarted : SE_ERR_ASSOCINCOMPLETE;
}

IconNames DefaultApplicationIcon(const std::string& path) {
    GObjectPtr<GFile> file(g_file_new_for_path(path.c_str()));
    const GObjectPtr<GAppInfo> app = DefaultApplicationFor(file.get(), path);
    return app ? IconNamesOf(g_app_info_get_icon(app.get())) : IconNames{};
}

}  // namespace shell::detail
