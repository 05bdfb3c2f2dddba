/*
 * Implements the codec and position maps declared in text.h. ToQt decodes UTF-8 with DecodeUtf8
 * and turns each byte it cannot use into an escape unit. FromQt walks the string with CodeAt and
 * writes each escape back as its byte and everything else as UTF-8. ByteLength uses the same
 * CodeAt, so QtIndexOfByte and ByteIndexOfQt count exactly the bytes FromQt would write.
 */
#include "forms/qt/text.h"

#include "forms/utf8.h"

namespace forms::qt {

namespace {

constexpr char16_t kEscapeBase = 0xDC00;

bool IsEscape(char16_t c) {
    // Only U+DC80..U+DCFF count as escapes, which are bytes 0x80..0xFF; U+DC00..U+DC7F fall to the
    // lone-surrogate case in CodeAt.
    return c >= 0xDC80 && c <= 0xDCFF;
}

// Standard UTF-8 encoding: U+00E9 gives 0xC0 | 3 = C3, then 0x80 | 0x29 = A9.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The code point of the UTF-16 unit at i with its pair, if any: units tells how many it takes.
// An escape stands for its byte; another lone surrogate, which no byte gives, for U+FFFD.
char32_t CodeAt(const QString& text, qsizetype i, int& units, bool& escape) {
    const char16_t c = text.at(i).unicode();
    units = 1;
    escape = false;
    // A valid high-low pair is tested before escapes, so a low surrogate that follows a high one
    // is never read as an escape.
    if (QChar::isHighSurrogate(c) && i + 1 < text.size() &&
        QChar::isLowSurrogate(text.at(i + 1).unicode())) {
        units = 2;
        return QChar::surrogateToUcs4(c, text.at(i + 1).unicode());
    }
    if (IsEscape(c)) {
        escape = true;
        return c - kEscapeBase;
    }
    if (QChar::isSurrogate(c)) return 0xFFFD;
    return c;
}

// Bytes that the UTF-16 unit at i (with its pair, if any) gives in FromQt.
int ByteLength(const QString& text, qsizetype i, int& units) {
    bool escape = false;
    const char32_t c = CodeAt(text, i, units, escape);
    // An escape is one byte even though its value, such as 0xE2, is 0x80 or more, which is why
    // escape is tested before the value.
    if (escape || c < 0x80) return 1;
    if (c < 0x800) return 2;
    if (c < 0x10000) return 3;
    return 4;
}

}  // namespace

QString ToQt(std::string_view bytes) {
    QString out;
    // A byte never gives more than one unit (four bytes give at most a pair), so this is an upper
    // bound.
    out.reserve(static_cast<qsizetype>(bytes.size()));
    size_t i = 0;
    while (i < bytes.size()) {
        char32_t code = 0;
        const int length = DecodeUtf8(bytes, i, code);
        // A zero length is taken to mean that no character decodes at i, and then one byte is
        // escaped. For U+2028 all three bytes E2 80 A8 become U+DCE2 U+DC80 U+DCA8.
        if (length == 0 || code == 0x2028 || code == 0x2029) {
            const int escaped = length == 0 ? 1 : length;
            for (int k = 0; k < escaped; ++k)
                out += QChar(
                    static_cast<char16_t>(kEscapeBase + static_cast<unsigned char>(bytes[i + k])));
            i += static_cast<size_t>(escaped);
            continue;
        }
        if (code < 0x10000) {
            out += QChar(static_cast<char16_t>(code));
        } else {
            // Code points above U+FFFF take a pair: U+1F600 gives D83D DE00.
            out += QChar(QChar::highSurrogate(code));
            out += QChar(QChar::lowSurrogate(code));
        }
        i += static_cast<size_t>(length);
    }
    return out;
}

std::string FromQt(const QString& text) {
    std::string out;
    out.reserve(static_cast<size_t>(text.size()));
    qsizetype i = 0;
    while (i < text.size()) {
        int units = 1;
        bool escape = false;
        const char32_t c = CodeAt(text, i, units, escape);
        if (escape)
            out += static_cast<char>(c);
        else
            AppendUtf8(out, c);
        i += units;
    }
    return out;
}

int QtIndexOfByte(const QString& text, int byteIndex) {
    int bytes = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        int units = 1;
        const int length = ByteLength(text, i, units);
        // Stops at the character that holds byteIndex: in "aé" (1 + 2 bytes), byte 2 gives index
        // 1. A byteIndex past the end gives text.size().
        if (bytes + length > byteIndex) break;
        bytes += length;
        i += units;
    }
    return static_cast<int>(i);
}

int ByteIndexOfQt(const QString& text, int qtIndex) {
    int bytes = 0;
    qsizetype i = 0;
    // A qtIndex that points at the low half of a pair counts the whole pair, since i moves two
    // units at a time.
    while (i < qtIndex && i < text.size()) {
        int units = 1;
        bytes += ByteLength(text, i, units);
        i += units;
    }
    return bytes;
}

QString WithoutAccessKeys(const std::string& caption) {
    const QString text = ToQt(caption);
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A lone "&" is dropped, a trailing one too, and "&&" leaves one, so "&Save && Exit"
        // becomes "Save & Exit".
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
