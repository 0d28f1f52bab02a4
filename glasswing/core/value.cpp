/*
 * Implements how the dynamic value is typed, read, called, compared and turned into text, together
 * with the table it can hold. Reads go through type() or a typed accessor, and a mismatch answers
 * nil, empty text or a null pointer instead of failing. Indexing hands over to Table::get or
 * Table::at, which answer nil in the same way, so chained lookups need no checks in between.
 * Copies of a value share their table or callback, while display objects are held weakly and turn
 * to nil once removed or freed.
 */
#include "glasswing/core/value.h"

#include <charconv>
#include <cmath>

namespace glasswing {

Value::Value(TablePtr t) {
  // A null pointer leaves the variant in its empty state, so the value reads as nil.
  if (t) v_ = std::move(t);
}

Value Value::wrap(Callback fn) {
  Value v;
  if (fn) v.v_ = std::make_shared<Callback>(std::move(fn));
  return v;
}

Value Value::list(std::initializer_list<Value> items) { return Value(Table::list(items)); }

Value::Type Value::type() const {
  // The case numbers are positions in the variant declared in the header, so the two must change
  // together.
  switch (v_.index()) {
    case 1: return Type::Bool;
    case 2: return Type::Number;
    case 3: return Type::Text;
    case 4: return std::get<TablePtr>(v_) ? Type::Table : Type::Nil;
    case 5: return Type::Callback;
    case 6: return object() ? Type::Object : Type::Nil;
    default: return Type::Nil;
  }
}

const std::string& Value::text() const {
  static const std::string empty;
  return isText() ? std::get<std::string>(v_) : empty;
}

std::string Value::toText() const {
  switch (type()) {
    case Type::Text: return std::get<std::string>(v_);
    case Type::Bool: return std::get<bool>(v_) ? "true" : "false";
    case Type::Number: {
      const double d = std::get<double>(v_);
      // Whole numbers print without a fraction: 15.0 gives "15", while 0.5 goes on to to_chars.
      // The finite and size tests guard the cast, since converting an infinity or a huge double to
      // long long is undefined.
      if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15) return std::to_string(static_cast<long long>(d));
      char buf[32];
      auto r = std::to_chars(buf, buf + sizeof buf, d);
      return std::string(buf, r.ptr);
    }
    case Type::Nil: return "nil";
    case Type::Table: return "table";
    case Type::Callback: return "function";
    case Type::Object: return "object";
  }
  return "";
}

std::shared_ptr<engine::DisplayObject> Value::object() const {
  if (!std::holds_alternative<std::weak_ptr<engine::DisplayObject>>(v_)) return nullptr;
  auto o = std::get<std::weak_ptr<engine::DisplayObject>>(v_).lock();
  return (o && !o->removed()) ? o : nullptr;
}

Value Value::operator[](const std::string& key) const {
  auto t = table();
  return t ? t->get(key) : Value();
}

Value Value::operator[](int index) const {
  auto t = table();
  return t ? t->at(index) : Value();
}

Value Value::call(Args args) const {
  if (!isCallback()) return {};
  auto fn = std::get<std::shared_ptr<Callback>>(v_);  // the callee may overwrite the value that held it
  return fn && *fn ? (*fn)(args) : Value();
}

Value Value::operator()(const Value& a, const Value& b) const {
  const Value both[2] = {a, b};
  return call(std::span<const Value>(both, 2));
}

bool Value::operator==(const Value& o) const {
  const Type t = type();
  // Equal types make the std::get calls below valid on both sides. Two objects that are gone both
  // read as nil and so compare equal.
  if (t != o.type()) return false;
  switch (t) {
    case Type::Nil: return true;
    case Type::Bool: return std::get<bool>(v_) == std::get<bool>(o.v_);
    case Type::Number: return std::get<double>(v_) == std::get<double>(o.v_);
    case Type::Text: return std::get<std::string>(v_) == std::get<std::string>(o.v_);
    case Type::Table: return std::get<TablePtr>(v_) == std::get<TablePtr>(o.v_);
    case Type::Callback: return std::get<std::shared_ptr<Callback>>(v_) == std::get<std::shared_ptr<Callback>>(o.v_);
    case Type::Object: return object() == o.object();
  }
  return false;
}

TablePtr Table::make(std::initializer_list<std::pair<const std::string, Value>> fields) {
  auto t = std::make_shared<Table>();
  // Going through set() drops fields given as nil, and the last entry wins for a repeated key.
  for (const auto& [k, v] : fields) t->set(k, v);
  return t;
}

TablePtr Table::list(std::initializer_list<Value> items) {
  auto t = std::make_shared<Table>();
  t->items_.assign(items.begin(), items.end());
  return t;
}

Value Table::get(const std::string& key) const {
  auto it = fields_.find(key);
  return it == fields_.end() ? Value() : it->second;
}

void Table::set(const std::string& key, Value v) {
  if (v.isNil()) fields_.erase(key);
  else fields_[key] = std::move(v);
}

Value Table::at(int index) const {
  if (index < 1 || index > size()) return {};
  return items_[static_cast<size_t>(index - 1)];
}

TablePtr Table::copy() const {
  auto t = std::make_shared<Table>();
  t->fields_ = fields_;
  t->items_ = items_;
  return t;
}

}  // namespace glasswing
