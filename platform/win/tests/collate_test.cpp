#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "win/collate.h"

namespace win {
namespace {

// Names in the order the word sort gives them, each strictly before the next.
const std::vector<std::string> kOrdered = {
    "",       " space",
    "_x",  // punctuation before digits,
    "~tilde",
    "10",  // digits before letters, compared as text
    "1file",  "2",      "a",
    "abc",  // lower case first when only case differs
    "Abc",    "ABC",
    "Apps",  // letters before case
    "beta",
    "coop",   // hyphen and apostrophe count only after letters, accents and case,
    "co'op",  // and then the fewer the earlier
    "co-op",  "co--op", "Co-op", "cop", "file.txt", "file1.txt", "resume", "Resume",
    "résumé",  // accents before case
    "Zip",    "zz",
};

TEST(CollateTest, NamesCompareInWordSortOrder) {
    for (std::size_t i = 0; i < kOrdered.size(); ++i) {
        for (std::size_t j = 0; j < kOrdered.size(); ++j) {
            const int expected = i < j ? -1 : i > j ? 1 : 0;
            const int got = CompareNames(kOrdered[i], kOrdered[j]);
            EXPECT_EQ((got > 0) - (got < 0), expected)
                << '"' << kOrdered[i] << "\" vs \"" << kOrdered[j] << '"';
        }
    }
}

TEST(CollateTest, LstrcmpAAgreesAndTakesNullForEmpty) {
    EXPECT_LT(lstrcmpA("Apps", "beta"), 0);
    EXPECT_LT(lstrcmpA("beta", "Zip"), 0);
    EXPECT_GT(lstrcmpA("Abc", "abc"), 0);
    EXPECT_EQ(lstrcmpA("same", "same"), 0);
    EXPECT_EQ(lstrcmpA(nullptr, ""), 0);
    EXPECT_LT(lstrcmpA(nullptr, "a"), 0);
}

// Sorting by key must give exactly the order of CompareNames, on names of every kind,
// ill-formed UTF-8 included.
TEST(CollateTest, SortKeysOrderAsCompareNamesDoes) {
    std::vector<std::string> names = kOrdered;
    names.insert(names.end(),
                 {"\xff\xfe", "a\xc3", "A\x80z", "e\xcc\x81", "\xc3\xa9", "x-", "-x", "x'", "'x"});
    std::mt19937 random(7);
    const std::string alphabet = "aAbB-'_.1 \xc3\xa9";
    for (int i = 0; i < 300; ++i) {
        std::string name;
        const int length = static_cast<int>(random() % 6);
        for (int k = 0; k < length; ++k) name += alphabet[random() % alphabet.size()];
        names.push_back(name);
    }
    for (const std::string& a : names) {
        for (const std::string& b : names) {
            const int byCompare = CompareNames(a, b);
            const int byKey = NameSortKey(a).compare(NameSortKey(b));
            ASSERT_EQ((byCompare > 0) - (byCompare < 0), (byKey > 0) - (byKey < 0))
                << '"' << a << "\" vs \"" << b << '"';
            ASSERT_EQ(byCompare == 0, a == b) << '"' << a << "\" vs \"" << b << '"';
        }
    }
}

TEST(CollateTest, SortingIsDeterministicWhateverTheStartingOrder) {
    std::vector<std::string> names = kOrdered;
    std::mt19937 random(11);
    std::shuffle(names.begin(), names.end(), random);
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return CompareNames(a, b) < 0; });
    EXPECT_EQ(names, kOrdered);
}

}  // namespace
}  // namespace win
