// A file's associated icon on a private desktop whose applications and theme icons are pictures
// of one colour each.

#include "shell/icons.h"

#include <gtest/gtest.h>

#include <string>

#include "desktop_sandbox.h"

namespace {

namespace fs = std::filesystem;
using shell::testing::WriteHostFile;

// None of the colours is 0, which CentreOf keeps for an icon that draws nothing at its centre.
constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kYellow = 0xFFFF00;

class AssociatedIcon : public shell::testing::DesktopSandbox {
  protected:
    // The icon's colour at its centre, 0 when the icon draws nothing there.
    static std::uint32_t CentreOf(shell::HICON icon) {
        std::vector<std::uint32_t> pixels;
        if (!shell::RenderIcon(icon, 32, 32, pixels)) return 0;
        // Row 16, column 16 of a 32-wide picture is pixel 16 * 32 + 16 = 528; the mask keeps the
        // 0xRRGGBB part and drops the byte above it.
        return pixels[16 * 32 + 16] & 0xFFFFFF;
    }
    static shell::HICON IconOf(std::string path) {
        // 7 is a value the call must overwrite: the index comes back 0 whether or not an icon is
        // found. path is taken by value because the call takes a modifiable char pointer.
        win::WORD index = 7;
        shell::HICON icon = shell::ExtractAssociatedIconA(nullptr, path.data(), &index);
        EXPECT_EQ(index, 0);
        return icon;
    }
};

TEST_F(AssociatedIcon, AFileShowsItsOwnIconElseItsApplicationsElseItsTypes) {
    InstallThemeIcon("kestrow-red", kRed);
    InstallThemeIcon("kestrow-blue", kBlue);
    InstallThemeIcon("kestrow-yellow", kYellow);
    const fs::path green = WritePicture("pictures/green.png", kGreen);
    // Written as Red.desktop and looked up below as red.desktop, so the lookup must ignore letter
    // case.
    WriteHostFile(drive_ / "apps" / "Red.desktop",
                  "[Desktop Entry]\nType=Application\nName=Red\nExec=true\nIcon=kestrow-red\n");
    WriteHostFile(
        drive_ / "apps" / "green.desktop",
        "[Desktop Entry]\nType=Application\nName=Green\nExec=true\nIcon=" + green.string() + "\n");
    WriteHostFile(drive_ / "tools" / "tool", "#!/bin/sh\n", fs::perms(0755));
    // The tool program is what this entry runs, so that file shows the entry's blue icon; plain
    // has no entry that runs it.
    InstallApplication("tool", (drive_ / "tools" / "tool").string(), "kestrow-blue");
    WriteHostFile(drive_ / "tools" / "plain", "#!/bin/sh\n", fs::perms(0755));
    WriteHostFile(drive_ / "docs" / "notes.txt", "text\n");
    // The editor becomes the default for text/plain, so notes.txt takes its yellow icon.
    InstallApplication("editor", "true %f", "kestrow-yellow", {"text/plain"});
    WriteHostFile(drive_ / "docs" / "data.kestrow-unknown", std::string("\x01\x02\0\xFF", 4));
    MakeFolder("c/docs/folder");

    const struct {
        const char* path;
        std::uint32_t centre;  // 0: not one of the colours above
    } cases[] = {
        {"C:\\apps\\red.desktop", kRed},        // the theme icon an entry names
        {"C:\\APPS\\Green.desktop", kGreen},    // a picture an entry names
        {"C:\\tools\\tool", kBlue},             // the entry that starts the program
        {"C:\\docs\\notes.txt", kYellow},       // the application that opens it
        {"C:\\tools\\plain", 0},                // a program of no entry: its type's
        {"C:\\docs\\data.kestrow-unknown", 0},  // no application: its type's
        {"C:\\docs\\folder", 0},
    };
    for (const auto& c : cases) {
        shell::HICON icon = IconOf(c.path);
        ASSERT_NE(icon, nullptr) << c.path;
        const std::uint32_t centre = CentreOf(icon);
        // A case with no expected colour must still give a picture that renders, but not one that
        // any installed entry or theme icon supplied.
        if (c.centre != 0) {
            EXPECT_EQ(centre, c.centre) << c.path;
        } else {
            for (std::uint32_t colour : {kRed, kGreen, kBlue, kYellow})
                EXPECT_NE(centre, colour) << c.path;
            std::vector<std::uint32_t> pixels;
            EXPECT_TRUE(shell::RenderIcon(icon, 32, 32, pixels)) << c.path;
        }
        // Each icon handed out is destroyed once; destroying a live one answers TRUE.
        EXPECT_EQ(shell::DestroyIcon(icon), win::TRUE);
    }
}

TEST_F(AssociatedIcon, AnIconThatCannotBeFoundGivesTheTypesIcon) {
    // kestrow-none is never installed, so the entry's icon cannot be found and the type's icon
    // must stand in; only that it renders is checked.
    WriteHostFile(drive_ / "apps" / "lost.desktop",
                  "[Desktop Entry]\nType=Application\nName=Lost\nExec=true\nIcon=kestrow-none\n");
    shell::HICON icon = IconOf("C:\\apps\\lost.desktop");
    ASSERT_NE(icon, nullptr);
    std::vector<std::uint32_t> pixels;
    EXPECT_TRUE(shell::RenderIcon(icon, 32, 32, pixels));
    shell::DestroyIcon(icon);
}

TEST_F(AssociatedIcon, ANameThatReachesNothingHasNoIcon) {
    // A missing file and an unmapped drive letter both give no icon; null arguments give null, and
    // a null icon cannot be destroyed or rendered.
    EXPECT_EQ(IconOf("C:\\absent.txt"), nullptr);
    EXPECT_EQ(IconOf("Q:\\x.txt"), nullptr);
    EXPECT_EQ(shell::ExtractAssociatedIconA(nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(shell::DestroyIcon(nullptr), win::FALSE);
    std::vector<std::uint32_t> pixels;
    EXPECT_FALSE(shell::RenderIcon(nullptr, 32, 32, pixels));
}

}  // namespace
