#pragma once
// The desktop's icon theme, as the shell's icons are looked up in it.

#include <string>

namespace shell {

// Without a desktop session (a virtual or offscreen display) Qt names no icon theme and
// searches no icon folder; then the freedesktop defaults are used: the icon folders of the
// XDG data directories, the theme "hicolor", and Adwaita for what hicolor lacks. Does nothing
// before the application's GUI exists. Safe to call often.
void EnsureIconTheme();

// Whether the theme has an icon of this name (false before the GUI exists).
bool HasThemeIcon(const std::string& name);

}  // namespace shell
