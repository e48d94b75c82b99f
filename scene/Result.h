// A value or an error message: the error style at every file boundary.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

namespace orvel {

namespace result_detail {
// Reading the value of a failure is a fault in the caller: stop with the message rather
// than read what is not there (also in release builds).
[[noreturn]] inline void ValueOfFailure(const std::string& error) {
  std::fprintf(stderr, "orvel: value() of a failed result: %s\n", error.c_str());
  std::abort();
}
}  // namespace result_detail

// Every result must be looked at: dropping one is a compile warning.
template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : value_(std::move(value)) {}  // NOLINT: implicit on purpose
  static Result Fail(std::string message) {
    Result r;
    r.error_ = std::move(message);
    return r;
  }
  explicit operator bool() const { return value_.has_value(); }
  const T& value() const& {
    Check();
    return *value_;
  }
  T& value() & {
    Check();
    return *value_;
  }
  T&& value() && {
    Check();
    return std::move(*value_);
  }
  const std::string& error() const { return error_; }

 private:
  Result() = default;
  void Check() const {
    if (!value_) result_detail::ValueOfFailure(error_);
  }
  std::optional<T> value_;
  std::string error_;
};

// Success or an error message, for operations without a value.
class [[nodiscard]] Status {
 public:
  static Status Ok() { return Status(); }
  static Status Fail(std::string message) {
    Status s;
    s.ok_ = false;
    s.error_ = std::move(message);
    return s;
  }
  explicit operator bool() const { return ok_; }
  const std::string& error() const { return error_; }

 private:
  bool ok_ = true;
  std::string error_;
};

}  // namespace orvel
