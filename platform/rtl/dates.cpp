/*
 * Converts between a packed 32-bit file date, with the date in the high 16 bits and the time in
 * the low 16, and TDateTime, which counts days since 1899-12-30 with the time as a fraction. Going
 * from host time to the packed form uses the local zone and clamps to the years the format holds.
 * Going back to TDateTime rejects impossible fields with EConvertError. FileAge maps a runtime
 * path to a host path, stats it and packs its modification time.
 */
#include "rtl/dates.h"

#include <sys/stat.h>

#include <chrono>
#include <mutex>

#include "rtl/exceptions.h"
#include "win/drives.h"

namespace rtl {

namespace {

using namespace std::chrono;

constexpr sys_days kDateTimeEpoch = sys_days{1899y / December / 30};

unsigned Bits(int packed, int shift, unsigned mask) {
    return (static_cast<unsigned>(packed) >> shift) & mask;
}

// Bits 25–31 hold year−1980 (1980–2107), 21–24 the month, 16–20 the day, 11–15 the hour, 5–10 the
// minute, and 0–4 the seconds halved. For example, 2000-01-01 00:00:00 packs to 10273 << 16 =
// 673251328. Years from 2044 on set the sign bit, and Bits undoes this by reading the value as
// unsigned.
int Pack(int year, unsigned month, unsigned day, unsigned hour, unsigned minute, unsigned second) {
    const unsigned date = (static_cast<unsigned>(year - 1980) << 9) | (month << 5) | day;
    const unsigned time = (hour << 11) | (minute << 5) | (second / 2);
    return static_cast<int>((date << 16) | time);
}

}  // namespace

TDateTime FileDateToDateTime(int fileDate) {
    const year_month_day date{year{1980 + static_cast<int>(Bits(fileDate, 25, 0x7F))},
                              month{Bits(fileDate, 21, 0x0F)}, day{Bits(fileDate, 16, 0x1F)}};
    // A month of 0, such as a zero file date, or a day past the month's end is refused here.
    if (!date.ok()) throw EConvertError(AnsiString(SDateEncodeError));
    const unsigned hour = Bits(fileDate, 11, 0x1F);
    const unsigned minute = Bits(fileDate, 5, 0x3F);
    // Seconds are stored halved, so a field of 30 or 31 gives 60 or 62 and fails the check below.
    const unsigned second = Bits(fileDate, 0, 0x1F) * 2;
    if (hour > 23 || minute > 59 || second > 59) throw EConvertError(AnsiString(STimeEncodeError));
    const auto days = (sys_days{date} - kDateTimeEpoch).count();
    // Noon adds 43200 / 86400 = 0.5 to the day count.
    return static_cast<double>(days) + (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
}

int FileDateFromUnixTime(std::time_t time) {
    // glibc's localtime_r does not look at TZ again once the zone is loaded; load it once here.
    static std::once_flag zoneLoaded;
    std::call_once(zoneLoaded, [] { tzset(); });

    std::tm local{};
    // A time that localtime_r cannot convert becomes the earliest date the format holds.
    if (localtime_r(&time, &local) == nullptr) return Pack(1980, 1, 1, 0, 0, 0);
    const int fullYear = local.tm_year + 1900;
    if (fullYear < 1980) return Pack(1980, 1, 1, 0, 0, 0);
    // 2107-12-31 23:59:58 is the last value the format holds, since seconds only go in steps of
    // two.
    if (fullYear > 2107) return Pack(2107, 12, 31, 23, 59, 58);
    return Pack(fullYear, static_cast<unsigned>(local.tm_mon + 1),
                static_cast<unsigned>(local.tm_mday), static_cast<unsigned>(local.tm_hour),
                static_cast<unsigned>(local.tm_min),
                // A leap second shows as the last even second of its minute.
                static_cast<unsigned>(local.tm_sec > 59 ? 59 : local.tm_sec));
}

int FileAge(const AnsiString& fileName) {
    const auto host = win::ToHostPath(fileName);
    struct stat st {};
    // An unmapped path, a failed stat and a folder all give -1.
    if (!host || ::stat(host->c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return -1;
    return FileDateFromUnixTime(st.st_mtime);
}

}  // namespace rtl
