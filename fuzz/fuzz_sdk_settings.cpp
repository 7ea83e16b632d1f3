// libFuzzer target: any text as the SDK settings file (config/sdk_settings.json), read both by the
// bundle and by the desktop services.
#include "fuzz/FuzzSupport.h"
#include "sdk/SDKBundleSettings.h"
#include "sdk/sim/DesktopSdkConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::StartOnce();
  auto text = fuzz::Text(data, size);
  auto settings = SDKBundleSettings::Parse(text, "fuzz");
  (void)settings;
  DesktopSdkConfig config = DesktopSdkConfig::Parse(text, "fuzz");
  (void)config;
  return 0;
}
