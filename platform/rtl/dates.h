#pragma once
// Dates and times of the runtime.

#include "rtl/system.h"

namespace rtl {

// Days since 1899-12-30, the time of day as the fraction.
using TDateTime = double;

// A packed date-time (FAT form: date in the high word, time in the low word, seconds / 2).
TDateTime FileDateToDateTime(int fileDate);
// The last-write time of a file, local time, packed; -1 when there is no such file.
int FileAge(const AnsiString& fileName);
// The locale's short date, one blank, the locale's long time; the date alone at 00:00:00.
AnsiString DateTimeToStr(TDateTime dateTime);

}  // namespace rtl
