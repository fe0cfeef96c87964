#pragma once

#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace pelloran {

// The outcome of an engine step: an error text or a value, and the DbgHelp events seen on the way.
// Only the alternative held tells failure from success; an error text may be empty.
template <typename T>
class [[nodiscard]] Result {
 public:
  using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

  static Result failure(std::string error, std::string log = {}) noexcept {
    return {Outcome(std::in_place_index<0>, std::move(error)), std::move(log)};
  }

  static Result success(Value value, std::string log = {}) noexcept
    requires(!std::is_void_v<T>)
  {
    return {Outcome(std::in_place_index<1>, std::move(value)), std::move(log)};
  }

  static Result success(std::string log = {}) noexcept
    requires std::is_void_v<T>
  {
    return {Outcome(std::in_place_index<1>), std::move(log)};
  }

  [[nodiscard]] bool succeeded() const noexcept { return value() != nullptr; }

  // Each is null unless its alternative is held.
  [[nodiscard]] const std::string* error() const noexcept { return std::get_if<0>(&outcome); }
  [[nodiscard]] const Value* value() const noexcept { return std::get_if<1>(&outcome); }
  [[nodiscard]] Value* value() noexcept { return std::get_if<1>(&outcome); }

  [[nodiscard]] const std::string& log() const noexcept { return logText; }

 private:
  using Outcome = std::variant<std::string, Value>;

  // This is what keeps an outcome from ever becoming valueless.
  static_assert(std::is_nothrow_move_constructible_v<Outcome>);

  Result(Outcome&& held, std::string&& log) noexcept
      : outcome(std::move(held)), logText(std::move(log)) {}

  Outcome outcome;
  std::string logText;
};

}  // namespace pelloran
