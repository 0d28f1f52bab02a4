#pragma once
// Widget kinds as carried in a widget's `typ`; the numbers are part of the toolkit's interface.

namespace glasswing {

inline constexpr int TYPE_WINDOW = 1;
inline constexpr int TYPE_BORDER = 2;
inline constexpr int TYPE_BUTTON = 3;
inline constexpr int TYPE_SQUAREBUTTON = 4;
inline constexpr int TYPE_CHECKBOX = 5;
inline constexpr int TYPE_RADIO = 6;
inline constexpr int TYPE_TEXT = 7;
inline constexpr int TYPE_PROGBAR = 8;
inline constexpr int TYPE_SWITCH = 9;
inline constexpr int TYPE_SLIDER = 10;
inline constexpr int TYPE_LIST = 11;
inline constexpr int TYPE_LABEL = 12;
inline constexpr int TYPE_INPUT = 13;
inline constexpr int TYPE_DRAGBUTTON = 14;
inline constexpr int TYPE_IMAGE = 15;
inline constexpr int TYPE_ICONBAR = 16;
inline constexpr int TYPE_SHAPEBUTTON = 17;
inline constexpr int TYPE_TEXT_SIMPLE = 18;
inline constexpr int TYPE_CUSTOMLIST = 19;
inline constexpr int TYPE_CALENDAR = 20;
inline constexpr int TYPE_SCROLLVIEW = 21;
/// Reserved: a container keeps the label kind.
inline constexpr int TYPE_CONTAINER = 22;

}  // namespace glasswing
