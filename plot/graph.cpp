#include "plot/graph.h"

#include <string>

#include "platform/data_files.h"
#include "platform/runtime_error.h"
#include "plot/axes.h"
#include "plot/captions.h"
#include "plot/curves.h"
#include "plot/data_file.h"
#include "plot/display_config.h"
#include "plot/frame.h"
#include "plot/layout_items.h"
#include "plot/warning.h"

namespace dipole::plot {

namespace {

// The arrays' bytes held on the memory meter for as long as the arrays live.
class HeldStorage {
 public:
  HeldStorage(platform::MemoryMeter& meter, std::size_t bytes) : meter_(meter), bytes_(bytes) {
    meter_.Acquire(bytes_);
  }
  ~HeldStorage() { meter_.Release(bytes_); }
  HeldStorage(const HeldStorage&) = delete;
  HeldStorage& operator=(const HeldStorage&) = delete;

 private:
  platform::MemoryMeter& meter_;
  std::size_t bytes_;
};

std::filesystem::path ConfigPath(const platform::Machine& machine, const PlotSources& sources) {
  if (!sources.configFile.empty()) return sources.configFile;
  return platform::LocateDataFile(machine, "HDWRE.CFG");
}

// Only ascending abscissae pass: the first must be the smallest and the last the largest.
// Rows in between are not compared.
bool AbscissaeInOrder(const DataScan& scan, const PlotData& data) {
  if (data.abscissae.empty()) return true;
  return data.abscissae.front() == scan.xMin && data.abscissae.back() == scan.xMax;
}

}  // namespace

static PlotOutcome PlotFromFiles(platform::Machine& machine, const PlotSources& sources) {
  machine.ShowFreeMemory();
  const std::filesystem::path configPath = ConfigPath(machine, sources);
  const DisplayConfig config = ReadDisplayConfig(configPath);
  const DataScan scan = ScanDataFile(sources.dataFile);

  HeldStorage held(machine.memory, PlotDataBytes(scan.pointCount, scan.curveCount));
  PlotData data = AllocatePlotData(scan.pointCount, scan.curveCount);
  machine.ShowFreeMemory();
  const PlotLayout layout = LoadDataFile(sources.dataFile, scan, data);

  if (!AbscissaeInOrder(scan, data)) {
    return ShowPlotWarning(machine, kWarningNotMonotonic, sources.interactive);
  }
  const PlotScale scale = ComputeScale(scan, layout);
  if (scale.xSpan == 0) return ShowPlotWarning(machine, kWarningXData, sources.interactive);
  // Every value of every curve the same: the vertical mapping would divide by zero.
  if (scale.ySpan == 0) return ShowPlotWarning(machine, kWarningYData, sources.interactive);

  const PlotFrame frame = ComputeFrame(config, layout);
  platform::Graphics& graphics = machine.graphics;
  try {
    graphics.SetScreenMode(config.screenMode);
    graphics.ClearScreen();  // mode 0, the text screen, fails here, before anything is drawn
  } catch (const RunTimeError& error) {
    // The graphics layer knows nothing of files; say which file named which mode.
    throw RunTimeError(error.number(), configPath.string() + ": graphics mode " +
                                           std::to_string(config.screenMode) +
                                           " is not one of 1, 2, 3, 7 to 12 (" + error.what() +
                                           ")");
  }
  graphics.DrawBox(frame.frameLeft, frame.frameTop, frame.frameRight, frame.frameBottom);
  DrawAxes(graphics, frame, layout, scale);
  DrawCurves(graphics, frame, scale, data);
  for (const Caption& caption : CaptionLines(frame, layout, scan.captions)) {
    DrawCaption(graphics, config, caption);
  }
  DrawCaption(graphics, config, ClosingPrompt(config));

  if (sources.interactive) {
    machine.keyboard.TakeKey();     // drops one press made while the graph was drawn
    machine.keyboard.WaitForKey();  // and leaves the closing one waiting for the caller
  }
  return PlotOutcome{true, {}};
}

PlotOutcome PlotGraph(platform::Machine& machine, const PlotSources& sources) {
  try {
    return PlotFromFiles(machine, sources);
  } catch (const LayoutItemError& error) {
    // The layout and the font know nothing of files; say which one held the items.
    throw RunTimeError(error.number(), sources.dataFile.string() + ": " + error.what());
  }
}

}  // namespace dipole::plot
