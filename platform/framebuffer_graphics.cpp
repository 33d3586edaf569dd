// The graphics screen over a framebuffer. Mode 0 keeps the last picture readable through
// Pixels() (so a batch run can still save the graph after returning to the text screen);
// entering a graphics mode clears it.
#include "platform/framebuffer_graphics.h"

#include "platform/runtime_error.h"

namespace dipole::platform {
namespace {

[[noreturn]] void IllegalFunctionCall() {
  throw RunTimeError(RunTimeError::kIllegalFunctionCall, "Illegal function call");
}

}  // namespace

ModeSize NativeSize(int16_t mode) {
  switch (mode) {
    case 1:
    case 7:
      return {320, 200};
    case 2:
    case 8:
      return {640, 200};
    case 3:
      return {720, 348};
    case 9:
    case 10:
      return {640, 350};
    case 11:
    case 12:
      return {640, 480};
    default:
      IllegalFunctionCall();
  }
}

void FramebufferGraphics::SetScreenMode(int16_t mode) {
  if (mode != 0) {
    ModeSize size = NativeSize(mode);  // an unknown mode throws before anything changes
    frame_ = Framebuffer(size.width, size.height);
  }
  mode_ = mode;
  currentX_ = 0;
  currentY_ = 0;
}

void FramebufferGraphics::NoteText(const TextNote& note) {
  if (mode_ != 0) frame_.AddNote(note);
}

void FramebufferGraphics::ClearScreen() {
  RequireGraphicsMode();
  frame_.Clear();
}

void FramebufferGraphics::DrawLine(Real x1, Real y1, Real x2, Real y2, uint16_t style) {
  RequireGraphicsMode();
  DrawSegment(frame_, x1, y1, x2, y2, style);
  currentX_ = x2;
  currentY_ = y2;
}

void FramebufferGraphics::DrawLineTo(Real x, Real y, uint16_t style) {
  DrawLine(currentX_, currentY_, x, y, style);
}

// The sides run (x1,y1)-(x2,y1)-(x2,y2)-(x1,y2)-(x1,y1); the current point is then the
// second corner (x2, y2), the point the caller named last.
void FramebufferGraphics::DrawBox(Real x1, Real y1, Real x2, Real y2) {
  RequireGraphicsMode();
  DrawSegment(frame_, x1, y1, x2, y1, kStyleSolid);
  DrawSegment(frame_, x2, y1, x2, y2, kStyleSolid);
  DrawSegment(frame_, x2, y2, x1, y2, kStyleSolid);
  DrawSegment(frame_, x1, y2, x1, y1, kStyleSolid);
  currentX_ = x2;
  currentY_ = y2;
}

void FramebufferGraphics::RequireGraphicsMode() const {
  if (mode_ == 0) IllegalFunctionCall();
}

}  // namespace dipole::platform
