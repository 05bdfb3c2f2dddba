#pragma once
// A private desktop for tests: drive C: on a temporary folder of each test's, and XDG folders that
// hold the system's MIME database and icon themes, and no application but those a test installs.
// GIO and Qt read the XDG variables once and keep the folders they name for the life of the
// process, so the XDG folders are made once per process, before either reads them, and emptied
// for each test.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "win/tests/sandbox.h"

namespace shell::testing {

namespace fs = std::filesystem;

// A script that records the folder it runs in, its own name and its arguments, one per line,
// into marker; the record appears in one step when it is complete.
std::string RecorderScript(const fs::path& marker);

void WriteHostFile(const fs::path& path, const std::string& text,
                   fs::perms perms = fs::perms(0644));

class DesktopSandbox : public win::testing::DriveSandbox {
  protected:
    void SetUp() override;

    // Writes an application's entry into the user's applications folder: it runs exec and
    // shows the icon (a theme name or a picture's path); the default for the MIME types given,
    // in place of every default set before. Returns once GIO knows the application.
    fs::path InstallApplication(const std::string& id, const std::string& exec,
                                const std::string& icon = "",
                                const std::vector<std::string>& defaultFor = {});
    // A recorder script (RecorderScript) as the default application for plain text; returns
    // the marker it writes.
    fs::path InstallDefaultTextApplication();
    // A 32 by 32 picture of one colour (0xRRGGBB) as the theme icon of that name.
    void InstallThemeIcon(const std::string& name, std::uint32_t rgb);
    // The same picture as a file of its own.
    fs::path WritePicture(const std::string& relative, std::uint32_t rgb);

    fs::path root_;   // the XDG folders; what a test writes here goes before the next test
    fs::path drive_;  // drive C:
};

}  // namespace shell::testing
