#pragma once
// Internal to platform/shell: what the desktop's application entries (freedesktop ".desktop"
// files) tell the shell: which of them start an application, and the icons of applications.

#include <string>
#include <string_view>
#include <vector>

typedef struct _GIcon GIcon;

namespace shell::detail {

// Icons, best first: names in the icon theme, or absolute paths of picture files.
using IconNames = std::vector<std::string>;

// The name ends in ".desktop", in any letter case.
bool IsDesktopEntryName(std::string_view hostPath);

// A desktop entry file that starts its application when opened, as a shortcut does: one marked
// executable or lying in an applications folder of the desktop's data folders. Any other entry
// file is a document.
bool IsApplicationEntry(const std::string& hostPath);

// The icon that an entry file names; none when it names none or is no entry.
IconNames EntryIcon(const std::string& entryPath);

// The icon of the installed application whose entry starts this program file; none when no
// entry does.
IconNames IconOfEntryStarting(const std::string& programPath);

// The icon of the application that opens the file by default; none when no application does.
IconNames DefaultApplicationIcon(const std::string& path);

// The names of a GIO icon; none for an icon of another kind.
IconNames IconNamesOf(GIcon* icon);

}  // namespace shell::detail
