#pragma once
// Glasswing, the GUI toolkit: one object holds the whole module state (the app keeps it
// as `GUI`). Widgets are display groups addressed by unique name; each one's property
// record is the caller's own table, completed in place.
//
// Index (implementation files):
//   glasswing.cpp   state, log levels, Set/Get/Show/Enable/Get*, removal, _CheckProps
//   geometry.cpp    parent rectangles, _SetSize, _SetPos, _SetWidgetParent
//   layout.cpp      window flow layout, _WrapGadgetText
//   themes.cpp      LoadTheme, UnloadTheme, SetThemeColor, SetTheme, newSprite
//   touch.cpp       _OnWidgetTouch, dragging
//   sounds.cpp      interface sounds, touch marker
//   rotation.cpp    screen metrics, rotation (orientation.h: the resize watch)
//   border.cpp      _AddBorder, NewBorder
//   window.cpp      NewWindow, dimming layer;  container.cpp  NewContainer
//   widgets/        the widget kinds
//   keyboard/       NewInput and the text-entry overlay (input_field.cpp, native_field.cpp),
//                   the on-screen keyboard (keyboard.cpp, keyboard_layout.cpp)
#include <array>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/display/text.h"
#include "engine/runtime/runtime.h"
#include "glasswing/core/constants.h"
#include "glasswing/core/orientation.h"
#include "glasswing/core/theme.h"
#include "glasswing/core/value.h"

namespace glasswing {

class Widget;
class Window;
class Border;
class Button;
class Checkbox;
class Radio;
class Slider;
class Switch;
class ProgressBar;
class Label;
class TextWidget;
class TextSimpleWidget;
class ImageWidget;
class InfoBubble;
class ShapeButton;
class SquareButton;
class DragButton;
class IconBar;
class Calendar;
class List;
class CustomList;
class ScrollView;
class InputField;
struct InputOverlay;
class OnScreenKeyboard;

/// The rectangle a widget is placed in (its parent's), in the parent's coordinates.
struct ParentShape {
  bool insideWidget = false;  ///< the widget sits in a window
  bool insideGroup = false;   ///< it sits in a display group other than the stage
  double minX = 0, maxX = 0, minY = 0, maxY = 0, w = 0, h = 0;
};

/// Plays interface sounds on the app's behalf; installed by the app (the toolkit never
/// depends on it). All hooks are optional; a missing hook plays nothing.
struct SoundHooks {
  /// The app's sound player: plays a sound the app loaded under a name ("PRESS").
  std::function<void(const std::string& name)> playNamed;
  /// Loads a theme sound file (full resource path); answers a handle, 0 on failure.
  std::function<int(const std::string& path)> load;
  /// Plays a loaded theme sound on an audio channel.
  std::function<void(int handle, int channel)> play;
  /// Releases a loaded theme sound.
  std::function<void(int handle)> release;
};

class Glasswing {
public:
  explicit Glasswing(engine::Runtime& rt);
  ~Glasswing();
  Glasswing(const Glasswing&) = delete;
  Glasswing& operator=(const Glasswing&) = delete;

  engine::Runtime& runtime() { return rt_; }

