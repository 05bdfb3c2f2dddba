#pragma once
// A temporary folder tree whose folders the tests map as drives through KESTROW_DRIVES.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace win::testing {

// Asks done() again every few milliseconds until it holds; false when 30 seconds pass first.
// For what another process or thread brings about.
bool PollUntil(const std::function<bool()>& done);

// The lines of the file at hostPath once another process has written it (writers rename the
// finished file into place), or nothing when it has not appeared within 30 seconds.
std::optional<std::vector<std::string>> WaitForLines(const std::string& hostPath);

class DriveSandbox : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Host path of the sandbox, and of a name below it.
    const std::string& Base() const { return base_; }
    std::string Host(const std::string& relative) const { return base_ + "/" + relative; }
    void MakeFolder(const std::string& relative) const;
    void WriteText(const std::string& relative, const std::string& content) const;
    std::string ReadText(const std::string& relative) const;
    bool Exists(const std::string& relative) const;
    // The names in a folder, sorted.
    std::vector<std::string> Names(const std::string& relative) const;

    // Replaces the drive table, e.g. UseDrives("C=c;D=c/sub/d"): folders relative to the
    // sandbox, or absolute.
    void UseDrives(const std::string& spec) const;
    void ChangeTo(const std::string& relative) const;

  private:
    std::string base_;
    std::string savedCwd_;
    std::optional<std::string> savedDrives_;
};

// Runs the test body with the effective identity of an ordinary user (for whom read-only files
// and unreadable folders exist) when the process is root; otherwise as it is. The folders it
// reaches must be open to every user.
class OrdinaryUser {
  public:
    OrdinaryUser();
    ~OrdinaryUser();
    OrdinaryUser(const OrdinaryUser&) = delete;
    OrdinaryUser& operator=(const OrdinaryUser&) = delete;

  private:
    bool switched_ = false;
};

}  // namespace win::testing
