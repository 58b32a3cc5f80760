// Failure objects. Every failure the program reports is an Exception or of a
// class derived from it: a class name, an English message and the location in
// the program's code at which it was raised. Failures are thrown by value; the
// message lives inside the object, so raising one needs no heap memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kvadrat {

class Exception {
 public:
  static constexpr std::string_view kClassName = "Exception";

  explicit Exception(std::string_view message);
  virtual ~Exception() = default;

  virtual std::string_view ClassName() const { return kClassName; }
  std::string_view Message() const { return {message_, length_}; }

  // The code address at which the failure was raised; 0 when unknown.
  std::uintptr_t Location() const { return location_; }
  void SetLocation(std::uintptr_t location) { location_ = location; }

  // Throws a copy of this object as its own class.
  [[noreturn]] virtual void Raise() const { throw *this; }

 private:
  static constexpr std::size_t kMessageCapacity = 400;
  char message_[kMessageCapacity];
  std::size_t length_;
  std::uintptr_t location_ = 0;
};

// The code address in the caller right after its call of this function: the
// location of a failure raised at that point.
std::uintptr_t LocationAfterThisCall();

// Declares a failure class: its name is its ClassName, it raises itself as
// its own class, and its constructors are those of its base.
#define KVADRAT_FAILURE_CLASS(Name, Base)                              \
  class Name : public Base {                                           \
   public:                                                             \
    static constexpr std::string_view kClassName = #Name;              \
    using Base::Base;                                                  \
    std::string_view ClassName() const override { return kClassName; } \
    [[noreturn]] void Raise() const override { throw *this; }          \
  }

}  // namespace kvadrat
