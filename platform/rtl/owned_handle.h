#pragma once
// One open file handle of the Windows layer, closed when its owner goes.

#include <utility>

#include "win/fileapi.h"

namespace rtl {

class OwnedHandle {
  public:
    OwnedHandle() = default;
    explicit OwnedHandle(win::HANDLE handle) : handle_(handle) {}
    OwnedHandle(OwnedHandle&& other) noexcept : handle_(other.Release()) {}
    OwnedHandle& operator=(OwnedHandle&& other) noexcept {
        if (this != &other) {
            Close();
            handle_ = other.Release();
        }
        return *this;
    }
    ~OwnedHandle() { Close(); }

    bool Valid() const { return handle_ != win::INVALID_HANDLE_VALUE; }
    win::HANDLE Get() const { return handle_; }
    win::HANDLE Release() { return std::exchange(handle_, win::INVALID_HANDLE_VALUE); }
    // False when the system reported a failure on closing.
    bool Close() {
        if (!Valid()) return true;
        return win::CloseHandle(Release()) != win::FALSE;
    }

  private:
    win::HANDLE handle_ = win::INVALID_HANDLE_VALUE;
};

}  // namespace rtl
