/*
 * Turns the runtime's I/O error codes into messages and fills "%s" placeholders in message
 * templates. EInOutError takes its text from InOutErrorMessage, which uses Format for any code it
 * has no text for.
 */
#include "rtl/exceptions.h"

#include "rtl/strutils.h"

namespace rtl {

AnsiString InOutErrorMessage(int code) {
    switch (code) {
        case 2:
            return "File not found";
        case 3:
            return "Invalid filename";
        case 4:
            return "Too many open files";
        case 5:
            return "File access denied";
        case 100:
            return "Read beyond end of file";
        case 101:
            return "Disk full";
        default:
            // A code without a text of its own, e.g. 32, gives "I/O error 32".
            return Format("I/O error %s", {IntToStr(code)});
    }
}

EInOutError::EInOutError(int code) : Exception(InOutErrorMessage(code)), code_(code) {}

AnsiString Format(std::string_view format, std::initializer_list<std::string_view> args) {
    AnsiString out;
    out.reserve(format.size() + 32);
    auto next = args.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        // A '%' at the very end, or before any character other than 's' or '%', is copied as it
        // stands.
        if (format[i] == '%' && i + 1 < format.size()) {
            if (format[i + 1] == 's') {
                // A "%s" with no argument left adds nothing; arguments beyond the last "%s" are
                // ignored.
                if (next != args.end()) out.append(*next++);
                ++i;
                continue;
            }
            if (format[i + 1] == '%') {
                out.push_back('%');
                ++i;
                continue;
            }
        }
        out.push_back(format[i]);
    }
    return out;
}

}  // namespace rtl
