#pragma once
// Internal to platform/shell: owning pointers for what GLib and GIO hand out.

#include <gio/gio.h>

#include <memory>

namespace shell::detail {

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

}  // namespace shell::detail
