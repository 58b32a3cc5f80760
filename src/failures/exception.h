// Failure objects. Every failure the program reports is an Exception or of a
// class derived from it: a class name, an English message and the location in
// the program's code at which it was raised. Failures are thrown by value and
// the message lives inside the object, so making and raising one needs no heap
// memory: the runtime takes the thrown copy from its emergency pool when the
// heap has nothing left.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "compiler/code_address.h"
#include "failures/bounded_text.h"

namespace kvadrat {

class Exception {
 public:
  static constexpr std::string_view kClassName = "Exception";
  static constexpr std::size_t kMessageCapacity = 400;

  explicit Exception(std::string_view message) : message_(message) {}
  virtual ~Exception() = default;

  virtual std::string_view ClassName() const { return kClassName; }
  std::string_view Message() const { return message_.View(); }

  // The code address at which the failure was raised; 0 when unknown.
  std::uintptr_t Location() const { return location_; }
  void SetLocation(std::uintptr_t location) { location_ = location; }

 private:
  BoundedText<kMessageCapacity> message_;
  std::uintptr_t location_ = 0;
};

// Throws failure located at location.
template <class Failure>
[[noreturn]] void RaiseAt(Failure failure, std::uintptr_t location) {
  failure.SetLocation(location);
  throw failure;
}

// Declares a failure class: its name is its ClassName, and its constructors
// are those of its base.
#define KVADRAT_FAILURE_CLASS(Name, Base)                              \
  class Name : public Base {                                           \
   public:                                                             \
    static constexpr std::string_view kClassName = #Name;              \
    using Base::Base;                                                  \
    std::string_view ClassName() const override { return kClassName; } \
  }

}  // namespace kvadrat
