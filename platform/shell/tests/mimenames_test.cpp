#include "shell/mimenames.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <QMimeDatabase>
#include <QString>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace shell {
namespace {

// The matcher must give every name exactly the types the MIME database gives it.
class MimeNameMatcherTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { matcher_ = MimeNameMatcher::ForThisSystem().release(); }
    static void TearDownTestSuite() {
        delete matcher_;
        matcher_ = nullptr;
    }

    // The database's answer: the names of the types it gives, in its order.
    static std::vector<std::string> FromDatabase(const std::string& name) {
        std::vector<std::string> names;
        const QMimeDatabase db;
        for (const QMimeType& type : db.mimeTypesForFileName(QString::fromUtf8(name)))
            names.push_back(type.name().toStdString());
        return names;
    }

    // The matcher's answer, of the types the database knows, under their own names.
    static std::vector<std::string> FromMatcher(const std::string& name) {
        std::vector<int> types;
        matcher_->Match(name, types);
        std::vector<std::string> names;
        const QMimeDatabase db;
        for (const int type : types) {
            const QString typeName =
                QString::fromStdString(matcher_->TypeNames()[static_cast<std::size_t>(type)]);
            const QMimeType known = db.mimeTypeForName(typeName);
            if (known.isValid()) names.push_back(known.name().toStdString());
        }
        return names;
    }

    static void ExpectSameAsDatabase(const std::vector<std::string>& names) {
        ASSERT_NE(matcher_, nullptr) << "this system's MIME database has no cache to read";
        for (const std::string& name : names)
            EXPECT_EQ(FromMatcher(name), FromDatabase(name)) << '"' << name << '"';
    }

    static MimeNameMatcher* matcher_;
};

MimeNameMatcher* MimeNameMatcherTest::matcher_ = nullptr;

TEST_F(MimeNameMatcherTest, GivesTheDatabasesTypesForTrickyNames) {
    ExpectSameAsDatabase(
        {// literal names, their letter case, and the one whose case counts
         "Makefile", "makefile", "MAKEFILE", "GNUmakefile", "makefile.am", "Makefile.",
         "CMakeLists.txt", "cmakelists.TXT", "core", "CORE", "Core", "core~", "SConstruct",
         "sconscript.x",
         // endings: the longest wins, letter case counts where the database says so
         "a.c", "FOO.C", "foo.c", "a.tar.gz", "A.TAR.GZ", "x.Tar.Gz", "x.gz", "notes.txt",
         "REPORT.PDF", "x.py3", "x.PY3", "x.html", "x.HTM", "x.asc", "x.t", "Y.T",
         // a name that is all ending, or one letter long
         ".c", ".tar.gz", ".t", "~", "%", "a", ".", "..", ".~", "x",
         // patterns other than an ending or a whole name, and what they lose to
         "README", "readme1", "ReadMe.md", "README.txt", "readme.c", "README~", "readme", "read",
         "x.1", "x.9", "x.0", "x.10", "x.so.1", "x.SO.1", "libz.so.1.2.3", "x.so.", "x.so.a1",
         "x.so", "x.[1", "x.anim1", "x.anim0", "x.animj", "x.ANIMJ", "x.anim", ".anim1", "123.vdr",
         "1234.vdr", "12.vdr", "abc.vdr", "001.VDR", "notes1", "notes.txt~", "a~", "x,v", "x%",
         // names beyond ASCII: letters whose small form is an ASCII letter, other digits,
         // letters that fold to two, letters outside the basic plane, bytes that are not UTF-8
         "ma\xe2\x84\xaa"
         "efile",
         "x.m\xe2\x84\xaav", "x.\xc5\xbfo.1", "x.anim\xd9\xa1", "\xd9\xa1\xd9\xa2\xd9\xa3.vdr",
         "\xd9\xa0\xd9\xa0\xd9\xa0.vdr", "x.anim\xd9\xa0", "\xc4\xb0.txt", "MAKEF\xc4\xb0LE",
         "x.T\xc4\xb0", "\xc3\x9f.TXT", "r\xc3\xa9sum\xc3\xa9.PDF",
         "\xef\xbc\xad"
         "akefile",
         "\xf0\x9f\x98\x80.txt", "x.\xf0\x9f\x98\x80",
         "a\xff"
         "b.txt",
         "\xff", "x.tx\xff", "README\xc3\xa9", "x.\xd9\xa1", "x.txt\xcc\x81",
         // blanks and marks
         " .txt", "x .txt", "x.txt ", "x..txt", "x.txt.", "-", "#x#", "x.c.bak", "x.C.BAK"});
}

