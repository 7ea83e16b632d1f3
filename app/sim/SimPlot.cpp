#include "app/sim/SimPlot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#ifdef FG_HAVE_PLPLOT
#include <dlfcn.h>
#include <plplot.h>
#endif

#ifdef FG_HAVE_PLPLOT
namespace {

// Colour map 0: 0 background, 1 axes and text, 2 grid, then one colour per archetype.
constexpr int kAxis = 1, kGrid = 2, kFirstRun = 3;
const int kRunRgb[][3] = {{31, 119, 180}, {214, 39, 40}, {44, 160, 44}, {148, 103, 189}, {255, 127, 14}};
constexpr int kRunColours = sizeof kRunRgb / sizeof kRunRgb[0];

// The cairo driver draws its text with Pango, which keeps a font map per thread and fontconfig's
// patterns for as long as the process lives; plend1 does not release them. Once a chart is written
// they are released here (both libraries only if the driver loaded them), so that a drawing leaves
// nothing behind and the next one starts them afresh.
void ReleaseDriverFonts() {
  if (void* pango = dlopen("libpangocairo-1.0.so.0", RTLD_LAZY | RTLD_NOLOAD)) {
    using SetDefault = void (*)(void*);
    if (auto set = reinterpret_cast<SetDefault>(dlsym(pango, "pango_cairo_font_map_set_default"))) set(nullptr);
    dlclose(pango);
  }
  if (void* fc = dlopen("libfontconfig.so.1", RTLD_LAZY | RTLD_NOLOAD)) {
    using Fini = void (*)();
    if (auto fini = reinterpret_cast<Fini>(dlsym(fc, "FcFini"))) fini();
    dlclose(fc);
  }
}

double Log(double v) { return std::log10(std::max(v, 1.0)); }

struct Range {
  double lo = 0, hi = 1;
};

// Whole decades around the values, at least two wide.
Range Decades(const std::vector<SimRun>& runs, double hours, double SimSample::* field) {
  double lo = 1e300, hi = 0;
  for (const SimRun& r : runs)
    for (const SimSample& s : r.samples)
      if (s.t <= hours * 3600.0 && s.*field >= 1) {
        lo = std::min(lo, s.*field);
        hi = std::max(hi, s.*field);
      }
  if (hi <= 0) return {0, 2};
  Range d{std::floor(Log(lo)), std::ceil(Log(hi) + 0.3)};  // headroom above the highest line
  if (d.hi - d.lo < 2) d.hi = d.lo + 2;
  return d;
}

// Income right after time t in a run (the sample at or after t).
double IncomeAt(const SimRun& r, double t) {
  for (const SimSample& s : r.samples)
    if (s.t >= t) return s.income;
  return r.samples.empty() ? 1 : r.samples.back().income;
}

void Panel(const std::vector<SimRun>& runs, double hours, double SimSample::* field, const char* ylabel, bool markers,
           bool xlabels, double y0, double y1) {
  Range y = Decades(runs, hours, field);
  // Two hours or less read in minutes, longer runs in hours.
  const double unit = hours <= 2.0 ? 60.0 : 3600.0;
  plvpor(0.115, 0.97, y0, y1);
  plwind(0, hours * 3600.0 / unit, y.lo, y.hi);
  // A label every one, two or more decades, so that no more than about seven stand on the axis.
  const double step = std::max(1.0, std::ceil((y.hi - y.lo) / 7.0));
  plcol0(kGrid);
  plwidth(1);
  plbox("g", 0, 0, "g", step, 0);
  plcol0(kAxis);
  plwidth(1.5);
  plbox(xlabels ? "bcnst" : "bcst", 0, 0, "bcst", step, static_cast<PLINT>(step));
  // Decade labels written out (PLplot's own log labels stand at every decade and collide).
  for (double v = y.lo; v <= y.hi + 1e-9; v += step) {
    char text[24];
    std::snprintf(text, sizeof text, "10#u%d#d", static_cast<int>(v));
    plmtex("lv", 0.6, (v - y.lo) / (y.hi - y.lo), 1.0, text);
  }
  plmtex("l", 5.3, 0.5, 0.5, ylabel);
  if (xlabels) plmtex("b", 2.8, 0.5, 0.5, unit == 60.0 ? "game minutes" : "game hours");
  for (size_t i = 0; i < runs.size(); ++i) {
    const SimRun& r = runs[i];
    std::vector<PLFLT> xs, ys;
    for (const SimSample& s : r.samples) {
      if (s.t > hours * 3600.0) break;
      xs.push_back(s.t / unit);
      ys.push_back(Log(s.*field));
    }
    plcol0(kFirstRun + static_cast<int>(i % kRunColours));
    plwidth(2.5);
    if (xs.size() > 1) plline(static_cast<PLINT>(xs.size()), xs.data(), ys.data());
    if (!markers) continue;
    // A ring where each floor opened, the floor's number above it (world 2: "2-" before it).
    plwidth(1.5);
    plschr(0, 0.55);
    for (size_t w = 0; w < r.openedAt.size(); ++w)
      for (size_t f = 0; f < r.openedAt[w].size(); ++f) {
        double t = r.openedAt[w][f];
        if (t < 0 || t > hours * 3600.0) continue;
        PLFLT x = t / unit, yy = Log(IncomeAt(r, t + 1));
        plpoin(1, &x, &yy, w == 0 ? 4 : 6);
        char label[16];
        std::snprintf(label, sizeof label, w == 0 ? "%zu" : "2-%zu", f);
        const double lift = (y.hi - y.lo) * 0.04;
        plptex(x, yy + lift < y.hi ? yy + lift : yy - 1.6 * lift, 1, 0, 0.5, label);
      }
    plschr(0, 0.85);
  }
}

}  // namespace
#endif

