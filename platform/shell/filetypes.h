#pragma once
// The file-type registry that SHGetFileInfoA reads: a type name and a system icon index per
// file type, worked out once per type; and the system's icon lists.

#include <string>

#include "shell/imagelist.h"

namespace shell {

struct FileType {
    std::string typeName;  // the MIME database's comment, in the user's language
    int iconIndex = 0;     // into the system icon lists
};

// The type of an existing entry, given its host path and its status mode (st_mode): a plain
// file's from its name and its execute bits, any other entry's from its kind.
const FileType& FileTypeOf(const std::string& hostPath, unsigned mode);

// The system's icon lists, small (16 by 16) and large (32 by 32), with the same indexes: one
// per distinct icon, added as icons are met. Index 0 is the icon of a file of unknown type.
ImageList& SystemImageList(bool small);

}  // namespace shell
