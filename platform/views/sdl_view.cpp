#include "platform/views/sdl_view.h"

#include <dlfcn.h>

#include <algorithm>
#include <vector>

#include "platform/views/area_scale.h"
#include "platform/views/sdl_library.h"

namespace dipole::platform::views {
namespace {

constexpr double kDesktopShare = 0.8;  // of the desktop the window takes at first

// The descriptor of the window's display connection, or -1.
int ConnectionFd(const SdlLibrary& sdl, SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!sdl.GetWindowWMInfo(window, &info)) return -1;
#if defined(SDL_VIDEO_DRIVER_X11)
  if (info.subsystem == SDL_SYSWM_X11) return ConnectionNumber(info.info.x11.display);
#endif
#if defined(SDL_VIDEO_DRIVER_WAYLAND)
  if (info.subsystem == SDL_SYSWM_WAYLAND) {
    // SDL loads the Wayland client library itself; borrow its wl_display_get_fd.
    void* library = dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_NOLOAD);
    if (library == nullptr) return -1;
    using GetFd = int (*)(struct wl_display*);
    auto getFd = reinterpret_cast<GetFd>(dlsym(library, "wl_display_get_fd"));
    int fd = getFd != nullptr ? getFd(info.info.wl.display) : -1;
    dlclose(library);
    return fd;
  }
#endif
  return -1;
}

}  // namespace

SdlView::~SdlView() {
  Hide();
  sdl_.QuitSubSystem(SDL_INIT_VIDEO);
  sdl_.Quit();
}

void SdlView::Open() {
  SDL_DisplayMode desktop;
  GridSize area{800, 600};
  if (sdl_.GetDesktopDisplayMode(0, &desktop) == 0) {
    area = {static_cast<int>(desktop.w * kDesktopShare),
            static_cast<int>(desktop.h * kDesktopShare)};
  }
  GridSize size = FitFourByThree(area, 1.0);
  window_ = sdl_.CreateWindow("dipole", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              std::max(size.width, 64), std::max(size.height, 48),
                              SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
  if (window_ == nullptr) return;  // nothing on view; the terminal still takes keys
  sdl_.StopTextInput();
  eventFd_ = ConnectionFd(sdl_, window_);
}

void SdlView::Show(const Framebuffer& pixels) {
  picture_ = pixels;
  if (window_ == nullptr) Open();
  Render();
}

void SdlView::Hide() {
  if (window_ != nullptr) sdl_.DestroyWindow(window_);
  window_ = nullptr;
  eventFd_ = -1;
}

uint64_t SdlView::NativeWindow() const {
  if (window_ == nullptr) return 0;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!sdl_.GetWindowWMInfo(window_, &info)) return 0;
#if defined(SDL_VIDEO_DRIVER_X11)
  if (info.subsystem == SDL_SYSWM_X11) return info.info.x11.window;
#endif
  return 0;
}

void SdlView::Render() {
  if (window_ == nullptr) return;
  SDL_Surface* screen = sdl_.GetWindowSurface(window_);  // renewed after a resize
  if (screen == nullptr) return;
  sdl_.FillRect(screen, nullptr, sdl_.MapRGB(screen->format, 0, 0, 0));
  GridSize fit = FitFourByThree({screen->w, screen->h}, 1.0);
  if (fit.width > 0 && fit.height > 0) {
    SDL_Surface* image =
        sdl_.CreateRGBSurfaceWithFormat(0, fit.width, fit.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (image != nullptr) {
      std::vector<uint8_t> dots = ScaleByArea(picture_, fit);
      sdl_.LockSurface(image);
      for (int y = 0; y < fit.height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(image->pixels) +
                                                static_cast<std::ptrdiff_t>(y) * image->pitch);
        for (int x = 0; x < fit.width; ++x) {
          row[x] = dots[static_cast<std::size_t>(y) * fit.width + x] ? 0xFFFFFFFFu : 0xFF000000u;
        }
      }
      sdl_.UnlockSurface(image);
      SDL_Rect at{(screen->w - fit.width) / 2, (screen->h - fit.height) / 2, fit.width, fit.height};
      sdl_.UpperBlit(image, nullptr, screen, &at);
      sdl_.FreeSurface(image);
    }
  }
  sdl_.UpdateWindowSurface(window_);
}

bool SdlView::PumpEvents() {
  bool pressed = false;
  bool again = true;
  // Drawing talks to the display and may read further events off the connection, so after
  // a redraw the queue is drained once more: nothing may be left unseen behind EventFd.
  while (again) {
    again = false;
    bool redraw = false;
    bool closed = false;
    SDL_Event event;
    while (sdl_.PollEvent(&event)) {
      if (event.type == SDL_KEYDOWN) pressed = true;
      if (event.type == SDL_QUIT) closed = true;
      if (event.type == SDL_WINDOWEVENT) {
        switch (event.window.event) {
          case SDL_WINDOWEVENT_CLOSE:
            closed = true;
            break;
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_RESIZED:
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_RESTORED:
            redraw = true;
            break;
          default:
            break;
        }
      }
    }
    if (closed) {
      // Closing the window is the key press that ends the wait; nobody is left stuck.
      Hide();
      pressed = true;
    } else if (redraw) {
      Render();
      again = true;
    }
  }
  return pressed;
}

}  // namespace dipole::platform::views
