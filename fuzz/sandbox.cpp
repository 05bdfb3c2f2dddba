/*
 * Makes one temporary folder the process's current directory and, through KESTROW_DRIVES and a
 * drive-table reload, its drive C:. Both functions share the folder's path in a function-local
 * static, so WriteInputFile depends on UseSandboxDrive having run first.
 */
#include "sandbox.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "win/drives.h"

namespace fuzz {

namespace {

std::string& Folder() {
    static std::string folder;
    return folder;
}

void RemoveFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(Folder(), ignored);
}

}  // namespace

void UseSandboxDrive() {
    if (!Folder().empty()) return;
    // mkdtemp fills in the six X's in place, so the name has to be a writable array.
    char name[] = "/tmp/kestrow-fuzz-XXXXXX";
    if (::mkdtemp(name) == nullptr || ::chdir(name) != 0) {
        std::perror("kestrow fuzz sandbox");
        std::abort();
    }
    Folder() = name;
    std::atexit(RemoveFolder);
    ::setenv("KESTROW_DRIVES", ("C=" + Folder()).c_str(), 1);
    win::ReloadDrives();
}

void WriteInputFile(const char* name, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(Folder() + "/" + name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace fuzz
