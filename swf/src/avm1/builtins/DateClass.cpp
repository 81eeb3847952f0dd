// Date basics: a time value in milliseconds, read and built in UTC.
// FIXME: local time is taken to be UTC, and dates print in one fixed form.
#include <cmath>
#include <limits>

#include "../Args.h"
#include "../Interpreter.h"
#include "Builtins.h"
#include "ClassBuilder.h"

#include <swf/Clock.h>

namespace swf::avm1 {
namespace {

constexpr double kMsPerDay = 86400000.0;

double daysFromCivil(double y, double m, double d) {
    // Months past December roll into the next years.
    y += std::floor(m / 12);
    m = std::fmod(m, 12);
    if (m < 0)
        m += 12;
    auto yy = static_cast<int64_t>(y) - (m < 2 ? 1 : 0);
    int64_t era = (yy >= 0 ? yy : yy - 399) / 400;
    int64_t yoe = yy - era * 400;
    auto mm = static_cast<int64_t>(m) + 1;
    int64_t doy = (153 * (mm + (mm > 2 ? -3 : 9)) + 2) / 5;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return static_cast<double>(era * 146097 + doe - 719468) + d - 1;
}

struct Civil {
    double year, month, day, hours, minutes, seconds, ms, weekday;
};

Civil civil(double t) {
    double days = std::floor(t / kMsPerDay);
    double msInDay = t - days * kMsPerDay;
    auto z = static_cast<int64_t>(days) + 719468;
    int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    int64_t doe = z - era * 146097;
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    int64_t mp = (5 * doy + 2) / 153;
    int64_t d = doy - (153 * mp + 2) / 5 + 1;
    int64_t m = mp < 10 ? mp + 3 : mp - 9;
    int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    double wd = std::fmod(days + 4, 7);
    if (wd < 0)
        wd += 7;
    return {static_cast<double>(y),
            static_cast<double>(m - 1),
            static_cast<double>(d),
            std::floor(msInDay / 3600000),
            std::floor(std::fmod(msInDay, 3600000) / 60000),
            std::floor(std::fmod(msInDay, 60000) / 1000),
            std::fmod(msInDay, 1000),
            wd};
}

// Times beyond this many milliseconds from 1970 are no dates.
constexpr double kMaxTime = 8.64e15;

double timeOf(Interpreter& in, Object* self) {
    if (!self || self->kind() != ObjectKind::Date)
        return std::numeric_limits<double>::quiet_NaN();
    double t = in.toNumber(self->primitive);
    return std::fabs(t) <= kMaxTime ? std::trunc(t) : std::numeric_limits<double>::quiet_NaN();
}

Value dateCtor(Interpreter& in, Object* self, std::vector<Value>& args) {
    bool constructing = in.takeConstructing();
    double t = 0;
    if (args.empty()) {
        t = std::floor(in.timeOfDay());
    } else if (args.size() == 1) {
        t = in.toNumber(args[0]);
    } else {
        double f[7] = {0, 0, 1, 0, 0, 0, 0};
        for (size_t i = 0; i < 7 && i < args.size(); ++i)
            f[i] = in.toNumber(args[i]);
        if (f[0] >= 0 && f[0] < 100)
            f[0] += 1900;
        bool finite = true;
        for (double v : f)
            finite = finite && std::isfinite(v) && std::fabs(v) < 1e8;
        t = finite ? daysFromCivil(f[0], f[1], f[2]) * kMsPerDay + f[3] * 3600000 + f[4] * 60000 +
                         f[5] * 1000 + f[6]
                   : std::numeric_limits<double>::quiet_NaN();
    }
    Object* d = constructing && self ? self : in.make(ObjectKind::Date, in.realm().dateProto);
    d->setKind(ObjectKind::Date);
    d->primitive = t;
    return d;
}

enum Field { Year, Month, Day, Hours, Minutes, Seconds, Ms, Weekday, Time };

Value field(Interpreter& in, Object* self, Field f) {
    double t = timeOf(in, self);
    if (std::isnan(t))
        return t;
    if (f == Time)
        return t;
    Civil c = civil(t);
    double values[] = {c.year, c.month, c.day, c.hours, c.minutes, c.seconds, c.ms, c.weekday};
    return values[f];
}

#define REELDECK_DATE_GETTER(F)                                                                              \
    [](Interpreter& in, Object* self, std::vector<Value>&) -> Value { return field(in, self, F); }

Value dateToString(Interpreter& in, Object* self, std::vector<Value>&) {
    double t = timeOf(in, self);
    if (std::isnan(t))
        return "Invalid Date";
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    Civil c = civil(t);
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%s %s %d %02d:%02d:%02d GMT+0000 %d",
                  kDays[static_cast<int>(c.weekday)], kMonths[static_cast<int>(c.month)],
                  static_cast<int>(c.day), static_cast<int>(c.hours), static_cast<int>(c.minutes),
                  static_cast<int>(c.seconds), static_cast<int>(c.year));
    return std::string(buffer);
}

Value setTime(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (!self || self->kind() != ObjectKind::Date)
        return Value();
    self->primitive = in.toNumber(arg(args, 0));
    return self->primitive;
}

Value timezoneOffset(Interpreter&, Object*, std::vector<Value>&) {
    return 0.0;
}

constexpr NativeMethod kMethods[] = {{"getFullYear", REELDECK_DATE_GETTER(Year)},
                                     {"getMonth", REELDECK_DATE_GETTER(Month)},
                                     {"getDate", REELDECK_DATE_GETTER(Day)},
                                     {"getDay", REELDECK_DATE_GETTER(Weekday)},
                                     {"getHours", REELDECK_DATE_GETTER(Hours)},
                                     {"getMinutes", REELDECK_DATE_GETTER(Minutes)},
                                     {"getSeconds", REELDECK_DATE_GETTER(Seconds)},
                                     {"getMilliseconds", REELDECK_DATE_GETTER(Ms)},
                                     {"getUTCFullYear", REELDECK_DATE_GETTER(Year)},
                                     {"getUTCMonth", REELDECK_DATE_GETTER(Month)},
                                     {"getUTCDate", REELDECK_DATE_GETTER(Day)},
                                     {"getUTCDay", REELDECK_DATE_GETTER(Weekday)},
                                     {"getUTCHours", REELDECK_DATE_GETTER(Hours)},
                                     {"getUTCMinutes", REELDECK_DATE_GETTER(Minutes)},
                                     {"getUTCSeconds", REELDECK_DATE_GETTER(Seconds)},
                                     {"getUTCMilliseconds", REELDECK_DATE_GETTER(Ms)},
                                     {"getTime", REELDECK_DATE_GETTER(Time)},
                                     {"valueOf", REELDECK_DATE_GETTER(Time)},
                                     {"setTime", setTime},
                                     {"toString", dateToString},
                                     {"getTimezoneOffset", timezoneOffset}};

#undef REELDECK_DATE_GETTER

} // namespace

void installDateClass(Interpreter& in) {
    in.realm().dateProto =
        defineClass(in, {.name = "Date", .constructor = dateCtor, .methods = kMethods}).prototype;
}

double Interpreter::timeOfDay() const {
    return m_dateSource ? m_dateSource() : systemTimeMs();
}

} // namespace swf::avm1
