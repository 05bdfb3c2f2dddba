#pragma once
// The guard around every call of a program's handler that input or a message makes: an
// exception that leaves the handler goes to the application's error box, and the program goes
// on. Low in the library, so that controls and peers need nothing of the application for it.

#include <utility>

namespace forms {

// Reports the exception being handled (call it only inside a catch block): the application's
// OnException, else its error box. Defined with the application (application.cpp).
void ReportHandlerException() noexcept;

namespace detail {
// While a handler runs, the layouts of aligned controls that no one reads wait; they are done
// when it returns (forms/wincontrol.cpp).
class TAlignBatch {
  public:
    TAlignBatch() noexcept;
    ~TAlignBatch();
    TAlignBatch(const TAlignBatch&) = delete;
    TAlignBatch& operator=(const TAlignBatch&) = delete;
};
}  // namespace detail

// Runs one dispatch of input to a handler in the guard.
template <class F>
void SafeCall(F&& f) noexcept {
    try {
        const detail::TAlignBatch batch;
        std::forward<F>(f)();
    } catch (...) {
        ReportHandlerException();
    }
}

}  // namespace forms
