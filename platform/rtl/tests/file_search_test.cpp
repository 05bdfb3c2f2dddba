/*
 * Tests FindFirst, FindNext and FindClose on a prepared folder. It checks which entries an
 * attribute filter and a wildcard let through, the names and attributes reported, the result
 * codes, and how a record owns its search and the entry it last read.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <map>
#include <set>
#include <type_traits>
#include <utility>

#include "rtl/dates.h"
#include "rtl/files.h"
#include "temp_drive.h"
#include "win/drives.h"

namespace rtl {
namespace {

class FileSearch : public tests::TempDriveTest {
  protected:
    // Work holds a folder, a hidden folder, a file with an extension and one without, a hidden
    // file and a FIFO, so each attribute rule has an entry to test.
    void SetUp() override {
        TempDriveTest::SetUp();
        MakeFolder("Work/Sub");
        MakeFolder("Work/.cache");
        WriteText("Work/Readme.TXT", "hello");
        WriteText("Work/notes", "");
        WriteText("Work/.profile", "p");
        ASSERT_EQ(mkfifo(Host("Work/pipe").c_str(), 0644), 0);
    }

    // Every entry of a search, name to attributes; the result code of FindFirst as well.
    std::map<std::string, int> Search(const std::string& path, int attr,
                                      int* firstResult = nullptr) {
        // Collects each entry from FindFirst and then from FindNext until a call returns nonzero.
        std::map<std::string, int> found;
        TSearchRec rec;
        int result = FindFirst(path, attr, rec);
        if (firstResult != nullptr) *firstResult = result;
        while (result == 0) {
            found[rec.Name] = rec.Attr;
            result = FindNext(rec);
        }
        // A search that found something must end with ERROR_NO_MORE_FILES; one that found nothing
        // may stop with any code, which firstResult exposes.
        EXPECT_TRUE(result == static_cast<int>(win::ERROR_NO_MORE_FILES) || found.empty())
            << result;
        // FindClose runs even after a failed FindFirst.
        FindClose(rec);
        return found;
    }

    static std::set<std::string> Names(const std::map<std::string, int>& found) {
        std::set<std::string> names;
        for (const auto& [name, attr] : found) names.insert(name);
        return names;
    }
};

TEST_F(FileSearch, DirectoryAttributeGivesFoldersAndOrdinaryFilesOnly) {
    const auto found = Search("C:\\Work\\*.*", faDirectory);
    // Dot names are hidden and the FIFO is a system entry, so a filter of faDirectory alone lists
    // only folders and ordinary files.
    EXPECT_EQ(Names(found), (std::set<std::string>{".", "..", "Readme.TXT", "Sub", "notes"}));
    EXPECT_EQ(found.at("."), faDirectory);
    EXPECT_EQ(found.at(".."), faDirectory);
    EXPECT_EQ(found.at("Sub"), faDirectory);
    EXPECT_EQ(found.at("Readme.TXT"), faArchive);
}

TEST_F(FileSearch, AnyFileGivesHiddenAndSystemEntriesToo) {
    const auto found = Search("C:\\Work\\*.*", faAnyFile);
    EXPECT_EQ(Names(found), (std::set<std::string>{".", "..", ".cache", ".profile", "Readme.TXT",
                                                   "Sub", "notes", "pipe"}));
    EXPECT_EQ(found.at(".cache"), faDirectory | faHidden);
    EXPECT_EQ(found.at(".profile"), faHidden | faArchive);
    // Only these three bits are checked, leaving any other bits the FIFO carries free.
    EXPECT_EQ(found.at("pipe") & (faSysFile | faDirectory | faHidden), faSysFile);
}

TEST_F(FileSearch, AttributeFilterNeedsEverySpecialBitOfTheEntry) {
    // An entry is listed only when its hidden, system and directory bits are all in the filter;
    // faArchive never needs to be asked for.
    EXPECT_EQ(Names(Search("C:\\Work\\*.*", 0)), (std::set<std::string>{"Readme.TXT", "notes"}));
    EXPECT_EQ(Names(Search("C:\\Work\\*.*", faHidden)),
              (std::set<std::string>{".profile", "Readme.TXT", "notes"}));
    // A hidden folder needs both bits.
    EXPECT_EQ(Names(Search("C:\\Work\\.c*", faDirectory)), std::set<std::string>{});
    EXPECT_EQ(Names(Search("C:\\Work\\.c*", faDirectory | faHidden)),
              std::set<std::string>{".cache"});
    EXPECT_EQ(Names(Search("C:\\Work\\*", faSysFile)),
              (std::set<std::string>{"Readme.TXT", "notes", "pipe"}));
}

TEST_F(FileSearch, WildcardsMatchTheNamePartRegardlessOfCase) {
    const struct {
        const char* mask;
        std::set<std::string> names;
    } table[] = {
        {"*", {"Readme.TXT", "notes"}}, {"*.txt", {"Readme.TXT"}},
        {"READ??.t*", {"Readme.TXT"}},  {"Readme?.TXT", {}},
        {"notes.*", {"notes"}},         {"*e*", {"Readme.TXT", "notes"}},
        {"NOTES", {"notes"}},           {"*.md", {}},
    };
    // The mask matches the name part without regard to case; "notes.*" matches a name with no dot,
    // and ? needs a character in its place.
    for (const auto& row : table)
        EXPECT_EQ(Names(Search("C:\\Work\\" + std::string(row.mask), 0)), row.names) << row.mask;
}

TEST_F(FileSearch, NamesAsStoredAndSizeAndTimeOfTheEntry) {
    TSearchRec rec;
    // Looked up by a name in another case, the entry reports its name as stored, its byte size and
    // the packed date FileAge gives; FindNext past the end keeps returning the same code.
    ASSERT_EQ(FindFirst("c:\\WORK\\readme.txt", faAnyFile, rec), 0);
    EXPECT_EQ(rec.Name, "Readme.TXT");
    EXPECT_EQ(rec.Size, 5);
    EXPECT_EQ(rec.Time, FileAge("C:\\Work\\Readme.TXT"));
    EXPECT_EQ(FindNext(rec), static_cast<int>(win::ERROR_NO_MORE_FILES));
    EXPECT_EQ(FindNext(rec), static_cast<int>(win::ERROR_NO_MORE_FILES));
    FindClose(rec);
}

TEST_F(FileSearch, ResultCodesForNoMatchAndMissingFolder) {
    TSearchRec rec;
    // The result is 2 when no entry matches, and 3 when the folder is absent, is a file or lies on
    // an unknown drive; the failed record keeps no handle.
    EXPECT_EQ(FindFirst("C:\\Work\\*.md", faAnyFile, rec), 2);
    EXPECT_EQ(FindFirst("C:\\Missing\\*.*", faAnyFile, rec), 3);
    EXPECT_EQ(FindFirst("C:\\Work\\notes\\*.*", faAnyFile, rec), 3);
    EXPECT_EQ(FindFirst("Q:\\*.*", faAnyFile, rec), 3);
    EXPECT_EQ(rec.FindHandle, nullptr);
    FindClose(rec);
}

TEST_F(FileSearch, NamesWithCharactersWindowsRefusesAreListedWithTheirStandIns) {
    WriteText("Work/a\\b.txt", "x");
    WriteText("Work/c:passwd", "x");
    WriteText("Work/what?.txt", "x");
    WriteText("Work/x\uF03Fy", "x");  // would come back as "x?y": no Windows name
    WriteText("Work/two\nlines.txt", "x");
    WriteText("Work/caf\xE9.txt", "x");
    WriteText("Work/x\uF0E9y", "x");  // would come back as "x", byte E9, "y"
    // Names that a Windows name cannot hold are listed with substituted characters, and the two
    // whose text would read back as another name are left out.
    EXPECT_EQ(Names(Search("C:\\Work\\*.*", 0)),
              (std::set<std::string>{"Readme.TXT", "notes", "a\uF05Cb.txt", "c\uF03Apasswd",
                                     "what\uF03F.txt", "two\uF00Alines.txt", "caf\uF0E9.txt"}));
    // The wildcards match the stand-ins as single characters.
    EXPECT_EQ(Names(Search("C:\\Work\\what?.txt", faAnyFile)),
              std::set<std::string>{"what\uF03F.txt"});
    EXPECT_EQ(Names(Search("C:\\Work\\c?passwd", faAnyFile)),
              std::set<std::string>{"c\uF03Apasswd"});
}

TEST_F(FileSearch, DriveRootHasNoDotEntries) {
    const auto names = Names(Search("C:\\*.*", faAnyFile));
    EXPECT_EQ(names, std::set<std::string>{"Work"});
    // The current directory is the drive's root.
    EXPECT_EQ(Names(Search("*.*", faAnyFile)), std::set<std::string>{"Work"});
}

// The search lends what it read of an entry to the lookup that follows at once; any lookup after
// that looks at the disk again, so an entry deleted meanwhile is gone.
TEST_F(FileSearch, AnEntryFoundIsLookedAtAfreshOnceAnotherLookupCame) {
    TSearchRec rec;
    ASSERT_EQ(FindFirst("C:\\Work\\Readme.TXT", faAnyFile, rec), 0);
    ASSERT_EQ(std::remove(Host("Work/Readme.TXT").c_str()), 0);
    // The lookup of notes uses up the lent entry, so the next lookup of Readme.TXT goes to the
    // disk and finds it gone.
    EXPECT_TRUE(win::FindHostEntry("C:\\Work\\notes"));
    EXPECT_FALSE(win::FindHostEntry("C:\\Work\\Readme.TXT"));
    FindClose(rec);
}

TEST_F(FileSearch, AnEntryFoundIsLookedAtAfreshOnceItsSearchIsClosed) {
    TSearchRec rec;
    ASSERT_EQ(FindFirst("C:\\Work\\Readme.TXT", faAnyFile, rec), 0);
    FindClose(rec);
    ASSERT_EQ(std::remove(Host("Work/Readme.TXT").c_str()), 0);
    EXPECT_FALSE(win::FindHostEntry("C:\\Work\\Readme.TXT"));
}

TEST_F(FileSearch, AnEntryFoundIsLookedAtAfreshOnceItsRecordIsGoneUnclosed) {
    {
        TSearchRec rec;
        ASSERT_EQ(FindFirst("C:\\Work\\Readme.TXT", faAnyFile, rec), 0);
    }
    ASSERT_EQ(std::remove(Host("Work/Readme.TXT").c_str()), 0);
    // The record's destructor releases the lent entry as FindClose would.
    EXPECT_FALSE(win::FindHostEntry("C:\\Work\\Readme.TXT"));
}

// A record owns its open search: it cannot be copied (a copy closed would end the search under
// the other), and a move hands the search on.
TEST_F(FileSearch, ARecordOwnsItsSearchAndAMoveHandsItOn) {
    static_assert(!std::is_copy_constructible_v<TSearchRec>);
    static_assert(!std::is_copy_assignable_v<TSearchRec>);
    TSearchRec first;
    ASSERT_EQ(FindFirst("C:\\Work\\*.*", faDirectory, first), 0);
    std::set<std::string> names{first.Name};
    TSearchRec second = std::move(first);
    // The moved-from record holds no search: FindNext on it fails with ERROR_INVALID_HANDLE, and
    // FindClose on it does not end the moved search.
    EXPECT_EQ(FindNext(first), static_cast<int>(win::ERROR_INVALID_HANDLE));
    FindClose(first);
    while (FindNext(second) == 0) names.insert(second.Name);
    FindClose(second);
    // The names from both records together make up the whole search, so the move lost no entry.
    EXPECT_EQ(names, (std::set<std::string>{".", "..", "Readme.TXT", "Sub", "notes"}));
}

}  // namespace
}  // namespace rtl
