// The radiation pattern as two polar plots side by side: the elevation cut broadside to the
// wire (a half circle, horizon to horizon through the zenith) and the azimuth cut at the
// takeoff angle (a full circle, 0 degrees along the wire, broadside up). Both are on the
// ARRL log-periodic grid: the radius falls to 0.89 of itself for every 2 dB below the peak,
// so the main lobe keeps its shape and -30 dB is still distinct from the centre
// (the ARRL Antenna Book's polar grid). The rings are labelled in dB relative to the peak,
// and the peak is stated in dBi.
#pragma once

#include <string>
#include <vector>

#include "chart/style.h"
#include "platform/vector_canvas.h"

namespace dipole::chart {

struct PolarSample {
  double angleDeg = 0;
  // A null (-infinity, or pattern::kNullDbi) lies at the centre; NaN breaks the outline.
  double gainDbi = 0;
};

struct PatternPlotData {
  std::string title;
  std::vector<std::string> captions;  // lines under the plots
  // Elevation above the horizon, 0..180 across the zenith; a cut that stops at 90 is
  // mirrored (a horizontal dipole's broadside cut is symmetric about the zenith).
  std::vector<PolarSample> elevation;
  // Azimuth from the wire's axis, 0..360 (a cut that stops at 180 is mirrored, one that
  // stops short of 360 is closed), at takeoffDeg elevation.
  std::vector<PolarSample> azimuth;
  double peakDbi = 0;     // 0 dB of both grids
  double takeoffDeg = 0;  // elevation of the peak
};

// Fraction of the outer ring's radius at `relativeDb` (<= 0) below the peak.
double ArrlRadius(double relativeDb);

struct PolarLayout {
  Point elevationCentre;  // the middle of the horizon line
  double elevationRadius = 0;
  Point azimuthCentre;
  double azimuthRadius = 0;
  double peakDbi = 0;

  Point ElevationPoint(double elevationDeg, double gainDbi) const;
  Point AzimuthPoint(double azimuthDeg, double gainDbi) const;
};
// `textRow` as TextRowOf gives it: the captions then have a row a line.
PolarLayout PatternPlotLayout(const PatternPlotData& data, double width, double height,
                              double textRow = 0);

void DrawPatternPlot(platform::VectorCanvas& canvas, const PatternPlotData& data);

}  // namespace dipole::chart
