/*
 * Implements the list operations shared by every TStrings on top of its virtual Count, Get,
 * Insert, GetObject and PutObject, and TStringList's storage as a vector of text/object items.
 * Appending goes Add → DoAdd → Insert(Count()), so a subclass that only overrides Insert still
 * appends correctly. Every TStringList access goes through At, so a bad index raises
 * EInvalidOperation through ListIndexError rather than touching memory out of range.
 */
#include "rtl/classes.h"

#include <algorithm>

#include "rtl/exceptions.h"
#include "rtl/strutils.h"

namespace rtl {

// The index is shown as given; for example, index 7 gives "List index out of bounds (7)".
void ListIndexError(int index) {
    throw EInvalidOperation(Format("List index out of bounds (%s)", {IntToStr(index)}));
}

// The new item's index is Count() before the insert: a list of 3 items appends at index 3 and
// returns 3.
int TStrings::DoAdd(const AnsiString& s) {
    const int index = Count();
    Insert(index, s);
    return index;
}

int TStrings::Add(const AnsiString& s) {
    return DoAdd(s);
}

// The object is put at the index Add returns, so it lands on the new string wherever a subclass's
// DoAdd placed it.
int TStrings::AddObject(const AnsiString& s, TObject* object) {
    const int index = Add(s);
    PutObject(index, object);
    return index;
}

void TStrings::InsertObject(int index, const AnsiString& s, TObject* object) {
    Insert(index, s);
    PutObject(index, object);
}

// This is a linear scan with exact ==, so with duplicates the lowest index wins.
int TStrings::IndexOf(const AnsiString& s) const {
    for (int i = 0, n = Count(); i < n; ++i)
        if (Get(i) == s) return i;
    return -1;
}

int TStrings::IndexOfObject(const TObject* object) const {
    for (int i = 0, n = Count(); i < n; ++i)
        if (GetObject(i) == object) return i;
    return -1;
}

// The last line also gets CR LF, so {"a","b"} gives "a\r\nb\r\n", and an empty list gives an empty
// string.
AnsiString TStrings::Text() const {
    AnsiString out;
    for (int i = 0, n = Count(); i < n; ++i) {
        out += Get(i);
        out += "\r\n";
    }
    return out;
}

void TStrings::SetText(const AnsiString& text) {
    BeginUpdate();
    Clear();
    for (const AnsiString& line : SplitLines(text)) Add(line);
    EndUpdate();
}

// "a\r\nb\n\nc" splits into "a", "b", "" and "c". A final line end adds no empty line, because
// start then equals the size. An empty text gives no lines.
std::vector<AnsiString> SplitLines(std::string_view text) {
    std::vector<AnsiString> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.emplace_back(text.substr(start, i - start));
        // CR LF counts as one line end; a lone CR or LF counts as one each, so "\r\r" gives two
        // empty lines.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}

const TStringList::Item& TStringList::At(int index) const {
    if (index < 0 || index >= Count()) ListIndexError(index);
    return items_[static_cast<std::size_t>(index)];
}

TStringList::Item& TStringList::At(int index) {
    if (index < 0 || index >= Count()) ListIndexError(index);
    return items_[static_cast<std::size_t>(index)];
}

AnsiString TStringList::Get(int index) const {
    return At(index).text;
}
void TStringList::Put(int index, const AnsiString& s) {
    At(index).text = s;
}
TObject* TStringList::GetObject(int index) const {
    return At(index).object;
}
void TStringList::PutObject(int index, TObject* object) {
    At(index).object = object;
}

void TStringList::Insert(int index, const AnsiString& s) {
    if (index < 0 || index > Count()) ListIndexError(index);
    // Short lists are the common ones (a row's sub-items): room for four from the start.
    if (items_.size() == items_.capacity())
        items_.reserve(std::max<std::size_t>(4, 2 * items_.size()));
    items_.insert(items_.begin() + index, Item{s, nullptr});
}

void TStringList::Delete(int index) {
    // At is called only for its bounds check, so a bad index raises before erase.
    At(index);
    items_.erase(items_.begin() + index);
}

}  // namespace rtl
