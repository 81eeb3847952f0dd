/*
 * Script reads and writes of tabIndex go through two native functions that keep the value in an
 * optional 32-bit integer on the object itself, so each instance has its own while the accessor
 * pair sits on a shared prototype.
 */
#include "TabIndexProperty.h"

#include <cmath>
#include <limits>

#include "../Args.h"
#include "../Interpreter.h"

namespace swf::avm1 {

namespace {

int32_t truncateToInt32(double n) {
    constexpr double kLow = std::numeric_limits<int32_t>::min();
    constexpr double kHigh = std::numeric_limits<int32_t>::max();
    // Negated so that NaN, which fails both comparisons, lands here too. 2147483647.9 passes and
    // truncates to 2147483647; 2147483648 does not.
    if (!(n > kLow - 1 && n < kHigh + 1))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(std::trunc(n));
}

Value getTabIndex(Interpreter&, Object* self, std::vector<Value>&) {
    return self && self->tabIndex ? Value(static_cast<double>(*self->tabIndex)) : Value();
}

Value setTabIndex(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (!self)
        return Value();
    const Value& v = arg(args, 0);
    self->tabIndex = v.isUndefined() ? std::nullopt : std::optional<int32_t>(truncateToInt32(in.toNumber(v)));
    return Value();
}

} // namespace

void defineTabIndex(Interpreter& in, Object* prototype, bool enumerable) {
    uint8_t flags = PropFlag::DontDelete | (enumerable ? 0 : PropFlag::DontEnum);
    Object::Slot& slot = prototype->define("tabIndex", Value(), flags);
    slot.getter = in.makeNative(getTabIndex);
    slot.setter = in.makeNative(setTabIndex);
}

} // namespace swf::avm1
