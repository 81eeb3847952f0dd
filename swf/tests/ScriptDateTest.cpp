// Date in the user's local time zone, pinned by the tests through TZ.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ScriptHarness.h"

namespace {

using swf::avm1::ActionCode;
using swf::tests::ActionAssembler;

// Pushes an argument list the way the call actions take it: last argument first, then the count.
// {2001, 1, 3} is pushed as 3, 1, 2001, 3, so the count comes off first and then the arguments in
// order. An empty list pushes just the count 0. The caller pushes the function's name, or the
// object and method, after this.
void pushNumbers(ActionAssembler& a, const std::vector<double>& numbers) {
    for (auto it = numbers.rbegin(); it != numbers.rend(); ++it)
        a.num(*it);
    a.i32(static_cast<int32_t>(numbers.size()));
}

// trace(new Date(ctor...).method(args...)); a second method, when given,
// is called after the first and traced instead (a setter then a getter).
void traceDate(ActionAssembler& a, const std::vector<double>& ctor, const std::string& method,
               const std::vector<double>& args, const std::string& then = "") {
    // NewObject takes the name, the count and then the arguments, so the arguments must be on the
    // stack before "Date" is.
    pushNumbers(a, ctor);
    a.str("Date").op(ActionCode::NewObject);
    // The new object is already on the stack when its variable's name is pushed, but SetVariable
    // wants the value on top of the name, so the two are swapped.
    a.str("d").op(ActionCode::StackSwap).op(ActionCode::SetVariable);
    pushNumbers(a, args);
    a.str("d").op(ActionCode::GetVariable).str(method).op(ActionCode::CallMethod);
    // Without a second method the first one's own result is traced. For a setter that is the new
    // time, which is how setHours(23) can be checked directly. With a second method that result
    // must be popped first, so it doesn't stay on the stack under the getter's.
    if (!then.empty()) {
        a.op(ActionCode::Pop);
        a.i32(0).str("d").op(ActionCode::GetVariable).str(then).op(ActionCode::CallMethod);
    }
    a.trace();
}

// The zones are POSIX TZ strings, whose offset counts westwards: <+0545>-05:45 is 5 hours 45
// minutes ahead of UTC and <-03>3 is three hours behind. getTimezoneOffset has that same sign,
// hence -345 and 180 minutes.
TEST(ScriptDate, ReadsAndBuildsInTheLocalZone) {
    struct Case {
        const char* zone;
        std::vector<double> ctor;
        const char* method;
        std::vector<double> args;
        const char* then;
        const char* traced;
    };
    // Two rows traced by hand. At time 0 the first zone reads 05:45, so setHours(23) gives 23:45
    // local, which is 18:00 UTC or 64800000 ms. In the second zone time 0 is 31 December 1969,
    // 21:00; setMonth(13) counts on from 1969 to February 1970, whose 31st day runs over to 3
    // March.
    const Case cases[] = {
        {"<+0545>-05:45", {0}, "toString", {}, "", "Thu Jan 1 05:45:00 GMT+0545 1970"},
        {"<-03>3", {0}, "toString", {}, "", "Wed Dec 31 21:00:00 GMT-0300 1969"},
        {"<+0545>-05:45", {0}, "getTimezoneOffset", {}, "", "-345"},
        {"<-03>3", {0}, "getTimezoneOffset", {}, "", "180"},
        {"<+0545>-05:45", {0}, "getHours", {}, "", "5"},
        {"<+0545>-05:45", {0}, "getUTCHours", {}, "", "0"},
        {"<-03>3", {0}, "getDate", {}, "", "31"},
        {"<-03>3", {0}, "getUTCDate", {}, "", "1"},
        {"<-03>3", {0}, "getFullYear", {}, "", "1969"},
        {"<-03>3", {0}, "getYear", {}, "", "69"},
        // Fields given to the constructor are local time.
        {"<+0545>-05:45", {2001, 1, 3, 4, 5, 6}, "getTime", {}, "", "981152406000"},
        {"UTC0", {2001, 1, 3, 4, 5, 6}, "getTime", {}, "", "981173106000"},
        {"<+0545>-05:45", {99, 0}, "getFullYear", {}, "", "1999"},
        // Local setters keep the other local fields; UTC setters the UTC ones.
        {"<+0545>-05:45", {0}, "setHours", {23}, "", "64800000"},
        {"<+0545>-05:45", {0}, "setUTCHours", {23}, "", "82800000"},
        {"<-03>3", {0}, "setDate", {15}, "getDate", "15"},
        {"<-03>3", {0}, "setMonth", {13}, "toString", "Tue Mar 3 21:00:00 GMT-0300 1970"},
        {"<-03>3", {0}, "setUTCMinutes", {90, 30}, "getUTCHours", "1"},
        {"<-03>3", {0}, "setFullYear", {2000, 1, 29}, "toString", "Tue Feb 29 21:00:00 GMT-0300 2000"},
        {"<-03>3", {0}, "setYear", {5}, "getFullYear", "1905"},
        {"<+0545>-05:45", {0}, "setSeconds", {}, "getTime", "NaN"},
        // Times are not clipped: a far one is still a date; an infinite
        // one is none, but its fields read through 32-bit integers.
        {"<+0545>-05:45", {1e16}, "toString", {}, "", "Sun May 20 23:31:40 GMT+0545 318857"},
        {"<+0545>-05:45", {8.64e15 + 1}, "getMilliseconds", {}, "", "1"},
        {"<+0545>-05:45", {INFINITY}, "toString", {}, "", "Invalid Date"},
        {"<+0545>-05:45", {INFINITY}, "getFullYear", {}, "", "-2147481678"},
        {"<+0545>-05:45", {-INFINITY}, "getUTCHours", {}, "", "-2147483624"},
        {"<+0545>-05:45", {INFINITY}, "getTimezoneOffset", {}, "", "NaN"},
        {"<+0545>-05:45", {std::nan("")}, "setFullYear", {2000}, "getTime", "NaN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.method);
        // Must be a named variable: it has to live until the script below has run, and a temporary
        // would be gone at the end of its own statement.
        swf::tests::PinnedVariable zone("TZ", c.zone);
        ActionAssembler a;
        traceDate(a, c.ctor, c.method, c.args, c.then);
        EXPECT_EQ(swf::tests::traceFrameScript(a, 0.0), std::vector<std::string>{c.traced});
    }
}

// UTC needs at least a year and a month, so {1} gives undefined, and {70, 0} is read as January
// 1970, time 0. The pinned zone doesn't shift these results, while the text of Date() does show
// it.
TEST(ScriptDate, UtcAndTodayComeFromTheArgumentsAndTheClock) {
    swf::tests::PinnedVariable zone("TZ", "<+0545>-05:45");
    ActionAssembler a;
    for (const std::vector<double>& args : std::vector<std::vector<double>>{{2000, 0, 1}, {70, 0}, {1}}) {
        pushNumbers(a, args);
        a.str("Date").op(ActionCode::GetVariable).str("UTC").op(ActionCode::CallMethod).trace();
    }
    a.i32(0).str("Date").op(ActionCode::CallFunction).trace(); // Date() is today's text
    // The second argument sets the clock the script sees. It is the time that 2001, 1, 3, 4, 5, 6
    // gave in this zone in the test above, so the text reads 04:05:06.
    EXPECT_EQ(
        swf::tests::traceFrameScript(a, 981152406000.0),
        (std::vector<std::string>{"946684800000", "0", "undefined", "Sat Feb 3 04:05:06 GMT+0545 2001"}));
}

// Calls Date's constructor through super on three objects. Only the plain one becomes a date; the
// array and the XML object keep their own native kind, so Date's getters give undefined on them.
TEST(ScriptDate, SuperIntoDateMakesAPlainObjectADateAndLeavesANativeOneAlone) {
    struct Case {
        void (*make)(ActionAssembler&);
        const char* type; // typeof of a Date getter called on the object afterwards
    } cases[] = {
        {[](ActionAssembler& x) { x.i32(0).op(ActionCode::InitObject); }, "number"},
        {[](ActionAssembler& x) { x.i32(0).op(ActionCode::InitArray); }, "undefined"},
        {[](ActionAssembler& x) { x.i32(0).str("XML").op(ActionCode::NewObject); }, "undefined"},
    };
    // function () { super(5); }
    ActionAssembler body;
    // An undefined method name makes CallMethod call the object itself, which is how super(5) is
    // written in actions.
    body.i32(5).i32(1).str("super").op(ActionCode::GetVariable).undef().op(ActionCode::CallMethod);
    body.op(ActionCode::Pop);
    for (const Case& c : cases) {
        ActionAssembler a;
        // The name goes on the stack before the maker runs, so the object it leaves lies on top as
        // SetVariable needs. Each maker must leave exactly one value.
        a.str("o");
        c.make(a);
        a.op(ActionCode::SetVariable);
        // o.__proto__.__constructor__ = Date; o.f = function...; o.f();
        // (super's home is this.__proto__, wherever the method is found).
        a.str("o").op(ActionCode::GetVariable).str("__proto__").op(ActionCode::GetMember);
        a.str("__constructor__").str("Date").op(ActionCode::GetVariable);
        a.op(ActionCode::SetMember);
        a.str("o").op(ActionCode::GetVariable).str("f").defineFunction("", {}, body.bytes());
        a.op(ActionCode::SetMember);
        a.i32(0).str("o").op(ActionCode::GetVariable).str("f").op(ActionCode::CallMethod).op(ActionCode::Pop);
        for (const char* getter : {"getTime", "getDate"}) {
            // The getters are taken from Date.prototype and run through call, because the object
            // doesn't inherit from Date.prototype and o.getTime would find nothing.
            a.str("o").op(ActionCode::GetVariable).i32(1).str("Date").op(ActionCode::GetVariable);
            a.str("prototype").op(ActionCode::GetMember).str(getter).op(ActionCode::GetMember);
            a.str("call").op(ActionCode::CallMethod).op(ActionCode::TypeOf).trace();
        }
        EXPECT_EQ(swf::tests::traceFrameScript(a), (std::vector<std::string>{c.type, c.type})) << c.type;
    }
}

} // namespace
