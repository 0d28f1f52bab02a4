// The keyboard's default properties and its three key pages.
#include <initializer_list>
#include <string>
#include <vector>

#include "glasswing/keyboard/keyboard.h"

namespace glasswing {

namespace {
using Keys = std::vector<std::vector<std::string>>;  // a row: keys, each label then extras

// Nests tables as page, row, key, then strings, keeping the listed order, so a key's label is its
// first entry and its extras follow. allowCase is stored as a named entry in the same table as the
// rows.
TablePtr page(std::initializer_list<Keys> rows, bool allowCase) {
  auto p = Table::make();
  for (const Keys& row : rows) {
    auto r = Table::make();
    for (const auto& key : row) {
      auto k = Table::make();
      for (const auto& t : key) k->push(t);
      r->push(k);
    }
    p->push(r);
  }
  p->set("allowCase", allowCase);
  return p;
}

}  // namespace

// Builds new tables on each call, so changing one result leaves the next call's defaults as they
// are.
TablePtr makeKeyboardDefaults() {
  auto layout = Table::make();
  // Page 1 has the letters and passes true for allowCase; the other two pages pass false. In {"E",
  // "È", "É", "3", "Ê", "Ë"} the label is "E" and the other five strings are extras.
  layout->set("page1", page({
      {{"Q", "1"}, {"W", "2"}, {"E", "È", "É", "3", "Ê", "Ë"}, {"R", "4"}, {"T", "5"}, {"Y", "Ÿ", "6", "Ý"},
       {"U", "Ù", "Ú", "7", "Û", "Ü"}, {"I", "Ì", "8", "Î", "Ï"}, {"O", "Ø", "Ò", "Ó", "9", "Ô", "Õ", "Ö"}, {"P", "0"}},
      {{"A", "À", "Á", "Â", "@", "Ã", "Ä", "Å", "Æ"}, {"S", "#", "ß"}, {"D", "§", "&", "Ð"}, {"F", "*"}, {"G", "-"},
       {"H", "+"}, {"J", "="}, {"K", "<", "(", "["}, {"L", ">", ")", "]"}},
      {{"SHIFT"}, {"Z", "_"}, {"X", "$", "€"}, {"C", "Ç"}, {"V", "'"}, {"B", ":"}, {"N", ";", "Ñ"}, {"M", "/"}, {"DEL"}},
      {{"PAGE2"}, {"PAGE3"}, {","}, {"SPACE"}, {".", ",", "!", "?"}, {"OK"}, {"CLEAR"}},
  }, true));
  layout->set("page2", page({
      {{"1"}, {"2"}, {"3"}, {"+"}, {"-"}, {"@", "%"}, {"#"}, {"(", "<"}, {")", ">"}},
      {{"4"}, {"5"}, {"6"}, {"*"}, {"/"}, {"%", "$", "€"}, {"?"}, {"!"}, {"'"}},
      {{"7"}, {"8"}, {"9"}, {","}, {"="}, {"_", "-"}, {":", ";"}, {"DEL"}},
      {{"PAGE1"}, {"PAGE3"}, {"0"}, {"."}, {"SPACE"}, {"OK"}, {"CLEAR"}},
  }, false));
  layout->set("page3", page({
      {{":-)"}, {";-)"}, {":-p"}, {":-/"}, {":-("}, {":-x"}, {":-*"}},
      {{"8-)"}, {"B-)"}, {":-o"}, {":-D"}, {":-["}, {"<3"}, {"DEL"}},
      {{"PAGE1"}, {"PAGE2"}, {"SPACE"}, {"OK"}, {"CLEAR"}},
  }, false));

  // Maps key labels to icon numbers. The names must match the labels in the pages above exactly,
  // so renaming a key such as "DEL" means changing it on each page and here.
  auto icons = Table::make({{"SHIFT", 64}, {"OK", 63}, {"DEL", 62}, {"SPACE", 61}, {"CLEAR", 59},
                            {"PAGE1", 57}, {"PAGE2", 60}, {"PAGE3", 58}});

  // Sizes and colours are plain values, while layout and icons are the nested tables built above.
  // The colours are lists of four numbers; keyStroke has five.
  return Table::make({
      {"height", "50%"},
      {"align", "bottom"},
      {"cursor", "|"},
      {"case", 0},
      {"fontSize", 22},
      {"glossy", true},
      {"margin", 4},
      {"subTextDelay", 350},
      {"subTextSize", 45},
      {"corners", 2},
      {"bgColor", Value::list({0.1, 0.1, 0.15, 0.85})},
      {"charColor1", Value::list({1, 1, 1, 1})},
      {"charColor2", Value::list({1, 0.8, 0.5, 0.8})},
      {"keyColor1", Value::list({0.4, 0.4, 0.45, 0.75})},
      {"keyColor2", Value::list({0.2, 0.2, 0.25, 0.75})},
      {"keyStroke", Value::list({2, 1, 1, 1, 0.2})},
      {"pressColor", Value::list({1, 1, 1, 0.5})},
      {"layout", layout},
      {"icons", icons},
  });
}

}  // namespace glasswing
