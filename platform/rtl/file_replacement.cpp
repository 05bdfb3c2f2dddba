#include "rtl/file_replacement.h"

#include <cerrno>

#include <QSaveFile>

#include "win/drives.h"
#include "win/fileapi.h"

namespace rtl {

namespace {

// The error code for errno after a failed step, with a fallback when nothing set it.
win::DWORD ErrorAfter(int err, win::DWORD fallback) {
    return err != 0 ? win::ErrorFromErrno(err) : fallback;
}

}  // namespace

// QSaveFile writes beside the file, follows a symbolic link and keeps the permissions.
struct TFileReplacement::Target {
    explicit Target(const std::string& hostPath) : file(QString::fromStdString(hostPath)) {}
    QSaveFile file;
};

TFileReplacement::TFileReplacement() = default;

TFileReplacement::~TFileReplacement() = default;

bool TFileReplacement::Open(const AnsiString& fileName, win::DWORD shareMode) {
    Discard();
    // Opening the present file for writing makes the system's refusals; a missing file in an
    // existing folder is a new one.
    guard_ = OwnedHandle(win::CreateFileA(fileName.c_str(), win::GENERIC_WRITE, shareMode, nullptr,
                                          win::OPEN_EXISTING, win::FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!guard_.Valid() && win::GetLastError() != win::ERROR_FILE_NOT_FOUND) return false;
    const auto hostPath = win::ToHostPath(fileName);
    if (!hostPath) {
        guard_.Close();
        win::SetLastError(win::ERROR_PATH_NOT_FOUND);
        return false;
    }
    auto target = std::make_unique<Target>(*hostPath);
    errno = 0;
    if (!target->file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        // No right to make a file in the folder.
        const int err = errno;
        guard_.Close();
        win::SetLastError(ErrorAfter(err, win::ERROR_ACCESS_DENIED));
        return false;
    }
    target_ = std::move(target);
    return true;
}

bool TFileReplacement::IsOpen() const {
    return target_ != nullptr;
}

bool TFileReplacement::Write(const void* data, win::DWORD size, win::DWORD& done) {
    done = 0;
    if (!target_) {
        win::SetLastError(win::ERROR_INVALID_HANDLE);
        return false;
    }
    errno = 0;
    const qint64 put = target_->file.write(static_cast<const char*>(data), size);
    if (put == static_cast<qint64>(size)) {
        done = size;
        return true;
    }
    const int err = errno;
    done = put > 0 ? static_cast<win::DWORD>(put) : 0;
    Discard();
    win::SetLastError(ErrorAfter(err, win::ERROR_DISK_FULL));
    return false;
}

bool TFileReplacement::Commit() {
    if (!target_) {
        win::SetLastError(win::ERROR_INVALID_HANDLE);
        return false;
    }
    errno = 0;
    const bool committed = target_->file.commit();
    const int err = errno;
    target_.reset();
    guard_.Close();
    if (!committed) win::SetLastError(ErrorAfter(err, win::ERROR_GEN_FAILURE));
    return committed;
}

void TFileReplacement::Discard() {
    target_.reset();  // a save file that was not committed removes what it wrote
    guard_.Close();
}

}  // namespace rtl
