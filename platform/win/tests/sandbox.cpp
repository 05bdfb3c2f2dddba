/*
 * Gives each test a fresh private folder tree and puts the process back as it found it. SetUp
 * saves the working folder and KESTROW_DRIVES, then makes a uniquely named temporary folder. Every
 * helper resolves its relative name below that folder through Host. UseDrives rewrites
 * KESTROW_DRIVES and reloads the drive table at once. TearDown restores the working folder and the
 * variable, reloads the table and deletes the tree. OrdinaryUser swaps the effective identity for
 * its lifetime and reloads credentials after each swap.
 */
#include "sandbox.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <unistd.h>

#include "win/drives.h"
#include "win/fileapi.h"

namespace win::testing {

namespace fs = std::filesystem;

void DriveSandbox::SetUp() {
    // TearDown returns here before deleting the tree, since a test may have changed into a folder
    // inside it.
    savedCwd_ = fs::current_path().string();
    // Left empty when the variable is unset, so TearDown can tell unsetenv from restoring a value,
    // even an empty one.
    if (const char* drives = std::getenv("KESTROW_DRIVES")) savedDrives_ = drives;
    std::string pattern = (fs::temp_directory_path() / "kestrow-win-XXXXXX").string();
    // mkdtemp rewrites the trailing Xs in place, hence the mutable buffer; on failure ASSERT_NE
    // ends SetUp and the test fails.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    // Resolves symbolic links and dot segments in the temporary path, so Base and Host give the
    // real location.
    base_ = fs::canonical(pattern).string();
}

void DriveSandbox::TearDown() {
    fs::current_path(savedCwd_);
    if (savedDrives_) {
        ::setenv("KESTROW_DRIVES", savedDrives_->c_str(), 1);
    } else {
        ::unsetenv("KESTROW_DRIVES");
    }
    // Reloads only after the variable is restored, so the drive table no longer points into the
    // folder about to be removed.
    ReloadDrives();
    std::error_code ignored;
    // Tests may take rights away; giving the owner every right on the base folder lets removal
    // proceed, and errors are ignored so TearDown does not throw.
    fs::permissions(base_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(base_, ignored);
}

void DriveSandbox::MakeFolder(const std::string& relative) const {
    fs::create_directories(Host(relative));
}

void DriveSandbox::WriteText(const std::string& relative, const std::string& content) const {
    // Creates the missing parent folders, so WriteText("c/x/y.txt", ...) needs no MakeFolder
    // first.
    fs::create_directories(fs::path(Host(relative)).parent_path());
    std::ofstream out(Host(relative), std::ios::binary);
    out << content;
}

std::string DriveSandbox::ReadText(const std::string& relative) const {
    std::ifstream in(Host(relative), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool DriveSandbox::Exists(const std::string& relative) const {
    std::error_code ignored;
    // symlink_status counts a dangling link as present; a lookup error yields false instead of
    // throwing.
    return fs::exists(fs::symlink_status(Host(relative), ignored));
}

std::vector<std::string> DriveSandbox::Names(const std::string& relative) const {
    std::vector<std::string> names;
    // Throws when the folder is missing; the iteration order is unspecified, so the names are
    // sorted before return.
    for (const auto& entry : fs::directory_iterator(Host(relative)))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

void DriveSandbox::UseDrives(const std::string& spec) const {
    std::string full;
    std::istringstream entries(spec);
    std::string entry;
    while (std::getline(entries, entry, ';')) {
        if (!full.empty()) full += ';';
        // Each entry needs at least two characters or substr throws; "C=c" keeps "C=" and maps "c"
        // to Base()+"/c", while "D=/abs" keeps "/abs".
        const std::string folder = entry.substr(2);
        full += entry.substr(0, 2) + (folder.starts_with('/') ? folder : Host(folder));
    }
    ::setenv("KESTROW_DRIVES", full.c_str(), 1);
    // The new table takes effect immediately, before any code under test reads drives.
    ReloadDrives();
}

void DriveSandbox::ChangeTo(const std::string& relative) const {
    fs::current_path(Host(relative));
}

bool PollUntil(const std::function<bool()>& done) {
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (!done()) {
        // done() is always asked at least once, and once more after each 1 ms sleep, until the
        // deadline passes.
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

std::optional<std::vector<std::string>> WaitForLines(const std::string& hostPath) {
    // A file that appears but is empty yields an empty vector, not nothing.
    if (!PollUntil([&] { return fs::exists(hostPath); })) return std::nullopt;
    std::vector<std::string> lines;
    std::ifstream in(hostPath);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

namespace {
// The same value serves as both the group and the user id.
constexpr uid_t kNobody = 65534;
}

OrdinaryUser::OrdinaryUser() {
    // Not root: nothing changes and switched_ stays false, so the destructor also does nothing.
    if (::geteuid() != 0) return;
    // The group goes first, because after dropping root the process could no longer change its
    // group.
    if (::setegid(kNobody) != 0 || ::seteuid(kNobody) != 0)
        throw std::runtime_error("cannot take an ordinary user's identity");
    switched_ = true;
    ReloadCredentials();
}

OrdinaryUser::~OrdinaryUser() {
    if (!switched_) return;
    // The user goes back first, as only root may restore the group; failure aborts, since later
    // tests would run under the wrong identity.
    if (::seteuid(0) != 0 || ::setegid(0) != 0) std::abort();
    ReloadCredentials();
}

}  // namespace win::testing
