/* Stands in for xscreensaver in the tests: makes a plain X window of the given size, prints
 * its id (0x hex, as xscreensaver passes it) and then obeys lines on stdin:
 *   resize W H     resize the window
 * It closes the window and ends at the end of stdin.
 * Usage: host_window WIDTH HEIGHT */
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: host_window WIDTH HEIGHT\n");
    return 2;
  }
  const int w = atoi(argv[1]), h = atoi(argv[2]);
  Display* d = XOpenDisplay(NULL);
  if (!d) {
    fprintf(stderr, "host_window: cannot open display\n");
    return 1;
  }
  const int screen = DefaultScreen(d);
  Window win = XCreateSimpleWindow(d, RootWindow(d, screen), 0, 0, (unsigned)w, (unsigned)h, 0,
                                   BlackPixel(d, screen), BlackPixel(d, screen));
  XStoreName(d, win, "xscreensaver host");
  XMapWindow(d, win);
  XSync(d, False);
  printf("0x%lx\n", (unsigned long)win);
  fflush(stdout);
  char line[128];
  while (fgets(line, sizeof line, stdin)) {
    int nw = 0, nh = 0;
    if (sscanf(line, "resize %d %d", &nw, &nh) == 2 && nw > 0 && nh > 0) {
      XResizeWindow(d, win, (unsigned)nw, (unsigned)nh);
      XSync(d, False);
      printf("resized\n");
      fflush(stdout);
    }
  }
  XDestroyWindow(d, win);
  XCloseDisplay(d);
  return 0;
}
