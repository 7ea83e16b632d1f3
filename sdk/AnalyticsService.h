#pragma once
// What the bundle needs from an analytics service: named design events (parts of a name are
// separated by ":"), progression events, ad events and ad impressions.
#include <optional>
#include <string>

#include "sdk/AdSdk.h"

enum class ProgressionStatus { Start, Complete, Fail };
enum class AdAction { Clicked, Show, FailedShow, RewardReceived, Request, Loaded };
enum class AdType { Video, RewardedVideo, Playable, Interstitial, OfferWall, Banner };

const char* ProgressionStatusName(ProgressionStatus status);
const char* AdActionName(AdAction action);
const char* AdTypeName(AdType type);

class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;
  // The service's own name (its scene object bears it).
  virtual std::string ServiceName() const = 0;
  virtual void Initialize() = 0;
  virtual void DesignEvent(const std::string& eventName) = 0;
  virtual void ProgressionEvent(ProgressionStatus status, const std::string& level, std::optional<int> score) = 0;
  virtual void AdEvent(AdAction action, AdType type, const std::string& network, const std::string& placement) = 0;
  virtual void AdImpression(const std::string& network, AdFormat format, const AdRevenue& revenue) = 0;
};
