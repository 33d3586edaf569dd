#include "plot/captions.h"

#include "font/stroke.h"
#include "platform/rounding.h"

namespace dipole::plot {

std::array<Caption, 4> CaptionLines(const PlotFrame& frame, const PlotLayout& layout,
                                    const PlotCaptions& captions) {
  const Real hs = frame.frameTop / Real(3.7f);
  return {{
      {captions.title, ToInt16(frame.frameTop - 3 * hs), layout.titleSize},
      {captions.subtitle, ToInt16(frame.frameTop - 2 * hs), layout.subtitleSize},
      {"Y: " + captions.yCaption, ToInt16(frame.frameTop - hs), layout.yCaptionSize},
      {captions.xCaption, ToInt16(frame.frameBottom + 2 * hs), layout.xCaptionSize},
  }};
}

Caption ClosingPrompt(const DisplayConfig& config) {
  return {kClosingPrompt, ToInt16(Real(0.96f) * config.screenHeight), Real(1.25f)};
}

void DrawCaption(platform::Graphics& graphics, const DisplayConfig& config,
                 const Caption& caption) {
  font::DrawText(graphics, caption.text, 0, caption.baseline, caption.size, config.screenWidth);
}

}  // namespace dipole::plot
