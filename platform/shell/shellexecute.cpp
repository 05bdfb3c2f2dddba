#include "shell/shellexecute.h"

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shell/desktop_entries.h"
#include "shell/programfile.h"
#include "shell/spawn.h"
#include "win/drives.h"

namespace shell {

namespace {

win::HINSTANCE Result(int code) {
    return reinterpret_cast<win::HINSTANCE>(static_cast<std::intptr_t>(code));
}

bool IsDefaultVerb(const char* operation) {
    return operation == nullptr || *operation == '\0' || strcasecmp(operation, "open") == 0;
}

// A name with a drive or starting at a root is not taken relative to the working folder.
bool IsFullPath(std::string_view name) {
    return (name.size() >= 2 && name[1] == ':') || name.front() == '\\' || name.front() == '/';
}

std::string JoinPath(std::string_view folder, std::string_view name) {
    std::string path(folder);
    const char last = path.back();
    if (last != '\\' && last != '/' && last != ':') path += '\\';
    path += name;
    return path;
}

bool IsFolder(const std::string& hostPath) {
    struct stat st {};
    return stat(hostPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string HostParent(const std::string& hostPath) {
    const std::size_t slash = hostPath.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : hostPath.substr(0, slash);
}

// Blanks separate the arguments; double quotes group blanks into one and are dropped.
std::vector<std::string> SplitParameters(std::string_view text) {
    std::vector<std::string> args;
    std::string current;
    bool inArgument = false;
    bool quoted = false;
    for (const char c : text) {
        if (c == '"') {
            quoted = !quoted;
            inArgument = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (inArgument) args.push_back(std::move(current));
            current.clear();
            inArgument = false;
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (inArgument) args.push_back(std::move(current));
    return args;
}

}  // namespace

win::HINSTANCE ShellExecuteA(win::HWND /*owner*/, const char* operation, const char* file,
                             const char* parameters, const char* directory, int /*showCmd*/) {
    if (!IsDefaultVerb(operation)) return Result(SE_ERR_NOASSOC);
    const std::string_view name = file != nullptr ? file : "";
    if (name.empty()) return Result(SE_ERR_FNF);

    const std::string_view folderName = directory != nullptr ? directory : "";
    std::string folder;  // host path; empty for the current directory
    if (!folderName.empty()) {
        const auto hostFolder = win::ToHostPath(folderName);
        if (!hostFolder || !IsFolder(*hostFolder)) return Result(SE_ERR_PNF);
        folder = *hostFolder;
    }

    const auto path = win::ToHostPath(
        folderName.empty() || IsFullPath(name) ? std::string(name) : JoinPath(folderName, name));
    if (!path) return Result(SE_ERR_PNF);
    struct stat st {};
    if (stat(path->c_str(), &st) != 0)
        return Result(IsFolder(HostParent(*path)) ? SE_ERR_FNF : SE_ERR_PNF);

    // A desktop entry of an application starts it, as a shortcut does.
    if (S_ISREG(st.st_mode) && detail::IsDesktopEntryName(*path) &&
        detail::IsApplicationEntry(*path)) {
        return Result(detail::StartDesktopEntry(*path, folder));
    }
    // A file marked executable is started only when it is a program by its content and its
    // name (a document on a disk that marks every file so is opened like any other).
    if (S_ISREG(st.st_mode) && access(path->c_str(), X_OK) == 0 && detail::IsProgramFile(*path)) {
        const int started = detail::StartProgram(
            *path, SplitParameters(parameters != nullptr ? parameters : ""), folder);
        // One the system cannot run after all (built for another machine) is opened too.
        if (started != detail::kNotAProgram) return Result(started);
    }
    return Result(detail::OpenWithDefaultApplication(*path, folder));
}

}  // namespace shell
