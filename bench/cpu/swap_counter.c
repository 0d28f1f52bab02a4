/* Preloaded into a GL program, counts the frames it presents (glXSwapBuffers and
 * eglSwapBuffers) and keeps the count, as text, in the file named by SWAP_COUNT_FILE.
 * Lets a benchmark tell a program's real frame rate from the outside. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

static unsigned long frames;

static void note_frame(void) {
  static int fd = -2;
  if (fd == -2) {
    const char* path = getenv("SWAP_COUNT_FILE");
    fd = path ? open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644) : -1;
  }
  ++frames;
  if (fd < 0) return;
  char text[32];
  const int n = snprintf(text, sizeof text, "%020lu\n", frames);  /* fixed width: no truncation needed */
  if (pwrite(fd, text, (size_t)n, 0) != n) { /* the count is advisory */ }
}

void glXSwapBuffers(void* display, unsigned long drawable) {
  static void (*real)(void*, unsigned long);
  if (!real) real = (void (*)(void*, unsigned long))dlsym(RTLD_NEXT, "glXSwapBuffers");
  note_frame();
  if (real) real(display, drawable);
}

unsigned int eglSwapBuffers(void* display, void* surface) {
  static unsigned int (*real)(void*, void*);
  if (!real) real = (unsigned int (*)(void*, void*))dlsym(RTLD_NEXT, "eglSwapBuffers");
  note_frame();
  return real ? real(display, surface) : 0;
}
