#include "forms/qt/text.h"

namespace forms::qt {

namespace {

// Bytes that the UTF-16 unit at i (with its pair, if any) takes in UTF-8.
int Utf8Length(const QString& text, int i, int& units) {
    const char16_t c = text.at(i).unicode();
    units = 1;
    if (QChar::isHighSurrogate(c) && i + 1 < text.size() &&
        QChar::isLowSurrogate(text.at(i + 1).unicode())) {
        units = 2;
        return 4;
    }
    if (c < 0x80) return 1;
    if (c < 0x800) return 2;
    return 3;
}

}  // namespace

int QtIndexOfByte(const QString& text, int byteIndex) {
    int bytes = 0;
    int i = 0;
    while (i < text.size()) {
        int units = 1;
        const int len = Utf8Length(text, i, units);
        if (bytes + len > byteIndex) break;
        bytes += len;
        i += units;
    }
    return i;
}

int ByteIndexOfQt(const QString& text, int qtIndex) {
    int bytes = 0;
    int i = 0;
    while (i < qtIndex && i < text.size()) {
        int units = 1;
        bytes += Utf8Length(text, i, units);
        i += units;
    }
    return bytes;
}

QString WithoutAccessKeys(const std::string& caption) {
    const QString text = QString::fromStdString(caption);
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == '&') {
            if (i + 1 < text.size() && text.at(i + 1) == '&') {
                out += '&';
                ++i;
            }
            continue;
        }
        out += text.at(i);
    }
    return out;
}

}  // namespace forms::qt