  // --- module state ---------------------------------------------------------------------
  /// Common property defaults merged into every widget's record.
  TablePtr Defaults;
  /// Registry: widget name to widget.
  std::map<std::string, std::shared_ptr<Widget>> Widgets;
  /// Creation counter (also forms generated names "Widget<n>").
  int widgetCount = 0;
  /// Loaded themes in load order.
  std::vector<std::pair<std::string, std::shared_ptr<Theme>>> Themes;
  /// Theme of widgets that name none; "" until SetTheme.
  std::string defaultTheme;
  /// Default parent of widgets: the runtime's display root.
  std::shared_ptr<engine::Group> Stage;
  /// The open text-entry overlay, or none.
  std::shared_ptr<InputOverlay> Input;
  /// The one on-screen keyboard, or none.
  std::shared_ptr<OnScreenKeyboard> Keyboard;
  /// Defaults completing the table given to Keyboard_Show (the three key pages included).
  TablePtr KeyboardDefaults;
  /// The shared dimming layer of modal windows, or none.
  std::shared_ptr<engine::Group> Fader;
  /// Open modal things (modal windows and the text-entry overlay).
  int numModals = 0;
  /// The touch marker, or none while it is off.
  std::shared_ptr<engine::Sprite> Highlight;
  /// Interface sounds off (the "PRESS" of every press still plays).
  bool muted = false;
  /// Audio channel of theme sounds, 1-based.
  int channel = 1;
  /// Screen metrics, content units: viewable size, whole size at load, physical size, edges.
  float screenW = 0, screenH = 0, deviceW = 0, deviceH = 0, physicalW = 0, physicalH = 0;
  float top = 0, bottom = 0, left = 0, right = 0;
  /// Orientations whose rotation re-lays out the widgets; all four by default.
  std::vector<std::string> allowedOrientations{"landscapeRight", "landscapeLeft", "portrait", "portraitUpsideDown"};
  /// Log sinks set by SetLogLevel: progress lines and error lines.
  std::function<void(const std::string&)> print, error;
  /// Language of the toolkit's own texts (calendar month and weekday names): "de" or "en" (default).
  std::string language = "en";
  /// Wall clock for the local date (seconds since the epoch); std::time when unset. Tests set it.
  std::function<std::time_t()> wallClock;

  // --- module operations ----------------------------------------------------------------
  /// 0: silent; 1 (default): errors only; 2 and other values: everything. Outside the
  /// desktop simulator environment the level is always 1.
  void SetLogLevel(int level);
  void Set(const std::string& name, const std::string& key, Value value);
  void Set(const std::string& name, const TablePtr& pairs, Value flag = {});
  /// Every property (a new table), one property (a text key) or several (a list of keys).
  Value Get(const std::string& name, const Value& keys = {});
  /// fade: true (300 ms) or a time in ms; absent or false shows or hides at once.
  void Show(const std::string& name, bool visible, Value fade = {});
  void Enable(const std::string& name, bool enabled);
  /// The widget's live Shape {x, y, w, h}.
  TablePtr GetShape(const std::string& name);
  std::shared_ptr<Widget> GetHandle(const std::string& name);
  /// 1-based index among the parent's children (1 = back).
  std::optional<int> GetDepth(const std::string& name);
  void _RemoveWidget(const std::string& name);
  /// unloadThemes: also unload every theme first.
  void RemoveAllWidgets(bool unloadThemes = false);
  void _CheckProps(Widget& w);

  // --- geometry and layout ----------------------------------------------------------------
  ParentShape _GetParentShape(Widget& w);
  void _SetSize(Widget& w);
  void _SetPos(Widget& w);
  /// The actual parent (window widget, group or stage) as a value, or nil on failure.
  Value _SetWidgetParent(Widget& w, const Value& target);
  void _ArrangeWidgets(Widget& w, bool reposition);
  void _ArrangeWidget(Widget& w);
  /// Shortens a text object's text (made at twice its shown size) to `width` shown units.
  void _WrapGadgetText(engine::Text& text, double width, const std::string& font = "", double size = 0);
  /// `bounds` of a display group {x, y, width, height}: the area widgets in it are placed in.
  void SetGroupBounds(const std::shared_ptr<engine::Group>& g, double x, double y, double w, double h);
  std::optional<std::array<double, 4>> GetGroupBounds(const engine::Group* g) const;

