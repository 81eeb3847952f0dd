/*
 * Supplies millisecond times: a steady clock for measuring intervals, and the system clock, which
 * can jump when the machine's time is set.
 */
#include <swf/Clock.h>

#include <chrono>

namespace swf {

double MonotonicClock::nowMs() const {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

double MonotonicClock::wallClockMs() const {
    return systemTimeMs();
}

double systemTimeMs() {
    using namespace std::chrono;
    return static_cast<double>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

} // namespace swf
