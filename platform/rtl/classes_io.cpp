#include "rtl/classes.h"
#include "rtl/exceptions.h"

namespace rtl {

// File I/O of string lists: replaced by the file layer.
void TStrings::LoadFromFile(const AnsiString& fileName) {
    throw EFOpenError(Format(SFOpenError, {fileName}));
}

void TStrings::SaveToFile(const AnsiString& fileName) const {
    throw EFCreateError(Format(SFCreateError, {fileName}));
}

}  // namespace rtl