  // --- themes -------------------------------------------------------------------------------
  void LoadTheme(const std::string& name, const std::string& folder);
  void UnloadTheme(const std::string& name);
  /// keepInputs: leave input fields untinted.
  void SetThemeColor(const std::string& name, const Value& color, bool keepInputs = false);
  /// applyAll: give every widget this theme and rebuild it.
  void SetTheme(const std::string& name, bool applyAll = false, const Value& color = {});
  /// A sprite of a sheet showing `frame` (1 when absent); getFrame() reads it back.
  std::shared_ptr<engine::Sprite> newSprite(const SheetSet& set, int frame = 1);
  static int getFrame(const engine::Sprite& s) { return s.frame(); }
  /// A loaded theme by name, or nullptr.
  Theme* theme(const std::string& name) const;
  /// The theme a new widget's properties ask for (`theme`, else the default one), or nullptr.
  Theme* themeOf(const TablePtr& props) const;

  // --- widget kinds ---------------------------------------------------------------------------
  // The one way to make a widget: New<Kind>(props) here, defined in the kind's own file. Each
  // answers the new widget, or nothing after reporting why.
  std::shared_ptr<Window> NewWindow(TablePtr props = nullptr);
  std::shared_ptr<Border> NewBorder(TablePtr props = nullptr);
  std::shared_ptr<Button> NewButton(TablePtr props = nullptr);
  std::shared_ptr<Label> NewLabel(TablePtr props = nullptr);
  /// A label that folds a group of widgets away and back (keeps the label kind).
  std::shared_ptr<Label> NewContainer(TablePtr props = nullptr);
  std::shared_ptr<TextWidget> NewText(TablePtr props = nullptr);
  std::shared_ptr<TextSimpleWidget> NewTextSimple(TablePtr props = nullptr);
  std::shared_ptr<Checkbox> NewCheckbox(TablePtr props = nullptr);
  std::shared_ptr<Radio> NewRadiobutton(TablePtr props = nullptr);
  std::shared_ptr<Slider> NewSlider(TablePtr props = nullptr);
  std::shared_ptr<Switch> NewSwitch(TablePtr props = nullptr);
  std::shared_ptr<ProgressBar> NewProgBar(TablePtr props = nullptr);
  /// Wraps a display object into an image widget; `group` is the object's own group, if any.
  std::shared_ptr<ImageWidget> NewImage(std::shared_ptr<engine::DisplayObject> object, TablePtr props = nullptr,
                                        std::shared_ptr<engine::Group> group = nullptr);
  std::shared_ptr<InfoBubble> NewInfoBubble(TablePtr props = nullptr);
  std::shared_ptr<ShapeButton> NewShapeButton(TablePtr props = nullptr);
  std::shared_ptr<SquareButton> NewSquareButton(TablePtr props = nullptr);
  std::shared_ptr<DragButton> NewDragButton(TablePtr props = nullptr);
  std::shared_ptr<IconBar> NewIconBar(TablePtr props = nullptr);
  std::shared_ptr<Calendar> NewCalendar(TablePtr props = nullptr);
  std::shared_ptr<List> NewList(TablePtr props = nullptr);
  std::shared_ptr<CustomList> NewCustomList(TablePtr props = nullptr);
  std::shared_ptr<ScrollView> NewScrollView(TablePtr props = nullptr);
  /// Opens a modal question dialog (window, message, answer buttons) and answers its window;
  /// false while another one is open; nothing after reporting an unloaded theme.
  Value Confirm(TablePtr desc);
  /// A dialog made by Confirm is open (cleared by the release of one of its answer buttons).
  bool confirmOpen = false;
  void _AddBorder(Widget& w);

  // --- touch ----------------------------------------------------------------------------------
  bool _OnWidgetTouch(Widget& w, const engine::TouchEvent& e);
  /// Closes the text-entry overlay when one is open.
  void _CloseInput();

