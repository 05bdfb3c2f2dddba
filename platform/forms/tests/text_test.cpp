// The codec at the toolkit boundary: every byte string crosses into the toolkit's text and comes
// back unchanged, and byte positions map to the toolkit's positions as the codec maps the text.

#include "forms/qt/text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using forms::qt::ByteIndexOfQt;
using forms::qt::FromQt;
using forms::qt::QtIndexOfByte;
using forms::qt::ToQt;

std::vector<char16_t> Units(const QString& text) {
    std::vector<char16_t> units;
    for (const QChar c : text) units.push_back(c.unicode());
    return units;
}

struct Crossing {
    const char* name;
    std::string bytes;
    std::vector<char16_t> units;
};

// The case's name, which ctest shows in place of the bytes.
void PrintTo(const Crossing& c, std::ostream* os) {
    *os << c.name;
}

class TextCrossing : public testing::TestWithParam<Crossing> {};

TEST_P(TextCrossing, DecodesAsExpectedAndComesBackAsTheSameBytes) {
    const Crossing& c = GetParam();
    const QString text = ToQt(c.bytes);
    EXPECT_EQ(Units(text), c.units);
    EXPECT_EQ(FromQt(text), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TextCrossing,
    testing::Values(
        Crossing{"Empty", "", {}}, Crossing{"Ascii", "ab", {u'a', u'b'}},
        Crossing{"Nul", std::string("a\0b", 3), {u'a', 0, u'b'}},
        Crossing{"Accent", "caf\xC3\xA9", {u'c', u'a', u'f', 0xE9}},
        Crossing{"Latin1Byte", "caf\xE9", {u'c', u'a', u'f', 0xDCE9}},
        Crossing{"LoneContinuation", "\x80x", {0xDC80, u'x'}},
        Crossing{"LineSeparator",
                 "a\xE2\x80\xA8"
                 "b",
                 {u'a', 0xDCE2, 0xDC80, 0xDCA8, u'b'}},
        Crossing{"ParagraphSeparator", "\xE2\x80\xA9", {0xDCE2, 0xDC80, 0xDCA9}},
        Crossing{"NeighbourOfTheSeparators", "\xE2\x80\xAA", {0x202A}},
        Crossing{"Overlong2", "\xC0\xAF", {0xDCC0, 0xDCAF}},
        Crossing{"Overlong3", "\xE0\x80\xAF", {0xDCE0, 0xDC80, 0xDCAF}},
        Crossing{"Overlong4", "\xF0\x80\x80\xAF", {0xDCF0, 0xDC80, 0xDC80, 0xDCAF}},
        Crossing{"EncodedSurrogate", "\xED\xA0\x80", {0xDCED, 0xDCA0, 0xDC80}},
        Crossing{"LastBeforeSurrogates", "\xED\x9F\xBF", {0xD7FF}},
        Crossing{"AboveTheLastCodePoint", "\xF4\x90\x80\x80", {0xDCF4, 0xDC90, 0xDC80, 0xDC80}},
        Crossing{"LastCodePoint", "\xF4\x8F\xBF\xBF", {0xDBFF, 0xDFFF}},
        Crossing{"Emoji", "\xF0\x9F\x98\x80", {0xD83D, 0xDE00}},
        Crossing{"EmojiThenStrayByte", "\xF0\x9F\x98\x80\xE9", {0xD83D, 0xDE00, 0xDCE9}},
        Crossing{"CutAtTheEnd", "x\xE2\x82", {u'x', 0xDCE2, 0xDC82}},
        Crossing{"CutByAnAsciiByte",
                 "\xE2\x82"
                 "A",
                 {0xDCE2, 0xDC82, u'A'}},
        Crossing{"NeverALeadByte", "\xF5\xFF\xFE", {0xDCF5, 0xDCFF, 0xDCFE}},
        Crossing{"Latin1Line",
                 "caf\xE9 \x80uro \x93q\x94\r\n",
                 {u'c', u'a', u'f', 0xDCE9, u' ', 0xDC80, u'u', u'r', u'o', u' ', 0xDC93, u'q',
                  0xDC94, u'\r', u'\n'}}));

// Texts the toolkit makes (typed, pasted) come out as UTF-8, separators included; a lone
// surrogate that stands for no byte has no bytes of its own and comes out as U+FFFD.
TEST(TextFromToolkit, GivesUtf8AndOnlyEscapesGiveStrayBytes) {
    EXPECT_EQ(FromQt(QString::fromUtf16(u"\u00e9\u2028\u2029")),
              "\xC3\xA9\xE2\x80\xA8\xE2\x80\xA9");
    EXPECT_EQ(FromQt(QString(QChar(0xD800)) + u'x'), "\xEF\xBF\xBDx");
    EXPECT_EQ(FromQt(QString(QChar(0xDC41))), "\xEF\xBF\xBD");
    EXPECT_EQ(FromQt(QString(QChar(0xDCE9))), "\xE9");
}

// Random byte strings, drawn so that valid characters, their pieces and stray bytes mix: every
// one comes back unchanged, and at every toolkit position the byte position is that of the
// bytes before it.
TEST(TextRoundTrip, RandomBytesComeBackAndPositionsAgreeWithTheCodec) {
    const std::vector<std::string> pieces = {"a",
                                             "\r\n",
                                             "\xC3\xA9",
                                             "\xE2\x82\xAC",
                                             "\xF0\x9F\x98\x80",
                                             "\xE2\x80\xA8",
                                             "\xE2\x80\xA9",
                                             "\xE2",
                                             "\x80",
                                             "\xF0\x9F",
                                             "\xED\xA0\x80",
                                             "\xC0\x80",
                                             "\xFF"};
    std::mt19937 random(20261217);
    for (int round = 0; round < 3000; ++round) {
        std::string bytes;
        const int length = static_cast<int>(random() % 24);
        for (int k = 0; k < length; ++k) {
            if (random() % 3 == 0)
                bytes += static_cast<char>(random() % 256);
            else
                bytes += pieces[random() % pieces.size()];
        }
        const QString text = ToQt(bytes);
        ASSERT_EQ(FromQt(text), bytes) << "round " << round;
        for (int i = 0; i <= text.size(); ++i) {
            if (i > 0 && i < text.size() && text.at(i).isLowSurrogate() &&
                text.at(i - 1).isHighSurrogate())
                continue;  // inside a pair
            const int byte = ByteIndexOfQt(text, i);
            ASSERT_EQ(byte, static_cast<int>(FromQt(text.left(i)).size())) << "round " << round;
            ASSERT_EQ(QtIndexOfByte(text, byte), i) << "round " << round;
        }
    }
}

TEST(TextPositions, AByteInsideACharacterCountsAsItsStart) {
    const QString text = ToQt("\xE9\xC3\xA9z");  // stray byte, two-byte character, z
    EXPECT_EQ(QtIndexOfByte(text, 1), 1);
    EXPECT_EQ(QtIndexOfByte(text, 2), 1);
    EXPECT_EQ(QtIndexOfByte(text, 3), 2);
    EXPECT_EQ(QtIndexOfByte(text, 99), 3);
    EXPECT_EQ(ByteIndexOfQt(text, 3), 4);
}

TEST(TextCaptions, AccessKeyMarksGoAndStrayBytesStay) {
    EXPECT_EQ(FromQt(forms::qt::WithoutAccessKeys("&Caf\xE9 && co")), "Caf\xE9 & co");
}

}  // namespace
