// The property record's value type: shared tables, "" as absent, identity of objects.
#include <gtest/gtest.h>

#include "engine/display/group.h"
#include "glasswing/core/value.h"

namespace glasswing {
namespace {

// Copying a Value copies the reference, so a change through b shows in t. Equality of tables means
// the same table: the copy has equal contents and still compares unequal.
TEST(Value, TablesAreSharedNotCopied) {
  auto t = Table::make({{"caption", "OK"}});
  Value a(t), b = a;
  b.table()->set("caption", "Changed");
  EXPECT_EQ(t->get("caption").text(), "Changed");
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(a == Value(t->copy()));
}

// Storing nil erases the entry, so a table never keeps a key whose value was set to nil.
TEST(Value, SettingNilRemovesTheKey) {
  auto t = Table::make({{"x", 5}});
  t->set("x", Value());
  EXPECT_FALSE(t->has("x"));
  EXPECT_TRUE(t->empty());
}

TEST(Value, EmptyTextCountsAsAbsentButStaysText) {
  EXPECT_TRUE(Value("").absent());
  EXPECT_TRUE(Value().absent());
  EXPECT_FALSE(Value(0).absent());
  EXPECT_FALSE(Value(false).absent());
  EXPECT_TRUE(Value("").isText());
}

// Only nil and false are untrue here, as in Lua, so 0 counts as true. isTrue is stricter and wants
// the boolean itself, not a number.
TEST(Value, TruthAndExactTrue) {
  EXPECT_TRUE(Value(0).truthy());
  EXPECT_FALSE(Value(false).truthy());
  EXPECT_FALSE(Value().truthy());
  EXPECT_TRUE(Value(true).isTrue());
  EXPECT_FALSE(Value(1).isTrue());
}

TEST(Value, TextFormsOfNumbersAndBooleans) {
  EXPECT_EQ(Value(15).toText(), "15");
  EXPECT_EQ(Value(0.5).toText(), "0.5");
  EXPECT_EQ(Value(-3.0).toText(), "-3");
  EXPECT_EQ(Value(true).toText(), "true");
}

TEST(Value, ObjectsAreHeldWeaklyAndReadNilOnceGone) {
  auto g = engine::Group::create();
  Value v(g);
  EXPECT_TRUE(v.isObject());
  EXPECT_TRUE(v == Value(g));
  // g is the only owner, so the reset ends the object. The Value must notice this by itself, since
  // nothing tells it.
  g.reset();
  EXPECT_FALSE(v.isObject());
  EXPECT_TRUE(v.isNil());
}

TEST(Value, CallbacksSurviveBeingReplacedWhileRunning) {
  auto t = Table::make();
  int calls = 0;
  // The closure still uses its captures while its table entry is erased, so the call has to keep
  // the function alive until it returns.
  t->set("onPress", Value::fn([&](const Value&) {
    ++calls;
    t->set("onPress", Value());  // the callee drops the only stored copy of itself
  }));
  t->get("onPress")(Value(1));
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(t->has("onPress"));
}

TEST(Value, CallbacksAnswerWhatTheirFunctionReturnsAndNilWithoutAReturn) {
  Value label = Value::fn([](const Value& v) { return "Speed " + v.toText(); });
  EXPECT_EQ(label(Value(3)).text(), "Speed 3");
  Value sum = Value::fn2([](const Value& a, const Value& b) { return a.num() + b.num(); });
  EXPECT_EQ(sum(Value(2), Value(5)).num(), 7);
  // nil reads as 0 in num(), so the sum is 2 + 0.
  EXPECT_EQ(sum(Value(2)).num(), 2);  // a missing second argument reads as nil
  int seen = 0;
  Value quiet = Value::fn([&](const Value& v) { seen = static_cast<int>(v.num()); });
  EXPECT_TRUE(quiet(Value(9)).isNil());
  EXPECT_EQ(seen, 9);
  EXPECT_TRUE(Value(5)(Value(1)).isNil());  // calling what is no callback answers nil
  EXPECT_TRUE(Value::fn(std::function<void(const Value&)>()).isNil());  // an empty function makes no callback
}

// Indexes outside 1 to 3 answer nil instead of failing, and entries of different types may share a
// list.
TEST(Value, ListsAreOneBased) {
  Value l = Value::list({"normal", 8, 2});
  EXPECT_EQ(l[1].text(), "normal");
  EXPECT_EQ(l[3].num(), 2);
  EXPECT_TRUE(l[0].isNil());
  EXPECT_TRUE(l[4].isNil());
}

}  // namespace
}  // namespace glasswing
