/* Starts a program under the X server of $DISPLAY and waits until it maps its first top-level
 * window. Prints the milliseconds from the start to that moment and the program's peak resident
 * memory (kB) at that moment, then ends the program. Used by scripts/bench, the same way for
 * every program it compares. Usage: window_probe PROGRAM [ARGUMENT]... */
#define _GNU_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double NowMs(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

static long PeakKb(pid_t pid) {
  char path[64], line[256];
  snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
  FILE* status = fopen(path, "r");
  long kb = -1;
  if (status == NULL) return -1;
  while (fgets(line, sizeof line, status) != NULL) {
    if (strncmp(line, "VmHWM:", 6) == 0) kb = strtol(line + 6, NULL, 10);
  }
  fclose(status);
  return kb;
}

/* The process that owns a window, as it says itself; 0 when it does not say. */
static long WindowPid(Display* display, Window window) {
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = NULL;
  long pid = 0;
  Atom net_wm_pid = XInternAtom(display, "_NET_WM_PID", False);
  if (XGetWindowProperty(display, window, net_wm_pid, 0, 1, False, XA_CARDINAL, &type, &format,
                         &count, &after, &data) == Success &&
      data != NULL && count == 1 && format == 32)
    pid = (long)*(unsigned long*)data;
  if (data != NULL) XFree(data);
  return pid;
}

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: window_probe PROGRAM [ARGUMENT]...\n");
    return 2;
  }
  Display* display = XOpenDisplay(NULL);
  if (display == NULL) {
    fprintf(stderr, "window_probe: no X display\n");
    return 1;
  }
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);
  const double start = NowMs();
  const pid_t child = fork();
  if (child == 0) {
    execvp(argv[1], argv + 1);
    _exit(127);
  }
  const int fd = ConnectionNumber(display);
  int status = 1;
  for (;;) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type != MapNotify || event.xmap.override_redirect) continue;
      const long owner = WindowPid(display, event.xmap.window);
      if (owner != 0 && owner != child) continue;
      const double ms = NowMs() - start;
      printf("%.1f %ld\n", ms, PeakKb(child));
      status = 0;
      goto done;
    }
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(fd, &readable);
    struct timeval wait = {0, 100000};
    select(fd + 1, &readable, NULL, NULL, &wait);
    if (waitpid(child, NULL, WNOHANG) == child) {
      fprintf(stderr, "window_probe: %s ended without a window\n", argv[1]);
      return 1;
    }
    if (NowMs() - start > 30000) {
      fprintf(stderr, "window_probe: %s showed no window within 30 s\n", argv[1]);
      break;
    }
  }
done:
  kill(child, SIGTERM);
  waitpid(child, NULL, 0);
  XCloseDisplay(display);
  return status;
}
