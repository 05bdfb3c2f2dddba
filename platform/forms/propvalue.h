#pragma once
// A property value as a form resource writes it:
//   "text"            a string (\" \\ \n \t \r escapes; UTF-8 as is)
//   -12, $FF          an integer
//   alClient, True    an identifier: enum value, boolean, handler or component name
//   [a, b, "c"]       a list: a set of identifiers, or a list of strings or numbers
//   { item ... end }  a collection: items, each with its own Property = value lines

#include <cstdint>
#include <vector>

#include "rtl/system.h"

namespace forms {

struct TPropAssignment;

struct TPropValue {
    enum class Kind { String, Integer, Ident, List, Collection };
    Kind kind = Kind::Integer;
    rtl::AnsiString text;                             // String, Ident
    std::int64_t number = 0;                          // Integer
    std::vector<TPropValue> list;                     // List
    std::vector<std::vector<TPropAssignment>> items;  // Collection
    int line = 0;
};

struct TPropAssignment {
    rtl::AnsiString name;  // may be dotted: Font.Name
    TPropValue value;
    int line = 0;
};

}  // namespace forms
