// A value or a fault: the error style at every file boundary. The fault is a kind with its
// values (scene/Fault.h); error() gives it in English for the command line.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "scene/Fault.h"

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
  static Result Fail(Fault fault) {
    Result r;
    r.fault_ = std::move(fault);
    return r;
  }
  // A text not yet given a kind (FaultKind::kText).
  static Result Fail(std::string message) { return Fail(Fault::Text(std::move(message))); }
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
  const Fault& fault() const { return fault_; }
  std::string error() const { return FaultEnglish(fault_); }

 private:
  Result() = default;
  void Check() const {
    if (!value_) result_detail::ValueOfFailure(error());
  }
  std::optional<T> value_;
  Fault fault_;
};

// Success or a fault, for operations without a value.
class [[nodiscard]] Status {
 public:
  static Status Ok() { return Status(); }
  static Status Fail(Fault fault) {
    Status s;
    s.ok_ = false;
    s.fault_ = std::move(fault);
    return s;
  }
  // A text not yet given a kind (FaultKind::kText).
  static Status Fail(std::string message) { return Fail(Fault::Text(std::move(message))); }
  explicit operator bool() const { return ok_; }
  const Fault& fault() const { return fault_; }
  std::string error() const { return FaultEnglish(fault_); }

 private:
  bool ok_ = true;
  Fault fault_;
};

}  // namespace orvel
