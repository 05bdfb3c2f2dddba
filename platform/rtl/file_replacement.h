#pragma once
// Saves of the runtime (string lists, record files) go through the one save routine of the
// platform, which the file operations' copy uses too.

#include "win/replacement.h"

namespace rtl {

using win::TFileReplacement;

}  // namespace rtl
