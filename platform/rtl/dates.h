#pragma once
// Dates and times of the runtime.

#include <ctime>

#include "rtl/system.h"

namespace rtl {

// Days since 1899-12-30, the time of day as the fraction.
using TDateTime = double;

// A packed date-time (FAT form: date in the high word, time in the low word, seconds / 2).
// Raises EConvertError for a packed value that names no valid date and time.
TDateTime FileDateToDateTime(int fileDate);
// The last-write time of a file, local time, packed; -1 when there is no such file.
int FileAge(const AnsiString& fileName);
// The locale's short date, one blank, the locale's long time; the date alone at 00:00:00.
AnsiString DateTimeToStr(TDateTime dateTime);

// A moment of the host clock as local time, packed as above. The time zone is read once per
// process; moments before 1980 or after 2107 (the packed form's range) are clamped to its ends.
int FileDateFromUnixTime(std::time_t time);

}  // namespace rtl
