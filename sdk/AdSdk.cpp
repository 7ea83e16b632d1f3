#include "sdk/AdSdk.h"

const char* AdFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Rewarded: return "rewarded";
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Banner: return "banner";
  }
  // Reached only by a value outside the enum, as the switch covers its three formats.
  return "unknown";
}
