#pragma once
// The runtime's base types: 8-bit strings and the root of the object hierarchy.

#include <string>

namespace rtl {

// 8-bit text in the platform's code page (UTF-8).
using AnsiString = std::string;

class TObject {
  public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;
};

}  // namespace rtl
