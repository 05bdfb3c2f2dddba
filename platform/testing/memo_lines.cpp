// What a memo's window shows, line by line: its paragraphs laid out afresh by the window's rules,
// not through the index that answers the memo's own questions.

#include "forms/qt/memoview.h"
#include "testing/driver.h"
#include "testing/widgets.h"

namespace driver {

std::vector<ShownLine> ShownLines(const TControl& memo) {
    auto* view = dynamic_cast<forms::qt::MemoView*>(detail::PeerOf(memo).Widget());
    if (view == nullptr) throw rtl::Exception(memo.Name() + " shows no text lines");
    std::vector<ShownLine> lines;
    for (auto& [text, start] : view->ShownLines()) lines.push_back({std::move(text), start});
    return lines;
}

}  // namespace driver
