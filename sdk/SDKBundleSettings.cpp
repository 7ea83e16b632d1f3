/*
 * Turns the JSON settings text into an SDKBundleSettings object that callers can only read. Load
 * fetches the text resource and Parse does the work: it rejects anything but a JSON object, starts
 * from the struct's defaults, and lets a small reader per value type overwrite a field when its
 * key holds a fitting value. A bad field costs an error line and keeps its default, so the rest
 * still loads. At the end unknown keys are reported.
 */
#include "sdk/SDKBundleSettings.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/text/NumText.h"
#include "sdk/QelLog.h"

namespace {

constexpr const char* kTag = "SDKBundleSettings";
using json = nlohmann::json;

// Callers must keep the values of text settings out of what, since it goes to the log.
void Problem(std::string_view source, const std::string& what) {
  QelLog::LogE(kTag, std::string(source) + ": " + what);
}

// A missing key is no error. A null is one, unlike in ReadString, and so is 0 or a quoted "true",
// as only a JSON boolean is taken.
void ReadBool(const json& j, const char* key, bool& out, std::string_view source) {
  auto it = j.find(key);
  if (it == j.end()) return;
  if (it->is_boolean())
    out = it->get<bool>();
  else
    Problem(source, std::string("\"") + key + "\" must be true or false; keeping " + (out ? "true" : "false"));
}

void ReadString(const json& j, const char* key, std::string& out, std::string_view source) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return;
  // The value itself is not repeated: it may be a key or an id.
  if (it->is_string())
    out = it->get<std::string>();
  else
    Problem(source, std::string("\"") + key + "\" must be a text");
}

void ReadSeconds(const json& j, const char* key, float& out, std::string_view source) {
  auto it = j.find(key);
  if (it == j.end()) return;
  // The type test comes first because get<double>() throws on a text. 0 passes, while -1 or a
  // quoted "20" leaves out as it was, so the interval stays 15.
  if (it->is_number() && std::isfinite(it->get<double>()) && it->get<double>() >= 0.0)
    out = it->get<float>();
  else
    Problem(source, std::string("\"") + key + "\" must be a number of seconds, 0 or more; keeping " +
                        eng::ToText(out));
}

}  // namespace

std::shared_ptr<const SDKBundleSettings> SDKBundleSettings::Load() {
  auto asset = eng::Resources::LoadText(kResourcePath);
  if (!asset) return nullptr;
  return Parse(asset->text, kResourcePath);
}

std::shared_ptr<const SDKBundleSettings> SDKBundleSettings::Parse(std::string_view text, std::string_view source) {
  // The last argument turns exceptions off: a syntax error comes back as a discarded value, tested
  // below.
  json j = json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    Problem(source, j.is_discarded() ? "not valid JSON" : "must be a JSON object");
    return nullptr;
  }
  auto s = std::make_shared<SDKBundleSettings>();
  ReadBool(j, "enableFPS", s->enableFPS, source);
  ReadString(j, "analyticsAndroidGameKey", s->analyticsAndroidGameKey, source);
  ReadString(j, "analyticsAndroidSecretKey", s->analyticsAndroidSecretKey, source);
  ReadString(j, "analyticsIosGameKey", s->analyticsIosGameKey, source);
  ReadString(j, "analyticsIosSecretKey", s->analyticsIosSecretKey, source);
  ReadString(j, "socialAppId", s->socialAppId, source);
  ReadBool(j, "enableAd", s->enableAd, source);
  ReadSeconds(j, "interstitialIntervalTime", s->interstitialIntervalTime, source);
  ReadSeconds(j, "interstitialFirstDelayTime", s->interstitialFirstDelayTime, source);
  ReadString(j, "androidAdAppID", s->androidAdAppID, source);
  ReadString(j, "androidRewardAdUnitID", s->androidRewardAdUnitID, source);
  ReadString(j, "androidInterstitialAdUnitID", s->androidInterstitialAdUnitID, source);
  ReadString(j, "androidBannerAdUnitID", s->androidBannerAdUnitID, source);
  ReadString(j, "iOSAdAppID", s->iOSAdAppID, source);
  ReadString(j, "iOSRewardAdUnitID", s->iOSRewardAdUnitID, source);
  ReadString(j, "iOSInterstitialAdUnitID", s->iOSInterstitialAdUnitID, source);
  ReadString(j, "iOSBannerAdUnitID", s->iOSBannerAdUnitID, source);
  // Not read through ReadString, which needs a plain string: EditorIdfa is optional, so an absent
  // or null key leaves it without a value, distinct from a stored empty text.
  if (auto it = j.find("EditorIdfa"); it != j.end() && !it->is_null()) {
    if (it->is_string())
      s->EditorIdfa = it->get<std::string>();
    else
      Problem(source, "\"EditorIdfa\" must be a text");
  }
  // Must list each key read above, or a valid setting is reported as unknown. "desktop" is
  // accepted here but not read by Parse.
  static const char* const known[] = {"enableFPS",
                                      "analyticsAndroidGameKey",
                                      "analyticsAndroidSecretKey",
                                      "analyticsIosGameKey",
                                      "analyticsIosSecretKey",
                                      "socialAppId",
                                      "enableAd",
                                      "interstitialIntervalTime",
                                      "interstitialFirstDelayTime",
                                      "androidAdAppID",
                                      "androidRewardAdUnitID",
                                      "androidInterstitialAdUnitID",
                                      "androidBannerAdUnitID",
                                      "iOSAdAppID",
                                      "iOSRewardAdUnitID",
                                      "iOSInterstitialAdUnitID",
                                      "iOSBannerAdUnitID",
                                      "EditorIdfa",
                                      "desktop"};
  // Keys are compared exactly, so "enablefps" draws the warning and does not touch enableFPS.
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool isKnown = false;
    for (const char* k : known) isKnown = isKnown || it.key() == k;
    // A misspelt switch would silently keep its default: say so.
    if (!isKnown) QelLog::LogW(kTag, std::string(source) + ": unknown setting \"" + it.key() + "\" ignored");
  }
  return s;
}
