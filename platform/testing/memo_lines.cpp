// What a memo's window shows, line by line, read from the toolkit's own layout of every
// paragraph.

#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>
#include <algorithm>

#include "testing/driver.h"
#include "testing/widgets.h"

namespace driver {

std::vector<ShownLine> ShownLines(const TControl& memo) {
    auto* edit = qobject_cast<QPlainTextEdit*>(detail::PeerOf(memo).Widget());
    if (edit == nullptr) throw rtl::Exception(memo.Name() + " shows no text lines");
    auto* layout = qobject_cast<QPlainTextDocumentLayout*>(edit->document()->documentLayout());
    std::vector<ShownLine> lines;
    int start = 0;
    for (QTextBlock b = edit->document()->firstBlock(); b.isValid(); b = b.next()) {
        layout->ensureBlockLayout(b);
        const QString text = b.text();
        for (int i = 0; i < std::max(1, b.layout()->lineCount()); ++i) {
            const QTextLine line = b.layout()->lineAt(i);
            const int from = line.isValid() ? line.textStart() : 0;
            const int length = line.isValid() ? line.textLength() : static_cast<int>(text.size());
            lines.push_back({text.mid(from, length).toStdString(),
                             start + static_cast<int>(text.left(from).toUtf8().size())});
        }
        start += static_cast<int>(text.toUtf8().size()) + 2;
    }
    return lines;
}

}  // namespace driver
