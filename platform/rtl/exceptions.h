#pragma once
// The runtime's exception classes. Every failure the platform raises is one of these; the
// application's default handler shows Message() followed by ".".

#include <exception>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "rtl/system.h"

namespace rtl {

class Exception : public std::exception {
  public:
    explicit Exception(AnsiString message) : message_(std::move(message)) {}
    const AnsiString& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

  private:
    AnsiString message_;
};

class EConvertError : public Exception {
    using Exception::Exception;
};
class EInvalidOperation : public Exception {
    using Exception::Exception;
};
class EStreamError : public Exception {
    using Exception::Exception;
};
class EFOpenError : public EStreamError {
    using EStreamError::EStreamError;
};
class EFCreateError : public EStreamError {
    using EStreamError::EStreamError;
};
class EReadError : public EStreamError {
    using EStreamError::EStreamError;
};
class EWriteError : public EStreamError {
    using EStreamError::EStreamError;
};

// An I/O error of the runtime's typed files, with its code; the message comes from the code.
class EInOutError : public Exception {
  public:
    explicit EInOutError(int code);
    int ErrorCode() const noexcept { return code_; }

  private:
    int code_;
};

// The runtime's message texts.
inline constexpr std::string_view SFOpenError = "Cannot open file %s";
inline constexpr std::string_view SFCreateError = "Cannot create file %s";
inline constexpr std::string_view SReadError = "Stream read error";
inline constexpr std::string_view SWriteError = "Stream write error";
inline constexpr std::string_view SInvalidInteger = "'%s' is not a valid integer value";
inline constexpr std::string_view SDateEncodeError = "Invalid argument to date encode";
inline constexpr std::string_view STimeEncodeError = "Invalid argument to time encode";

// The message of an I/O error code.
AnsiString InOutErrorMessage(int code);

// Fills each "%s" of format with the next argument, in order; "%%" gives "%".
AnsiString Format(std::string_view format, std::initializer_list<std::string_view> args);

}  // namespace rtl
