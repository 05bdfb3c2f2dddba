// The record file of 256-byte records, read as the macro editor reads Macros.mac: until its
// end, each record a length byte and up to 255 bytes of text. A file whose size is no whole
// number of records ends in the short-read error.
#include <array>
#include <cstdint>
#include <cstdlib>

#include "rtl/classes.h"
#include "rtl/exceptions.h"
#include "rtl/files.h"
#include "rtl/recordfile.h"
#include "sandbox.h"

namespace {

constexpr int kRecordSize = 256;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::UseSandboxDrive();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::WriteInputFile("Macros.mac", data, size);
    rtl::TRecordFile file(kRecordSize);
    file.AssignFile("Macros.mac");
    rtl::TStringList macros;
    try {
        file.Reset(rtl::fmOpenRead);
        while (!file.Eof()) {
            std::array<char, kRecordSize> record{};
            file.Read(record.data());
            const auto length = static_cast<unsigned char>(record[0]);
            macros.Add(rtl::AnsiString(record.data() + 1, length));
        }
        file.CloseFile();
    } catch (const rtl::EInOutError&) {
        if (size % kRecordSize == 0) std::abort();  // whole records always read
        return 0;
    }
    if (size % kRecordSize != 0 || macros.Count() != static_cast<int>(size / kRecordSize))
        std::abort();
    return 0;
}