  // --- text entry (keyboard/) -------------------------------------------------------------------
  std::shared_ptr<InputField> NewInput(TablePtr props = nullptr);
  /// Opens the text-entry overlay for an input field (closing any other first).
  void _CreateInput(Widget& field);
  /// An event of the platform text field while the overlay is open.
  void _OnInput(engine::TextInput::Phase phase);
  /// Closes the overlay (discard: give back the text from before); always answers true.
  bool _RemoveInput(bool discard = false);
  void Keyboard_Show(TablePtr props = nullptr);
  /// slide: slide out first (else at once).
  void Keyboard_Remove(bool slide = false);
  void Keyboard_ShowPage(int page);
  void Keyboard_ChangeCase(int c);
  bool Keyboard_Open() const;
  /// The open keyboard's cursor character ("" without a keyboard, or when `target` is given
  /// and is not the keyboard's target).
  std::string _KeyboardCursor(const Widget* target = nullptr) const;
  void _TakeDownKeyboard();
  /// Takes overlay and keyboard away without calling anyone back (the module is going).
  void _DropTextEntry();

  // --- sounds and touch marker ------------------------------------------------------------------
  void SetSoundHooks(SoundHooks hooks) { sounds_ = std::move(hooks); }
  /// Shortcut for the one hook every app installs: its sound player, by name.
  void SetSoundPlayer(std::function<void(const std::string& name)> fn) { sounds_.playNamed = std::move(fn); }
  void SetSounds(const Value& tap, const Value& release, const Value& change, const Value& select);
  void Mute(bool on) { muted = on; }
  void SetAudioChannel(int ch) { channel = ch; }
  void ShowTouches(bool on, double size = 128, const Value& color = {}, const std::string& themeName = "");
  void _ShowTouch(float x, float y);
  void _PlayNamed(const std::string& name);
  /// Plays the sound at a 1-based index of a theme's Sounds on `channel`, unless muted.
  void _PlayThemeSound(const Theme* t, const Value& index);

  // --- screen metrics and rotation ------------------------------------------------------------
  /// Orientation names ("landscapeRight", "landscapeLeft", "portrait", "portraitUpsideDown").
  void SetAllowedOrientations(std::vector<std::string> orientations);
  /// The screen turned to `orientation`: new metrics, every widget completed and redrawn,
  /// windows laid out again, the dimming layer resized. Ignored unless allowed.
  void _onRotate(const std::string& orientation);
  /// screenW/H, physicalW/H and the edges from the runtime's current screen size.
  void _SetScreenMetrics();

  // --- modal dimming ------------------------------------------------------------------------------
  void _createFader(bool fadeIn = false);

  // --- internals shared by the kinds ------------------------------------------------------------
  /// Steps 1 to 4 of every constructor: theme and name checks, counting, adoption, limits,
  /// completion, registration. Answers false (having logged) when nothing may be built.
  bool _BeginWidget(const std::shared_ptr<Widget>& w, const char* ctor, TablePtr& props, int typ, double minW,
                    double minH, double maxW, double maxH);
  /// Theme lookup for a creation step (theme absent → defaultTheme); nullptr after logging.
  Theme* _CheckCreateTheme(const char* ctor, const TablePtr& props);
  bool _CheckCreateName(const char* ctor, const TablePtr& props);
  /// The window a widget sits in, or nullptr.
  std::shared_ptr<Window> _WindowOf(const Widget& w) const;
  /// Measured width of a single-line text object (what its width() would rasterise to).
  float _Measure(const engine::Text& t) { return rt_.fonts.measure(t.font(), t.size(), t.text()); }
  /// Console line regardless of the log level.
  void _Console(const std::string& line) { rt_.console.print(line); }

private:
  engine::Runtime& rt_;
  SoundHooks sounds_;
  float highlightScaleX_ = 1, highlightScaleY_ = 1;  ///< the touch marker's resting scale factors
  struct GroupBounds {
    std::weak_ptr<engine::Group> group;
    std::array<double, 4> b{};
  };
  std::map<const engine::Group*, GroupBounds> bounds_;
  OrientationWatch orientation_{*this};  ///< after rt_: registers with it, leaves before it
};

}  // namespace glasswing
