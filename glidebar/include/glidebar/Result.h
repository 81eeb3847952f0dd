/*
 * Carries success or failure as a return value, so callers test ok() and then take either the
 * value or the Error. The general form keeps the two in one variant, while the void form has no
 * value and keeps a flag beside its Error. The two macros build on this: they evaluate an
 * expression once and, on failure, return its Error from the enclosing function, whose own Result
 * type converts from it.
 */
#pragma once

#include <glidebar/Error.h>

#include <utility>
#include <variant>

namespace glidebar {

// Either a value or an Error. Every operation that can fail returns one, so a
// host never has to catch anything thrown across the library boundary.
template <typename T> class [[nodiscard]] Result {
  public:
    // Both constructors are implicit, so a function can simply return a value or an Error. T
    // itself must not be Error, as the two would then collide.
    Result(T value) : m_state(std::move(value)) {}
    Result(Error error) : m_state(std::move(error)) {}

    bool ok() const { return std::holds_alternative<T>(m_state); }
    explicit operator bool() const { return ok(); }

    // Requires ok(); on a failed result std::get throws std::bad_variant_access.
    T& value() & { return std::get<T>(m_state); }
    const T& value() const& { return std::get<T>(m_state); }
    // Moves the value out of an expiring result, which also lets move-only types pass through
    // GLIDEBAR_TRY.
    T&& value() && { return std::get<T>(std::move(m_state)); }
    const T& operator*() const& { return value(); }

    // Requires a failed result, and throws on a successful one.
    const Error& error() const { return std::get<Error>(m_state); }

  private:
    std::variant<T, Error> m_state;
};

template <> class [[nodiscard]] Result<void> {
  public:
    Result() = default;
    Result(Error error) : m_error(std::move(error)), m_failed(true) {}

    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }
    // Unlike the general form, this may be called after success and then gives a default Error
    // with number 0.
    const Error& error() const { return m_error; }

  private:
    Error m_error;
    // Kept apart from the error number, so an Error numbered 0 still counts as a failure.
    bool m_failed = false;
};

using Status = Result<void>;

} // namespace glidebar

// Early return on failure:  auto x = GLIDEBAR_TRY(PositionToPixel(p));
#define GLIDEBAR_TRY(expr)                                                                                   \
    __extension__({                                                                                          \
        auto _glidebarTry = (expr);                                                                          \
        if (!_glidebarTry.ok())                                                                              \
            return _glidebarTry.error();                                                                     \
        std::move(_glidebarTry).value();                                                                     \
    })

// For expressions without a value to hand on. The do-while makes it a single statement, so it can
// stand unbraced before an else.
#define GLIDEBAR_TRY_VOID(expr)                                                                              \
    do {                                                                                                     \
        auto _glidebarTry = (expr);                                                                          \
        if (!_glidebarTry.ok())                                                                              \
            return _glidebarTry.error();                                                                     \
    } while (false)
