#pragma once
// Files dropped from the desktop: another program's drag carrying a text/uri-list enters the
// window of a control, moves to a point of it and drops there, as real drag events.

#include <optional>
#include <string>
#include <vector>

#include "forms/control.h"

namespace driver {

// Drops the files (absolute host paths, any bytes) on the control at the point, its centre when
// none is given. True when the window under the point took the drop. The message it posts is
// handled by the next ProcessEvents or by whatever loop runs.
bool DropFiles(forms::TControl& control, const std::vector<std::string>& hostPaths,
               std::optional<forms::TPoint> at = {});
// The same with the URIs as given, byte for byte ("file:///tmp/a.txt", "https://example.org/").
bool DropUris(forms::TControl& control, const std::vector<std::string>& uris,
              std::optional<forms::TPoint> at = {});

}  // namespace driver
