#include "shell/spawn.h"

// Before GLib, whose TRUE and FALSE macros would otherwise clash with the personality's names.
#include "shell/shellexecute.h"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#include <unistd.h>

#include <memory>

namespace shell::detail {

namespace {

struct GObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <class T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

struct GFree {
    void operator()(gpointer block) const { g_free(block); }
};
using GText = std::unique_ptr<char, GFree>;

struct GErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
using GErrorPtr = std::unique_ptr<GError, GErrorFree>;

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

}  // namespace

int OpenWithDefaultApplication(const std::string& path, const std::string& folder) {
    GObjectPtr<GFile> file(g_file_new_for_path(path.c_str()));
    const std::string type = ContentTypeOf(file.get(), path);
    GObjectPtr<GAppInfo> app(g_app_info_get_default_for_type(type.c_str(), FALSE));
    if (!app) return SE_ERR_NOASSOC;

    GText uri(g_file_get_uri(file.get()));
    GList* uris = g_list_append(nullptr, uri.get());
    GError* error = nullptr;
    gboolean launched = FALSE;
    if (IsDesktopAppInfo(app.get())) {
        auto* desktop = reinterpret_cast<GDesktopAppInfo*>(app.get());
        // An application whose entry names its own working folder keeps it.
        GText ownFolder(g_desktop_app_info_get_string(desktop, "Path"));
        const bool keepsOwn = ownFolder && ownFolder.get()[0] != '\0';
        ChildSetup setup{keepsOwn || folder.empty() ? nullptr : folder.c_str()};
        launched = g_desktop_app_info_launch_uris_as_manager(desktop, uris, nullptr,
                                                             G_SPAWN_SEARCH_PATH, PrepareChild,
                                                             &setup, nullptr, nullptr, &error);
    } else {
        launched = g_app_info_launch_uris(app.get(), uris, nullptr, &error);
    }
    g_list_free(uris);
    GErrorPtr failure(error);
    return launched ? kStarted : SE_ERR_ASSOCINCOMPLETE;
}

}  // namespace shell::detail
