#pragma once
// The settings window: three volume sliders, four display switches and a Close button in a
// toolkit window. Every change takes effect at once; every way of closing stores the whole
// options record. Opened and closed by Menu::toggleSettings (defined in settings_window.cpp).

namespace menu {

/// Registry name of the window; while a widget of this name exists the window is open.
inline constexpr const char* kSettingsWindowName = "WIN_SETTINGS";

}  // namespace menu
