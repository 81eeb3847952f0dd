#pragma once

#include <string>
#include <utility>
#include <variant>

namespace swf {

// An error as a value: one line saying why, fit to show a user.
struct Error {
    std::string message;
};

// Either a value or an Error. Parsers return this instead of throwing, so a
// bad file never unwinds through half-built state.
template <typename T> class [[nodiscard]] Result {
  public:
    Result(T value) : m_state(std::move(value)) {}
    Result(Error error) : m_state(std::move(error)) {}

    bool ok() const { return std::holds_alternative<T>(m_state); }
    explicit operator bool() const { return ok(); }

    T& value() & { return std::get<T>(m_state); }
    const T& value() const& { return std::get<T>(m_state); }
    T&& value() && { return std::get<T>(std::move(m_state)); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }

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
    const Error& error() const { return m_error; }

  private:
    Error m_error;
    bool m_failed = false;
};

} // namespace swf

// Early return on failure, keeping the happy path readable:
//   auto header = SWF_TRY(parseHeader(reader));
#define SWF_TRY(expr)                                                                                        \
    __extension__({                                                                                          \
        auto _swfTryResult = (expr);                                                                         \
        if (!_swfTryResult.ok())                                                                             \
            return _swfTryResult.error();                                                                    \
        std::move(_swfTryResult).value();                                                                    \
    })

// The same for a Result<void>.
#define SWF_TRY_VOID(expr)                                                                                   \
    do {                                                                                                     \
        auto _swfTryResult = (expr);                                                                         \
        if (!_swfTryResult.ok())                                                                             \
            return _swfTryResult.error();                                                                    \
    } while (false)
