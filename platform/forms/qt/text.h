#pragma once
// The library counts text in bytes of UTF-8; the toolkit in UTF-16 units. These map positions
// between the two for the same text.

#include <QString>
#include <string>

namespace forms::qt {

// The UTF-16 position of a byte position of the text's UTF-8 form (a byte inside a
// character counts as that character's start).
int QtIndexOfByte(const QString& text, int byteIndex);
// The byte position in the UTF-8 form of a UTF-16 position.
int ByteIndexOfQt(const QString& text, int qtIndex);
// The caption without its "&" access-key marks ("&&" is one "&").
QString WithoutAccessKeys(const std::string& caption);

}  // namespace forms::qt
