/*
 * Builds the desktop settings by starting from the defaults and overwriting one field at a time
 * with values that pass their check. Load fetches the text and hands it to Parse, which walks from
 * the root to "desktop" and on to "adNetwork". A missing or malformed level ends the walk but
 * keeps what was read before it.
 */
#include "sdk/sim/DesktopSdkConfig.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/text/NumText.h"
#include "sdk/QelLog.h"
#include "sdk/SDKBundleSettings.h"

namespace {

constexpr const char* kTag = "DesktopSdkConfig";
using json = nlohmann::json;

// Leaves `out` as it was unless the value is finite and within min to max, both included. A
// missing key is silent; a bad value is logged.
template <class T>
void ReadNumber(const json& j, const char* key, T& out, double min, double max, std::string_view source) {
  auto it = j.find(key);
  if (it == j.end()) return;
  if (it->is_number()) {
    // The range is checked before the cast, since converting an out-of-range double to an integer
    // is undefined. Integer fields lose the fraction: 7.9 becomes 7.
    double v = it->get<double>();
    if (std::isfinite(v) && v >= min && v <= max) {
      out = static_cast<T>(v);
      return;
    }
  }
  QelLog::LogE(kTag, std::string(source) + ": \"" + key + "\" must be a number from " + eng::ToText(min) + " to " +
                         eng::ToText(max) + "; keeping the default");
}

}  // namespace

DesktopSdkConfig DesktopSdkConfig::Load() {
  auto asset = eng::Resources::LoadText(SDKBundleSettings::kResourcePath);
  if (!asset) return DesktopSdkConfig{};
  return Parse(asset->text, SDKBundleSettings::kResourcePath);
}

DesktopSdkConfig DesktopSdkConfig::Parse(std::string_view text, std::string_view source) {
  DesktopSdkConfig c;
  // With exceptions turned off, malformed text comes back as a discarded value.
  json root = json::parse(text.begin(), text.end(), nullptr, false);
  if (root.is_discarded() || !root.is_object()) return c;  // the bundle settings report it
  auto desk = root.find("desktop");
  if (desk == root.end()) return c;
  if (!desk->is_object()) {
    QelLog::LogE(kTag, std::string(source) + ": \"desktop\" must be an object; using the defaults");
    return c;
  }
  ReadNumber(*desk, "socialInitDelaySeconds", c.socialInitDelaySeconds, 0.0, 3600.0, source);
  auto net = desk->find("adNetwork");
  if (net == desk->end()) return c;
  if (!net->is_object()) {
    QelLog::LogE(kTag, std::string(source) + ": \"adNetwork\" must be an object; using the defaults");
    return c;
  }
  SimAdNetworkConfig& a = c.adNetwork;
  ReadNumber(*net, "fillRate", a.fillRate, 0.0, 1.0, source);
  ReadNumber(*net, "loadLatencySeconds", a.loadLatencySeconds, 0.0, 600.0, source);
  ReadNumber(*net, "rewardedSeconds", a.rewardedSeconds, 0.0, 600.0, source);
  ReadNumber(*net, "interstitialSeconds", a.interstitialSeconds, 0.0, 600.0, source);
  // The upper bound is the largest uint32_t, so the cast fits.
  ReadNumber(*net, "seed", a.seed, 0.0, 4294967295.0, source);
  ReadNumber(*net, "rewardedValueMicros", a.rewardedValueMicros, 0.0, 1e12, source);
  ReadNumber(*net, "interstitialValueMicros", a.interstitialValueMicros, 0.0, 1e12, source);
  ReadNumber(*net, "bannerValueMicros", a.bannerValueMicros, 0.0, 1e12, source);
  return c;
}
