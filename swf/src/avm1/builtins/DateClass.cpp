// Date: a time value in milliseconds since 1970 UTC, read and built in the
// user's local time zone (the TZ the process runs under) or in UTC.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>

#include "../Args.h"
#include "../Interpreter.h"
#include "Builtins.h"
#include "ClassBuilder.h"

#include <swf/Clock.h>

namespace swf::avm1 {
namespace {

constexpr double kMsPerDay = 86400000.0;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Times are not clipped to a range: a huge one still reads as fields. Past
// this many milliseconds the calendar arithmetic would overflow, and the
// fields read as those of an infinite time.
constexpr double kLargestCalendarTime = 1e20;
constexpr double kInt32Min = -2147483648.0;

// Days from 1 January 1970 to a date, with `m` counted from 0 and `d` from 1. Years are counted
// from March, which puts the leap day at the end of the year. The day is simply added at the end,
// so it may lie outside the month.
double daysFromCivil(double y, double m, double d) {
    // Months past December roll into the next years.
    y += std::floor(m / 12);
    // fmod keeps the sign, hence the correction: month -1 takes one year off above and becomes 11,
    // December of the year before.
    m = std::fmod(m, 12);
    if (m < 0)
        m += 12;
    // January and February belong to the March-based year that began in the previous calendar
    // year.
    auto yy = static_cast<int64_t>(y) - (m < 2 ? 1 : 0);
    // Integer division rounds toward zero, so 399 is subtracted to round negative years down: year
    // -1 falls in era -1 as year 399 of it.
    int64_t era = (yy >= 0 ? yy : yy - 399) / 400;
    int64_t yoe = yy - era * 400;
    auto mm = static_cast<int64_t>(m) + 1;
    // Days since 1 March from the month alone: March gives 0, April 31, January 306.
    int64_t doy = (153 * (mm + (mm > 2 ? -3 : 9)) + 2) / 5;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 146097 is the number of days in 400 years, and 719468 the days from 1 March of year 0 to 1
    // January 1970. For that date era is 4 and doe 135080, so 584388 + 135080 - 719468 + 1 - 1 =
    // 0.
    return static_cast<double>(era * 146097 + doe - 719468) + d - 1;
}

// A time split into calendar fields. Month counts from 0 and weekday from 0 for Sunday; day counts
// from 1.
struct Civil {
    double year, month, day, hours, minutes, seconds, ms, weekday;
};

// The reverse of daysFromCivil, with the time of day as well. It knows no time zone: callers shift
// the time first when they want local fields. The time must be finite, since the day number is
// cast to an integer.
Civil civil(double t) {
    // Rounding down keeps the time of day positive before 1970: -1 is day -1 with 86399999 ms, or
    // 23:59:59.999 on 31 December 1969.
    double days = std::floor(t / kMsPerDay);
    double msInDay = t - days * kMsPerDay;
    auto z = static_cast<int64_t>(days) + 719468;
    int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    int64_t doe = z - era * 146097;
    // Takes the leap days out before dividing by 365. The last term matters only on the final day
    // of an era: 146096 gives 145999 / 365 = 399, not 400.
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // The month counted from March, 0 to 11. The lines below turn 0 into 3 and 10 into 1, and
    // January and February move on to the next calendar year.
    int64_t mp = (5 * doy + 2) / 153;
    int64_t d = doy - (153 * mp + 2) / 5 + 1;
    int64_t m = mp < 10 ? mp + 3 : mp - 9;
    int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    // Day 0 was a Thursday, number 4. Day -5 gives -1, corrected to 6, a Saturday.
    double wd = std::fmod(days + 4, 7);
    if (wd < 0)
        wd += 7;
    return {static_cast<double>(y),
            static_cast<double>(m - 1),
            static_cast<double>(d),
            std::floor(msInDay / 3600000),
            std::floor(std::fmod(msInDay, 3600000) / 60000),
            std::floor(std::fmod(msInDay, 60000) / 1000),
            std::floor(std::fmod(msInDay, 1000)),
            wd};
}

// Fields to a time value; NaN when any field is not a finite number.
double compose(const double (&f)[7]) {
    for (double v : f)
        if (!std::isfinite(v) || std::fabs(v) > 1e9)
            return kNaN;
    return daysFromCivil(std::trunc(f[0]), std::trunc(f[1]), std::trunc(f[2])) * kMsPerDay +
           std::trunc(f[3]) * 3600000 + std::trunc(f[4]) * 60000 + std::trunc(f[5]) * 1000 + std::trunc(f[6]);
}

// The local zone's offset from UTC at a UTC time, in milliseconds east.
double localOffset(double utc) {
    // NaN and infinities must not reach the cast to time_t, which is undefined for them.
    if (!std::isfinite(utc))
        return 0;
    // Far dates take the offset of the nearest date the system knows.
    const double seconds = std::clamp(std::floor(utc / 1000), -6.7e10, 6.7e10);
    auto when = static_cast<std::time_t>(seconds);
    std::tm parts{};
    if (!localtime_r(&when, &parts))
        return 0;
    // tm_gmtoff is in seconds and includes daylight saving time when it is in force at that
    // moment.
    return static_cast<double>(parts.tm_gmtoff) * 1000;
}

// The result is meant for civil() to split into local fields; it is no longer a time value.
double toLocal(double utc) {
    return utc + localOffset(utc);
}

// The UTC time of a local time: the offset is the one in force at the
// result, found by asking twice (a local time near a change has two).
double fromLocal(double local) {
    if (!std::isfinite(local))
        return local;
    // The first offset is looked up as if the local time were UTC, and may come from the wrong
    // side of a change. In a zone going from -5 to -4 hours at 07:00 UTC, local 03:30 first gives
    // 08:30 UTC; the offset there is -4, so the result is 07:30 UTC.
    const double guess = local - localOffset(local);
    return local - localOffset(guess);
}

double timeOf(Object* self) {
    if (!self || self->kind() != ObjectKind::Date)
        return kNaN;
    if (!self->primitive.isNumber())
        return kNaN;
    return self->primitive.asNumber();
}

// Whether the fields of a time come from the calendar (not NaN, not
// infinite, not past what its arithmetic holds).
bool onCalendar(double t) {
    return std::isfinite(t) && std::fabs(t) <= kLargestCalendarTime;
}

bool isDate(Object* self) {
    return self && self->kind() == ObjectKind::Date;
}

std::string formatDate(double t) {
    if (!onCalendar(t))
        return "Invalid Date";
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const double offset = localOffset(t);
    Civil c = civil(std::floor(t + offset));
    const auto minutes = static_cast<int>(std::lround(offset / 60000));
    const int east = std::abs(minutes);
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%s %s %d %02d:%02d:%02d GMT%c%02d%02d %.0f",
                  kDays[static_cast<int>(c.weekday)], kMonths[static_cast<int>(c.month)],
                  static_cast<int>(c.day), static_cast<int>(c.hours), static_cast<int>(c.minutes),
                  static_cast<int>(c.seconds), minutes < 0 ? '-' : '+', east / 60, east % 60, c.year);
    return std::string(buffer);
}

// Up to seven fields from the arguments, two-digit years meaning 19xx.
void fieldsFrom(Interpreter& in, const std::vector<Value>& args, double (&f)[7]) {
    // Arguments past the seventh are ignored, and missing ones leave what the caller put in `f`,
    // so it must hold the defaults beforehand.
    for (size_t i = 0; i < 7 && i < args.size(); ++i)
        f[i] = in.toNumber(args[i]);
    if (f[0] >= 0 && f[0] < 100)
        f[0] += 1900;
}

Value dateCtor(Interpreter& in, Object* self, std::vector<Value>& args) {
    const bool constructing = in.takeConstructing();
    if (!constructing)
        return formatDate(std::floor(in.timeOfDay())); // Date() called is today's text
    // An object that is already something native (an array, a clip, a
    // sound...) stays what it is when a subclass's super() reaches Date.
    if (self && self->hasNativeBacking())
        return Value();
    double t = 0;
    if (args.empty()) {
        t = std::floor(in.timeOfDay());
    } else if (args.size() == 1) {
        Object* other = args[0].objectOrNull();
        t = isDate(other) ? timeOf(other) : in.toNumber(args[0]);
    } else {
        double f[7] = {0, 0, 1, 0, 0, 0, 0};
        fieldsFrom(in, args, f);
        t = fromLocal(compose(f));
    }
    Object* d = self ? self : in.make(ObjectKind::Date, in.realm().dateProto);
    d->setKind(ObjectKind::Date);
    d->primitive = t;
    return d;
}

Value dateUtc(Interpreter& in, Object*, std::vector<Value>& args) {
    if (args.size() < 2)
        return Value();
    double f[7] = {0, 0, 1, 0, 0, 0, 0};
    fieldsFrom(in, args, f);
    // The fields are already UTC, so they are not passed through fromLocal as in the constructor.
    // The result is a number and not a Date.
    return compose(f);
}

// The order is fixed by two arrays: the first seven index the fields that compose takes, and all
// nine index `values` in field().
enum Field { Year, Month, Day, Hours, Minutes, Seconds, Ms, Weekday, ShortYear };

// The getters answer nothing for an object that is not a date.
Value field(Object* self, Field f, bool utc) {
    if (!isDate(self))
        return Value();
    const double t = timeOf(self);
    if (std::isnan(t))
        return t;
    if (!onCalendar(t)) {
        // The player splits an infinite time through 32-bit integers: each
        // field is the lowest one, moved into its range from below.
        const double values[] = {kInt32Min + 1970, 0,
                                 kInt32Min + 1,    kInt32Min + 24,
                                 kInt32Min + 60,   kInt32Min + 60,
                                 kInt32Min + 1000, kInt32Min + 7,
                                 kInt32Min + 70};
        return values[f];
    }
    const Civil c = civil(std::floor(utc ? t : toLocal(t)));
    const double values[] = {c.year,    c.month, c.day,     c.hours,      c.minutes,
                             c.seconds, c.ms,    c.weekday, c.year - 1900};
    return values[f];
}

#define REELDECK_DATE_GETTER(F, UTC)                                                                         \
    [](Interpreter&, Object* self, std::vector<Value>&) -> Value { return field(self, F, UTC); }

Value getTime(Interpreter&, Object* self, std::vector<Value>&) {
    return isDate(self) ? self->primitive : Value();
}

Value dateToString(Interpreter&, Object* self, std::vector<Value>&) {
    return formatDate(timeOf(self));
}

Value setTime(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (!isDate(self))
        return Value();
    // Stored as given, without rounding or a range check; timeOf reads a time out of range as NaN.
    self->primitive = in.toNumber(arg(args, 0));
    return self->primitive;
}

Value timezoneOffset(Interpreter&, Object* self, std::vector<Value>&) {
    if (!isDate(self))
        return Value();
    const double t = timeOf(self);
    return onCalendar(t) ? -localOffset(t) / 60000 : kNaN;
}

// A setter replaces fields from `first` on with its arguments (as many as
// it takes and was given) and keeps the others.
Value setFields(Interpreter& in, Object* self, std::vector<Value>& args, Field first, int most, bool utc,
                bool shortYear = false) {
    if (!isDate(self))
        return Value();
    const double t = timeOf(self);
    if (!onCalendar(t))
        return t; // no date stays no date, whatever is set
    const Civil c = civil(std::floor(utc ? t : toLocal(t)));
    double f[7] = {c.year, c.month, c.day, c.hours, c.minutes, c.seconds, c.ms};
    if (args.empty()) {
        self->primitive = kNaN;
        return kNaN;
    }
    for (int i = 0; i < most && static_cast<size_t>(i) < args.size(); ++i)
        f[first + i] = in.toNumber(args[static_cast<size_t>(i)]);
    if (shortYear && f[0] >= 0 && f[0] < 100)
        f[0] += 1900;
    double out = compose(f);
    if (!utc)
        out = fromLocal(out);
    self->primitive = out;
    return out;
}

#define REELDECK_DATE_SETTER(F, MOST, UTC)                                                                   \
    [](Interpreter& in, Object* self, std::vector<Value>& args) -> Value {                                   \
        return setFields(in, self, args, F, MOST, UTC);                                                      \
    }

Value setYear(Interpreter& in, Object* self, std::vector<Value>& args) {
    // Only setYear reads 0 to 99 as 19xx; setFullYear(99) means the year 99.
    return setFields(in, self, args, Year, 1, false, true);
}

// The number in each setter row is how many fields it accepts, counting from its own: setMonth
// takes month and day, setHours everything down to milliseconds.
constexpr NativeMethod kMethods[] = {{"getFullYear", REELDECK_DATE_GETTER(Year, false)},
                                     {"getYear", REELDECK_DATE_GETTER(ShortYear, false)},
                                     {"getMonth", REELDECK_DATE_GETTER(Month, false)},
                                     {"getDate", REELDECK_DATE_GETTER(Day, false)},
                                     {"getDay", REELDECK_DATE_GETTER(Weekday, false)},
                                     {"getHours", REELDECK_DATE_GETTER(Hours, false)},
                                     {"getMinutes", REELDECK_DATE_GETTER(Minutes, false)},
                                     {"getSeconds", REELDECK_DATE_GETTER(Seconds, false)},
                                     {"getMilliseconds", REELDECK_DATE_GETTER(Ms, false)},
                                     {"getUTCFullYear", REELDECK_DATE_GETTER(Year, true)},
                                     {"getUTCYear", REELDECK_DATE_GETTER(ShortYear, true)},
                                     {"getUTCMonth", REELDECK_DATE_GETTER(Month, true)},
                                     {"getUTCDate", REELDECK_DATE_GETTER(Day, true)},
                                     {"getUTCDay", REELDECK_DATE_GETTER(Weekday, true)},
                                     {"getUTCHours", REELDECK_DATE_GETTER(Hours, true)},
                                     {"getUTCMinutes", REELDECK_DATE_GETTER(Minutes, true)},
                                     {"getUTCSeconds", REELDECK_DATE_GETTER(Seconds, true)},
                                     {"getUTCMilliseconds", REELDECK_DATE_GETTER(Ms, true)},
                                     {"getTime", getTime},
                                     {"valueOf", getTime},
                                     {"getTimezoneOffset", timezoneOffset},
                                     {"setTime", setTime},
                                     {"setYear", setYear},
                                     {"setFullYear", REELDECK_DATE_SETTER(Year, 3, false)},
                                     {"setMonth", REELDECK_DATE_SETTER(Month, 2, false)},
                                     {"setDate", REELDECK_DATE_SETTER(Day, 1, false)},
                                     {"setHours", REELDECK_DATE_SETTER(Hours, 4, false)},
                                     {"setMinutes", REELDECK_DATE_SETTER(Minutes, 3, false)},
                                     {"setSeconds", REELDECK_DATE_SETTER(Seconds, 2, false)},
                                     {"setMilliseconds", REELDECK_DATE_SETTER(Ms, 1, false)},
                                     {"setUTCFullYear", REELDECK_DATE_SETTER(Year, 3, true)},
                                     {"setUTCMonth", REELDECK_DATE_SETTER(Month, 2, true)},
                                     {"setUTCDate", REELDECK_DATE_SETTER(Day, 1, true)},
                                     {"setUTCHours", REELDECK_DATE_SETTER(Hours, 4, true)},
                                     {"setUTCMinutes", REELDECK_DATE_SETTER(Minutes, 3, true)},
                                     {"setUTCSeconds", REELDECK_DATE_SETTER(Seconds, 2, true)},
                                     {"setUTCMilliseconds", REELDECK_DATE_SETTER(Ms, 1, true)},
                                     {"toString", dateToString}};

constexpr NativeMethod kStatics[] = {{"UTC", dateUtc}};

#undef REELDECK_DATE_GETTER
#undef REELDECK_DATE_SETTER

} // namespace

void installDateClass(Interpreter& in) {
    // The realm keeps the prototype because dateCtor uses it for a Date made without an instance
    // at hand.
    in.realm().dateProto =
        defineClass(in, {.name = "Date", .constructor = dateCtor, .methods = kMethods, .statics = kStatics})
            .prototype;
}

// A date source, when set, replaces the system clock for both Date() and new Date(). Either one
// gives milliseconds.
double Interpreter::timeOfDay() const {
    return m_dateSource ? m_dateSource() : systemTimeMs();
}

} // namespace swf::avm1