// Every pattern of the database, filled in and varied in letter case and at either end.
TEST_F(MimeNameMatcherTest, GivesTheDatabasesTypesForNamesMadeFromEveryPattern) {
    const QMimeDatabase db;
    std::vector<std::string> names;
    for (const QMimeType& type : db.allMimeTypes()) {
        for (const QString& pattern : type.globPatterns()) {
            for (const char* star : {"", "x", "Ab.c1"}) {
                QString filled;
                for (qsizetype i = 0; i < pattern.size(); ++i) {
                    const QChar c = pattern[i];
                    if (c == QLatin1Char('*')) {
                        filled += QLatin1String(star);
                    } else if (c == QLatin1Char('?')) {
                        filled += QLatin1Char('q');
                    } else if (c == QLatin1Char('[') && pattern.indexOf(QLatin1Char(']'), i) > i) {
                        const qsizetype close = pattern.indexOf(QLatin1Char(']'), i);
                        const QChar first = pattern[i + 1];
                        filled += first == QLatin1Char('!') ? QLatin1Char('!') : first;
                        i = close;
                    } else {
                        filled += c;
                    }
                }
                const QString capitalized = filled.left(1).toUpper() + filled.mid(1);
                for (const QString& shown :
                     {filled, filled.toLower(), filled.toUpper(), capitalized}) {
                    const std::string bytes = shown.toStdString();
                    for (const char* before : {"", "x"})
                        for (const char* after : {"", "~", "1", ".bak"})
                            names.push_back(before + bytes + after);
                }
            }
        }
    }
    ASSERT_GT(names.size(), 1000u);
    ExpectSameAsDatabase(names);
}

TEST(MimeNameMatcherFolders, AFolderWithoutACacheGivesNoMatcher) {
    EXPECT_EQ(MimeNameMatcher::FromFolders({"/nonexistent-mime-folder"}), nullptr);
}

// A user's own types in a folder of their own come before the system's: the comparisons above
// are run again, in a process that reads both, with patterns that the system has few of (a
// wildcard whose letter case counts, weights that outrank, a literal name two types claim).
TEST(MimeNameMatcherFolders, TheUsersOwnFolderComesFirstAsTheDatabaseReadsIt) {
    if (std::getenv("KESTROW_MIME_CHILD") != nullptr) GTEST_SKIP() << "in the child already";
    if (std::system("command -v update-mime-database >/dev/null") != 0)
        GTEST_SKIP() << "update-mime-database is not installed";
    char home[] = "/tmp/kestrow-mime-XXXXXX";
    ASSERT_NE(::mkdtemp(home), nullptr);
    const std::string mime = std::string(home) + "/mime";
    std::filesystem::create_directories(mime + "/packages");
    std::ofstream(mime + "/packages/kestrow-test.xml") << R"(<?xml version="1.0"?>
<mime-info xmlns="http://www.freedesktop.org/standards/shared-mime-info">
  <mime-type type="application/x-kestrow-a">
    <comment>A</comment>
    <glob pattern="README*" weight="50"/>
    <glob pattern="*.txt" weight="60"/>
    <glob pattern="*.Q[0-9]" case-sensitive="true"/>
    <glob pattern="Notes" case-sensitive="true"/>
    <glob pattern="*.MiX" case-sensitive="true"/>
  </mime-type>
  <mime-type type="application/x-kestrow-b">
    <comment>B</comment>
    <glob pattern="*.c" weight="50"/>
    <glob pattern="x*y" weight="55"/>
    <glob pattern="??.zz"/>
    <glob pattern="[a-c]*.k[!0-9]"/>
    <glob pattern="core"/>
    <glob pattern="makefile" weight="40"/>
  </mime-type>
</mime-info>
)";
    ASSERT_EQ(std::system(("update-mime-database '" + mime + "' >/dev/null 2>&1").c_str()), 0);
    const std::string command = "KESTROW_MIME_CHILD=1 XDG_DATA_HOME='" + std::string(home) +
                                "' /proc/" + std::to_string(::getpid()) +
                                "/exe --gtest_filter='MimeNameMatcherTest.*' >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << "the matcher and the database differ";
    std::filesystem::remove_all(home);
}

}  // namespace
}  // namespace shell
