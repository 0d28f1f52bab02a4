#pragma once
// An SDL window with an OpenGL context: a real (optionally fullscreen) window, or a hidden
// one on SDL's offscreen driver for headless runs. Tries GL 3.3 core first, then GLES 3,
// then GLES 2. It never polls events; the host does.
#include <string>

struct SDL_Window;

namespace engine {

class Console;

/// Which API the context speaks; the shaders are written for all three.
enum class GlApi { None, Gl33Core, Gles3, Gles2 };
const char* glApiName(GlApi api);

struct GlWindowOptions {
  std::string title = "Orbitarium";  ///< window caption
  int width = 480;                   ///< window width in screen coordinates (> 0); default 480
  int height = 860;                  ///< window height in screen coordinates (> 0); default 860
  /// Hidden window on the offscreen video driver, vsync off. Default true (tests, automation).
  bool headless = true;
  bool fullscreen = false;           ///< desktop fullscreen (real windows only); default false
  bool resizable = true;             ///< the user may resize the window (real windows only); default true
  bool vsync = true;                 ///< swap on the display's refresh (ignored headless); default true
  /// Draw into this existing X window (a screensaver's host window or the root window)
  /// instead of making one; it keeps its creator's size. 0 (default): a window of our own.
  unsigned long foreignWindow = 0;
};

class GlWindow {
public:
  explicit GlWindow(Console& console);
  ~GlWindow();
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;

  /// Opens the window and makes its context current. False and one console line on failure.
  bool open(const GlWindowOptions& options);
  void close();
  bool isOpen() const { return context_ != nullptr; }

  struct Size { int w = 0, h = 0; };
  /// Size of the drawable in pixels (differs from windowSize on HiDPI screens).
  Size drawableSize() const;
  /// Size of the window in screen coordinates.
  Size windowSize() const;
  /// Shows the frame just drawn.
  void swap();
  /// Makes this window's context current again (after another context was used).
  bool makeCurrent();

  /// Desktop fullscreen on or off (real windows of our own only).
  void setFullscreen(bool on);
  bool fullscreen() const;
  /// A foreign window is resized by its owner, not through SDL: the host tells the new size.
  void setForeignSize(int w, int h) { foreignSize_ = {w, h}; }
  bool foreign() const { return foreign_; }

  SDL_Window* sdlWindow() const { return window_; }
  GlApi api() const { return api_; }
  bool headless() const { return headless_; }

private:
  bool tryContext(const GlWindowOptions& o, GlApi api);
  Console& console_;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // SDL_GLContext
  GlApi api_ = GlApi::None;
  bool headless_ = true;
  bool videoInit_ = false;
  bool foreign_ = false;
  Size foreignSize_;
};

}  // namespace engine
