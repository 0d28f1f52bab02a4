#pragma once
// The toolkit's dynamic value: nil, boolean, number, text, table (list and/or record),
// callback or display object. Tables are shared, never copied: a Value holding a table
// refers to the caller's very table, which is what lets a widget adopt the property
// table it was given and complete it in place.
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/display/display_object.h"

namespace glasswing {

class Table;
class Value;
using TablePtr = std::shared_ptr<Table>;
/// Arguments handed to a callback (a window's frame callbacks get two, everything else one).
using Args = std::span<const Value>;
/// A callback answers a value (nil when it has nothing to say); a formatter answers its text.
using Callback = std::function<Value(Args)>;

class Value {
public:
  enum class Type { Nil, Bool, Number, Text, Table, Callback, Object };

  Value() = default;
  Value(std::nullptr_t) {}                                  // NOLINT(implicit)
  Value(bool b) : v_(b) {}                                   // NOLINT(implicit)
  Value(int n) : v_(static_cast<double>(n)) {}               // NOLINT(implicit)
  Value(long n) : v_(static_cast<double>(n)) {}              // NOLINT(implicit)
  Value(long long n) : v_(static_cast<double>(n)) {}         // NOLINT(implicit)
  Value(unsigned n) : v_(static_cast<double>(n)) {}          // NOLINT(implicit)
  Value(double n) : v_(n) {}                                 // NOLINT(implicit)
  Value(float n) : v_(static_cast<double>(n)) {}             // NOLINT(implicit)
  Value(const char* s) : v_(std::string(s ? s : "")) {}      // NOLINT(implicit)
  Value(std::string s) : v_(std::move(s)) {}                 // NOLINT(implicit)
  Value(TablePtr t);                                         // NOLINT(implicit)
  /// Display objects are held weakly: a value never keeps an object alive.
  template <class T, class = std::enable_if_t<std::is_base_of_v<engine::DisplayObject, T>>>
  Value(const std::shared_ptr<T>& o) {                       // NOLINT(implicit)
    if (o) v_ = std::weak_ptr<engine::DisplayObject>(std::static_pointer_cast<engine::DisplayObject>(o));
  }

  /// A callback value taking every argument; `f` answers a Value or nothing (then nil).
  template <class F>
  static Value callback(F f) {
    if (!present(f)) return {};
    return wrap([f = std::move(f)](Args a) mutable { return answer([&] { return f(a); }); });
  }
  /// A callback value that reads its first argument only (the usual event record); `f`
  /// answers anything a Value can be made from, or nothing (then nil).
  template <class F>
  static Value fn(F f) {
    if (!present(f)) return {};
    return wrap([f = std::move(f)](Args a) mutable { return answer([&] { return f(a.empty() ? Value() : a[0]); }); });
  }
  /// A callback value that reads its first two arguments (a window's frame callbacks).
  template <class F>
  static Value fn2(F f) {
    if (!present(f)) return {};
    return wrap([f = std::move(f)](Args a) mutable {
      return answer([&] { return f(a.size() > 0 ? a[0] : Value(), a.size() > 1 ? a[1] : Value()); });
    });
  }
  /// A new list table.
  static Value list(std::initializer_list<Value> items);

  Type type() const;
  bool isNil() const { return type() == Type::Nil; }
  bool isBool() const { return std::holds_alternative<bool>(v_); }
  bool isNumber() const { return std::holds_alternative<double>(v_); }
  bool isText() const { return std::holds_alternative<std::string>(v_); }
  bool isTable() const { return std::holds_alternative<TablePtr>(v_) && std::get<TablePtr>(v_) != nullptr; }
  bool isCallback() const { return std::holds_alternative<std::shared_ptr<Callback>>(v_); }
  /// An object that still exists (a removed or freed object reads as nil).
  bool isObject() const { return object() != nullptr; }
  /// Nil or the empty text: the toolkit treats both as "not given".
  bool absent() const { return isNil() || (isText() && std::get<std::string>(v_).empty()); }
  /// Exactly the boolean true.
  bool isTrue() const { return isBool() && std::get<bool>(v_); }
  /// Anything but nil and false.
  bool truthy() const { return !isNil() && !(isBool() && !std::get<bool>(v_)); }

  /// The number, or `otherwise` for anything else.
  double num(double otherwise = 0) const { return isNumber() ? std::get<double>(v_) : otherwise; }
  /// The text, or "" for anything else.
  const std::string& text() const;
  /// Text form: numbers as the shortest exact decimal ("15", "0.5"), booleans as "true"/"false".
  std::string toText() const;
  TablePtr table() const { return isTable() ? std::get<TablePtr>(v_) : nullptr; }
  std::shared_ptr<engine::DisplayObject> object() const;
  template <class T>
  std::shared_ptr<T> as() const { return std::dynamic_pointer_cast<T>(object()); }

  /// Table field (nil when this is not a table or the key is absent).
  Value operator[](const std::string& key) const;
  Value operator[](const char* key) const { return (*this)[std::string(key)]; }
  /// List element, 1-based (nil when out of range).
  Value operator[](int index) const;

  /// Calls a callback value and answers what it answered; any other value answers nil.
  Value call(Args args) const;
  Value operator()() const { return call({}); }
  Value operator()(const Value& a) const { return call(std::span<const Value>(&a, 1)); }
  Value operator()(const Value& a, const Value& b) const;

  /// Equality as the toolkit compares values: by content for nil, booleans, numbers and
  /// texts; by identity for tables, callbacks and objects.
  bool operator==(const Value& o) const;

private:
  static Value wrap(Callback fn);
  /// An empty std::function (or a null function pointer) makes no callback.
  template <class T>
  struct isFunction : std::false_type {};
  template <class R, class... A>
  struct isFunction<std::function<R(A...)>> : std::true_type {};
  template <class F>
  static bool present(const F& f) {
    if constexpr (isFunction<F>::value || std::is_pointer_v<F>) return f != nullptr;
    else return true;
  }
  /// Runs `g` and answers its result as a Value (nil for a callable that answers nothing).
  template <class G>
  static Value answer(G&& g) {
    if constexpr (std::is_void_v<std::invoke_result_t<G&>>) {
      g();
      return {};
    } else {
      return Value(g());
    }
  }

  std::variant<std::monostate, bool, double, std::string, TablePtr, std::shared_ptr<Callback>,
               std::weak_ptr<engine::DisplayObject>>
      v_;
};

/// A table with a list part (1-based) and a keyed part. Setting a key to nil removes it.
class Table {
public:
  static TablePtr make() { return std::make_shared<Table>(); }
  static TablePtr make(std::initializer_list<std::pair<const std::string, Value>> fields);
  static TablePtr list(std::initializer_list<Value> items);

  Value get(const std::string& key) const;
  void set(const std::string& key, Value v);
  bool has(const std::string& key) const { return fields_.count(key) != 0; }
  void erase(const std::string& key) { fields_.erase(key); }
  const std::map<std::string, Value>& fields() const { return fields_; }

  /// List part.
  int size() const { return static_cast<int>(items_.size()); }
  Value at(int index) const;  ///< 1-based; nil out of range
  void push(Value v) { items_.push_back(std::move(v)); }
  const std::vector<Value>& items() const { return items_; }
  std::vector<Value>& items() { return items_; }

  /// Removes every key and element.
  void clear() { fields_.clear(); items_.clear(); }
  bool empty() const { return fields_.empty() && items_.empty(); }
  /// A new table with the same keys and elements (nested tables shared).
  TablePtr copy() const;

private:
  std::map<std::string, Value> fields_;
  std::vector<Value> items_;
};

}  // namespace glasswing
