/*
 * Maps the progression, ad action and ad type enums to static string literals, so callers may keep
 * the pointers and must not free them.
 */
#include "sdk/AnalyticsService.h"

const char* ProgressionStatusName(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::Start: return "Start";
    case ProgressionStatus::Complete: return "Complete";
    case ProgressionStatus::Fail: return "Fail";
  }
  // Reached only by a value outside the enumerators, such as 3 cast to ProgressionStatus.
  return "Undefined";
}

const char* AdActionName(AdAction action) {
  switch (action) {
    case AdAction::Clicked: return "Clicked";
    case AdAction::Show: return "Show";
    case AdAction::FailedShow: return "FailedShow";
    case AdAction::RewardReceived: return "RewardReceived";
    case AdAction::Request: return "Request";
    case AdAction::Loaded: return "Loaded";
  }
  return "Undefined";
}

// Leaving out a default label lets compilers warn when a new enumerator has no case.
const char* AdTypeName(AdType type) {
  switch (type) {
    case AdType::Video: return "Video";
    case AdType::RewardedVideo: return "RewardedVideo";
    case AdType::Playable: return "Playable";
    case AdType::Interstitial: return "Interstitial";
    case AdType::OfferWall: return "OfferWall";
    case AdType::Banner: return "Banner";
  }
  return "Undefined";
}