bool PlotRuns(const std::vector<SimRun>& runs, const std::string& pngPath, double limitHours, std::string* error) {
#ifdef FG_HAVE_PLPLOT
  double hours = 0;
  for (const SimRun& r : runs)
    if (!r.samples.empty()) hours = std::max(hours, r.samples.back().t / 3600.0);
  if (limitHours > 0) hours = std::min(hours, limitHours);
  if (hours <= 0) {
    if (error) *error = "no run has samples to draw";
    return false;
  }
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::path dir = fs::path(pngPath).parent_path(); !dir.empty()) fs::create_directories(dir, ec);
  // Check the file can be made before PLplot tries (it only prints a line when it cannot).
  if (FILE* f = std::fopen(pngPath.c_str(), "wb")) {
    std::fclose(f);
  } else {
    if (error) *error = "cannot write " + pngPath;
    return false;
  }
  PLINT stream = 0;
  plmkstrm(&stream);
  plsdev("pngcairo");
  plsfnam(pngPath.c_str());
  plsetopt("geometry", "1200x800");
  plscolbg(255, 255, 255);
  plscmap0n(kFirstRun + kRunColours);
  plscol0(kAxis, 30, 30, 30);
  plscol0(kGrid, 225, 225, 225);
  for (int i = 0; i < kRunColours; ++i) plscol0(kFirstRun + i, kRunRgb[i][0], kRunRgb[i][1], kRunRgb[i][2]);
  plinit();
  pladv(0);
  plschr(0, 0.85);

  Panel(runs, hours, &SimSample::money, "money", false, false, 0.56, 0.92);
  // The legend names each archetype (with its options) in its colour.
  std::vector<std::string> names;
  std::vector<PLINT> opts, colours, styles;
  std::vector<PLFLT> widths;
  for (size_t i = 0; i < runs.size(); ++i) {
    names.push_back(runs[i].bot + (runs[i].ads ? " + ads" : ""));
    opts.push_back(PL_LEGEND_LINE);
    colours.push_back(kFirstRun + static_cast<PLINT>(i % kRunColours));
    styles.push_back(1);
    widths.push_back(2.5);
  }
  std::vector<const char*> texts;
  for (auto& n : names) texts.push_back(n.c_str());
  PLFLT legendW = 0, legendH = 0;
  pllegend(&legendW, &legendH, PL_LEGEND_BACKGROUND | PL_LEGEND_BOUNDING_BOX,
           PL_POSITION_TOP | PL_POSITION_LEFT | PL_POSITION_INSIDE, 0.02, 0.03, 0.06, 0, kAxis, 1, 0, 0,
           static_cast<PLINT>(texts.size()), opts.data(), 1.0, 1.0, 1.8, 0.0, colours.data(), texts.data(), nullptr,
           nullptr, nullptr, nullptr, colours.data(), styles.data(), widths.data(), nullptr, nullptr, nullptr,
           nullptr);
  plcol0(kAxis);
  plschr(0, 1.1);
  plmtex("t", 1.2, 0.5, 0.5, "Floorguard pacing: money and income by archetype");
  plschr(0, 0.85);

  Panel(runs, hours, &SimSample::income, "income per second", true, true, 0.13, 0.5);
  plcol0(kAxis);
  plschr(0, 0.7);
  plmtex("t", 0.8, 1.0, 1.0, "o floor opened (its number; 2-n: world 2's floor n)");
  plend1();
  ReleaseDriverFonts();
  if (!fs::exists(pngPath, ec) || fs::file_size(pngPath, ec) == 0) {
    if (error) *error = "PLplot wrote nothing to " + pngPath + " (is the cairo driver, plplot-driver-cairo, installed?)";
    return false;
  }
  return true;
#else
  (void)runs;
  (void)pngPath;
  (void)limitHours;
  if (error) *error = "this build has no PLplot (install libplplot-dev and plplot-driver-cairo, then rebuild)";
  return false;
#endif
}
