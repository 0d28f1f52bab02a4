/*
 * Asks the X server about windows over a private XCB connection, which connect() opens and size()
 * and rootWindow() then share. Without that connection they answer false and 0.
 */
#include "engine/runtime/foreign_window.h"

#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <cstdlib>

namespace engine {

namespace {
extern "C" int ignoreXError(Display*, XErrorEvent*) { return 0; }
}  // namespace

void ForeignWindow::tolerateXErrors() { XSetErrorHandler(ignoreXError); }

struct ForeignWindow::Connection {
  xcb_connection_t* xcb = nullptr;
  xcb_window_t root = 0;
};

ForeignWindow::ForeignWindow() = default;

ForeignWindow::~ForeignWindow() {
  if (c_ && c_->xcb) xcb_disconnect(c_->xcb);
}

bool ForeignWindow::connect() {
  // One attempt per object: after a failure c_ stays set with a null xcb, so later calls return
  // false at once.
  if (c_) return c_->xcb != nullptr;
  c_ = std::make_unique<Connection>();
  int screenNum = 0;
  xcb_connection_t* x = xcb_connect(nullptr, &screenNum);
  if (!x || xcb_connection_has_error(x)) {
    // XCB returns an object even for a failed connection, and it still has to be released.
    if (x) xcb_disconnect(x);
    return false;
  }
  c_->xcb = x;
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(x));
  for (int i = 0; it.rem && i < screenNum; ++i) xcb_screen_next(&it);
  if (it.rem) c_->root = it.data->root;
  return true;
}

unsigned long ForeignWindow::rootWindow() const { return c_ && c_->xcb ? c_->root : 0; }

bool ForeignWindow::size(unsigned long window, int& w, int& h) const {
  if (!c_ || !c_->xcb) return false;
  xcb_generic_error_t* err = nullptr;
  xcb_get_geometry_reply_t* g =
      xcb_get_geometry_reply(c_->xcb, xcb_get_geometry(c_->xcb, static_cast<xcb_drawable_t>(window)), &err);
  // XCB allocates the error and the reply; the caller frees both.
  std::free(err);
  if (!g) return false;
  w = g->width;
  h = g->height;
  std::free(g);
  return true;
}

}  // namespace engine
