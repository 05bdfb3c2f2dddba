// The date text, from the user's locale as Qt Core reads it (LC_ALL, LC_TIME, LANG) with its own
// locale data, so that it does not depend on which C locales the host happens to have installed.

#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>

#include <chrono>
#include <cmath>

#include "rtl/dates.h"

namespace rtl {

namespace {

using namespace std::chrono;

// The locale's long time form names a time zone ("t"); a file time is plain local time, so the
// field goes, with the blank that separated it.
QString WithoutTimeZone(const QString& format) {
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == u'\'') quoted = !quoted;
        if (!quoted && c == u't') {
            while (!out.isEmpty() && out.back().isSpace()) out.chop(1);
            while (i + 1 < format.size() && format[i + 1] == u't') ++i;
            continue;
        }
        out += c;
    }
    return out.trimmed();
}

struct DateTextFormats {
    QLocale locale = QLocale::system();
    QString date = locale.dateFormat(QLocale::ShortFormat);
    QString time = WithoutTimeZone(locale.timeFormat(QLocale::LongFormat));
};

const DateTextFormats& Formats() {
    static const DateTextFormats formats;
    return formats;
}

}  // namespace

AnsiString DateTimeToStr(TDateTime dateTime) {
    constexpr long long msPerDay = 86'400'000;
    long long days = static_cast<long long>(std::trunc(dateTime));
    // Before the epoch the fraction still counts forward from midnight.
    long long ms = std::llround(std::fabs(dateTime - static_cast<double>(days)) * msPerDay);
    if (ms >= msPerDay) {
        ms -= msPerDay;
        days += dateTime < 0 ? -1 : 1;
    }
    const year_month_day ymd{sys_days{1899y / December / 30} + std::chrono::days{days}};
    const QDate date(static_cast<int>(ymd.year()), static_cast<int>(unsigned(ymd.month())),
                     static_cast<int>(unsigned(ymd.day())));
    const int seconds = static_cast<int>(ms / 1000);

    const DateTextFormats& f = Formats();
    QString text = f.locale.toString(date, f.date);
    if (seconds != 0) {
        text += u' ';
        text += f.locale.toString(QTime(seconds / 3600, seconds / 60 % 60, seconds % 60), f.time);
    }
    return text.toStdString();
}

}  // namespace rtl
