#pragma once
// Text at the toolkit boundary. The library's text is 8-bit (UTF-8 by convention, but any bytes);
// the toolkit's is UTF-16. ToQt and FromQt carry every byte across and back: valid UTF-8 decodes,
// and each byte that is not part of it (overlong forms, encoded surrogates and code points above
// U+10FFFF included), as well as each byte of U+2028 and U+2029, which the toolkit takes for
// breaks, becomes the lone low surrogate U+DC00 + byte. FromQt(ToQt(b)) == b for every b.
// Positions: the library counts bytes, the toolkit UTF-16 units; the two maps below agree with
// the codec.

#include <QString>
#include <string>
#include <string_view>

namespace forms::qt {

QString ToQt(std::string_view bytes);
std::string FromQt(const QString& text);

// The UTF-16 position of a byte position of FromQt(text) (a byte inside a character counts as
// that character's start).
int QtIndexOfByte(const QString& text, int byteIndex);
// The byte position in FromQt(text) of a UTF-16 position.
int ByteIndexOfQt(const QString& text, int qtIndex);
// The caption without its "&" access-key marks ("&&" is one "&").
QString WithoutAccessKeys(const std::string& caption);

}  // namespace forms::qt
