// The string list's text loading: any bytes as a file, split into lines as the loader splits
// them. A loaded list saves and loads back to the same lines.
#include <cstdint>
#include <cstdlib>

#include "rtl/classes.h"
#include "rtl/exceptions.h"
#include "sandbox.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::UseSandboxDrive();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::WriteInputFile("in.txt", data, size);
    rtl::TStringList list;
    list.LoadFromFile("C:\\in.txt");

    // Lines hold no break and no NUL, so the saved text comes back line for line.
    list.SaveToFile("C:\\out.txt");
    rtl::TStringList again;
    again.LoadFromFile("C:\\out.txt");
    if (again.Text() != list.Text()) std::abort();
    return 0;
}
