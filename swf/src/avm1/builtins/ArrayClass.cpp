// Array and its methods. Elements are ordinary members named "0", "1", ...;
// every loop over them is charged against the instruction cap.
#include <algorithm>
#include <cmath>

#include "../Args.h"
#include "../Interpreter.h"
#include "Builtins.h"
#include "ClassBuilder.h"

namespace swf::avm1 {
namespace {

namespace SortFlag {
// These are bits that combine: 18 asks for a descending numeric sort.
constexpr int CaseInsensitive = 1;
constexpr int Descending = 2;
constexpr int UniqueSort = 4;
constexpr int ReturnIndexedArray = 8;
constexpr int Numeric = 16;
} // namespace SortFlag

// A real array knows its own count; any other object is asked for its "length" member, where NaN
// and negatives give 0 and the cap keeps the cast within 32 bits.
uint32_t lengthOf(Interpreter& in, Object* o) {
    if (!o)
        return 0;
    if (o->kind() == ObjectKind::Array)
        return o->elementCount();
    double n = in.toNumber(in.get(o, "length"));
    return n > 0 ? static_cast<uint32_t>(std::min(n, 4294967295.0)) : 0;
}

// The index an element name ("0", "12") stands for; SIZE_MAX for other names.
size_t elementIndex(const std::string& name) {
    // Ten digits are enough for any 32-bit index. A leading zero disqualifies a name, so "0" is an
    // element but "01" is an ordinary member.
    if (name.empty() || name.size() > 10 || (name.size() > 1 && name[0] == '0'))
        return SIZE_MAX;
    size_t v = 0;
    for (char c : name) {
        if (c < '0' || c > '9')
            return SIZE_MAX;
        v = v * 10 + static_cast<size_t>(c - '0');
    }
    return v;
}

// Takes a detached copy of the elements, so callers can rearrange them before writing back. The
// result is empty when the charge is refused and may be short when the script starts unwinding, so
// callers work from its size, not from the object's length.
std::vector<Value> elements(Interpreter& in, Object* o) {
    std::vector<Value> out;
    uint32_t n = lengthOf(in, o);
    if (!in.charge(n))
        return out;
    // A script can set a huge length without storing anything, so the memory reserved up front is
    // bounded and the vector grows past that only as values are read.
    out.reserve(std::min<uint32_t>(n, 1u << 20));
    for (uint32_t i = 0; i < n && !in.unwinding(); ++i)
        out.push_back(in.get(o, std::to_string(i)));
    return out;
}

// Replaces the contents with items, which must be a separate copy because the length is reset
// before any element is written.
void assign(Interpreter& in, Object* o, const std::vector<Value>& items) {
    in.set(o, "length", 0.0);
    for (size_t i = 0; i < items.size(); ++i)
        in.set(o, std::to_string(i), items[i]);
    // Any object may borrow the methods; it keeps its length in a member.
    in.set(o, "length", static_cast<double>(items.size()));
}

// Negative positions count from the end, and the result is held between 0 and length so that
// callers may cast it to size_t. With length 5, -2 gives 3, -9 gives 0 and 9 gives 5. The fallback
// is returned as it is and must already be in that range.
double relativeIndex(Interpreter& in, const Value& v, double length, double fallback) {
    if (v.isUndefined())
        return fallback;
    double i = in.toInteger(v);
    if (i < 0)
        i = std::max(0.0, length + i);
    return std::min(i, length);
}

Value arrayCtor(Interpreter& in, Object* self, std::vector<Value>& args) {
    bool constructing = in.takeConstructing();
    Object* a = in.makeArray();
    // The result is a fresh array, not self, so under `new` it takes over self's prototype to keep
    // what the instance would have inherited.
    if (constructing && self)
        a->setProto(self->proto());
    // A lone number is a length: Array(3) has length 3 and no elements written, while Array("3")
    // and Array(3, 4) hold their arguments.
    if (args.size() == 1 && args[0].isNumber()) {
        a->length = in.toInt32(args[0]);
        return a;
    }
    assign(in, a, args);
    return a;
}

Value push(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (!self)
        return Value();
    uint32_t n = lengthOf(in, self);
    for (const auto& v : args)
        in.set(self, std::to_string(n++), v);
    if (self->kind() != ObjectKind::Array)
        in.set(self, "length", static_cast<double>(n));
    return static_cast<double>(n);
}

// A null self has length 0 and leaves at the first check. The value must be read before its member
// is removed.
Value pop(Interpreter& in, Object* self, std::vector<Value>&) {
    uint32_t n = lengthOf(in, self);
    if (n == 0)
        return Value();
    std::string name = std::to_string(n - 1);
    Value last = in.get(self, name);
    self->remove(name);
    in.set(self, "length", static_cast<double>(n - 1));
    return last;
}

// Each remaining element moves down one name, so the whole array is rewritten and the cost grows
// with its length.
Value shift(Interpreter& in, Object* self, std::vector<Value>&) {
    auto items = elements(in, self);
    if (items.empty())
        return Value();
    Value first = items.front();
    items.erase(items.begin());
    assign(in, self, items);
    return first;
}

Value unshift(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (!self)
        return Value();
    auto items = elements(in, self);
    // The elements are taken out (those that may be deleted) and written
    // again from the new end down, then the new ones from the start: the
    // order a for-in loop lists them in afterwards.
    self->removeNamed([&](const std::string& name) { return elementIndex(name) < items.size(); });
    size_t total = items.size() + args.size();
    if (!in.charge(total))
        return Value();
    // For [a, b] with x and y added, the writes are 3=b, 2=a, 0=x, 1=y.
    for (size_t i = total; i-- > args.size();)
        in.set(self, std::to_string(i), items[i - args.size()]);
    for (size_t i = 0; i < args.size(); ++i)
        in.set(self, std::to_string(i), args[i]);
    in.set(self, "length", static_cast<double>(total));
    return static_cast<double>(total);
}

Value join(Interpreter& in, Object* self, std::vector<Value>& args) {
    std::string separator = arg(args, 0).isUndefined() ? "," : in.toString(arg(args, 0));
    std::string out;
    auto items = elements(in, self);
    for (size_t i = 0; i < items.size(); ++i) {
        if (i)
            out += separator;
        out += in.toString(items[i]);
        // Converting an element can run script code, and the text can grow very large, so both are
        // checked after each element and the partial text is dropped.
        if (!in.checkLength(out.size()) || in.unwinding())
            return Value();
    }
    return out;
}

// The caller's arguments are not passed on, so the separator is the default comma.
Value arrayToString(Interpreter& in, Object* self, std::vector<Value>&) {
    std::vector<Value> none;
    return join(in, self, none);
}

// Both ends are resolved against the copied elements, so the indexing stays in range. For five
// elements, slice(-3, -1) copies those at 2 and 3; a start at or past the end gives an empty
// array.
Value slice(Interpreter& in, Object* self, std::vector<Value>& args) {
    auto items = elements(in, self);
    double length = static_cast<double>(items.size());
    auto from = static_cast<size_t>(relativeIndex(in, arg(args, 0), length, 0));
    auto to = static_cast<size_t>(relativeIndex(in, arg(args, 1), length, length));
    std::vector<Value> out;
    for (size_t i = from; i < to; ++i)
        out.push_back(items[i]);
    return in.makeArray(out);
}

Value splice(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (args.empty())
        return Value();
    auto items = elements(in, self);
    double length = static_cast<double>(items.size());
    auto from = static_cast<size_t>(relativeIndex(in, args[0], length, 0));
    // Without a count, everything from the start position goes. The subtraction cannot wrap
    // because from is at most the size.
    size_t count = items.size() - from;
    if (args.size() > 1) {
        double c = in.toInteger(args[1]);
        count = c <= 0 ? 0 : static_cast<size_t>(std::min(c, static_cast<double>(count)));
    }
    // The removed elements are copied out before the erase, as they are the return value. On [a,
    // b, c, d], splice(1, 2, x) returns [b, c] and leaves [a, x, d].
    std::vector<Value> removed(items.begin() + static_cast<std::ptrdiff_t>(from),
                               items.begin() + static_cast<std::ptrdiff_t>(from + count));
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(from),
                items.begin() + static_cast<std::ptrdiff_t>(from + count));
    if (args.size() > 2)
        items.insert(items.begin() + static_cast<std::ptrdiff_t>(from), args.begin() + 2, args.end());
    assign(in, self, items);
    return in.makeArray(removed);
}

Value concat(Interpreter& in, Object* self, std::vector<Value>& args) {
    auto items = elements(in, self);
    for (const auto& a : args) {
        Object* o = a.objectOrNull();
        // Only real arrays are spread, and by one level; an array-like object is appended as a
        // single element.
        if (o && o->kind() == ObjectKind::Array) {
            auto more = elements(in, o);
            items.insert(items.end(), more.begin(), more.end());
        } else {
            items.push_back(a);
        }
        if (!in.charge(1))
            break;
    }
    return in.makeArray(items);
}

Value reverse(Interpreter& in, Object* self, std::vector<Value>&) {
    auto items = elements(in, self);
    std::reverse(items.begin(), items.end());
    assign(in, self, items);
    return self;
}

// Merge sort that stays safe when a script comparator is inconsistent.
template <typename Less> void mergeSort(std::vector<size_t>& order, Less less) {
    // Sorted runs of 1, 2, 4 and so on are merged into the buffer, which is swapped in after each
    // pass. Five entries take three passes. The loop bounds depend on positions alone, so no
    // answer from less can push an index out of range.
    std::vector<size_t> buffer(order.size());
    for (size_t width = 1; width < order.size(); width *= 2) {
        for (size_t lo = 0; lo < order.size(); lo += 2 * width) {
            // A last run without a partner is clipped to nothing on its right side and copied over
            // unchanged.
            size_t mid = std::min(lo + width, order.size());
            size_t hi = std::min(lo + 2 * width, order.size());
            size_t a = lo, b = mid, k = lo;
            // The right entry goes first only when it is strictly less, which keeps equal entries
            // in their earlier order.
            while (a < mid && b < hi)
                buffer[k++] = less(order[b], order[a]) ? order[b++] : order[a++];
            while (a < mid)
                buffer[k++] = order[a++];
            while (b < hi)
                buffer[k++] = order[b++];
        }
        order.swap(buffer);
    }
}

// Numeric wins over CaseInsensitive when both are set, and a NaN ties with everything. Text
// compares byte by byte, so "10" comes before "9" and "Z" before "a".
int compareValues(Interpreter& in, const Value& a, const Value& b, int flags) {
    if (flags & SortFlag::Numeric) {
        double x = in.toNumber(a), y = in.toNumber(b);
        return x < y ? -1 : x > y ? 1 : 0;
    }
    std::string x = in.toString(a), y = in.toString(b);
    if (flags & SortFlag::CaseInsensitive) {
        std::transform(x.begin(), x.end(), x.begin(), ::tolower);
        std::transform(y.begin(), y.end(), y.begin(), ::tolower);
    }
    return x < y ? -1 : x > y ? 1 : 0;
}

// Sorts positions rather than values, which lets sort and sortOn share it and lets the order
// itself be returned. keys must hold one entry for each element, at the same position.
Value sortBy(Interpreter& in, Object* self, const std::vector<Value>& keys, Object* compare, int flags) {
    auto items = elements(in, self);
    std::vector<size_t> order(items.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    bool duplicate = false;
    auto cmp = [&](size_t i, size_t j) -> int {
        // Once the script is unwinding or the charge is refused, every pair ties, so the merge
        // runs to its end without calling the comparator again.
        if (in.unwinding() || !in.charge(1))
            return 0;
        int c = 0;
        // Clamping comes before the cast so that a huge result still fits an int. A fraction such
        // as 0.5 truncates to 0 and counts as a tie.
        if (compare)
            c = static_cast<int>(
                std::clamp(in.toNumber(in.call(compare, nullptr, {keys[i], keys[j]})), -1.0, 1.0));
        else if (keys[i].isUndefined() != keys[j].isUndefined())
            c = keys[i].isUndefined() ? 1 : -1; // undefined sorts last
        else
            c = compareValues(in, keys[i], keys[j], flags);
        // With a consistent comparison, entries that end up side by side must have been compared
        // directly, so equal keys are noticed during the sort and need no second scan.
        if (c == 0)
            duplicate = true;
        // The flip applies to script comparators and undefined keys as well, so a descending sort
        // puts undefined first.
        return (flags & SortFlag::Descending) ? -c : c;
    };
    mergeSort(order, [&](size_t a, size_t b) { return cmp(a, b) < 0; });
    // This returns before anything is written back, so a failed unique sort leaves the array as it
    // was.
    if ((flags & SortFlag::UniqueSort) && duplicate)
        return 0.0;
    // The result lists old positions and self keeps its order: [30, 10, 20] sorted numerically
    // gives [1, 2, 0].
    if (flags & SortFlag::ReturnIndexedArray) {
        std::vector<Value> indices;
        for (size_t i : order)
            indices.push_back(static_cast<double>(i));
        return in.makeArray(indices);
    }
    std::vector<Value> sorted;
    for (size_t i : order)
        sorted.push_back(items[i]);
    assign(in, self, sorted);
    return self;
}

Value sort(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (!self)
        return Value();
    // The flags come second after a comparator function and first without one; an object that is
    // not a function is read as flags.
    Object* compare = arg(args, 0).objectOrNull();
    if (compare && !compare->isFunction())
        compare = nullptr;
    int flags = static_cast<int>(in.toInteger(compare ? arg(args, 1) : arg(args, 0)));
    return sortBy(in, self, elements(in, self), compare, flags);
}

Value sortOn(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (!self)
        return Value();
    std::string field = in.toString(arg(args, 0));
    int flags = static_cast<int>(in.toInteger(arg(args, 1)));
    std::vector<Value> keys;
    // The field's values serve only as keys; sortBy moves the elements they came from.
    for (const auto& v : elements(in, self))
        keys.push_back(in.getOf(v, field));
    return sortBy(in, self, keys, nullptr, flags);
}

constexpr NativeMethod kMethods[] = {{"push", push},       {"pop", pop},       {"shift", shift},
                                     {"unshift", unshift}, {"join", join},     {"toString", arrayToString},
                                     {"slice", slice},     {"splice", splice}, {"concat", concat},
                                     {"reverse", reverse}, {"sort", sort},     {"sortOn", sortOn}};
constexpr NativeConstant kConstants[] = {{"CASEINSENSITIVE", SortFlag::CaseInsensitive},
                                         {"DESCENDING", SortFlag::Descending},
                                         {"UNIQUESORT", SortFlag::UniqueSort},
                                         {"RETURNINDEXEDARRAY", SortFlag::ReturnIndexedArray},
                                         {"NUMERIC", SortFlag::Numeric}};

} // namespace

void installArrayClass(Interpreter& in) {
    Realm& realm = in.realm();
    // Array.prototype is itself an (empty) array.
    realm.arrayProto = in.make(ObjectKind::Array, realm.objectProto);
    // The prototype is passed in so that the class and realm.arrayProto share one object.
    defineClass(in, {.name = "Array", .constructor = arrayCtor, .methods = kMethods, .constants = kConstants},
                realm.arrayProto);
}

} // namespace swf::avm1
