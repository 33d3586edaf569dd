// The graphics screen in an SDL2 window: white on black, scaled to the picture of a 4:3
// monitor whatever the mode, letterboxed in a resizable window titled "dipole".
//
// Waiting for a key: call PumpEvents() before each poll of EventFd(); events already read
// from the display connection (by drawing, say) are not signalled on the descriptor again.
#pragma once

#include <cstdint>

#include "platform/framebuffer.h"
#include "platform/graphics_view.h"

struct SDL_Window;

namespace dipole::platform::views {

struct SdlLibrary;

class SdlView : public GraphicsView {
 public:
  // SDL's video subsystem must be running (started through `sdl`); the view shuts it down
  // when destroyed.
  explicit SdlView(const SdlLibrary& sdl) : sdl_(sdl) {}
  ~SdlView() override;
  SdlView(const SdlView&) = delete;
  SdlView& operator=(const SdlView&) = delete;

  void Show(const Framebuffer& pixels) override;  // opens the window on first use
  void Hide() override;                           // closes the window
  int EventFd() const override { return eventFd_; }
  bool PumpEvents() override;
  bool UsesTerminal() const override { return false; }

  // The window's native (X11) id while it is open, else 0; tests find it by this.
  uint64_t NativeWindow() const;

 private:
  void Open();
  void Render();
  const SdlLibrary& sdl_;
  SDL_Window* window_ = nullptr;
  Framebuffer picture_;  // what the window shows, kept for exposes and resizes
  int eventFd_ = -1;
};

}  // namespace dipole::platform::views
