/*
 * Joins the scene's component system with the analytics interface, so that one object lives on a
 * node and receives the events. It keeps no events itself.
 */
#pragma once
// The desktop analytics service: a scene component that writes every event to the event log.
#include "engine/core/Component.h"
#include "sdk/AnalyticsService.h"

class LocalAnalytics : public eng::ComponentT<LocalAnalytics>, public AnalyticsService {
 public:
  std::string ServiceName() const override { return "LocalAnalytics"; }
  void Initialize() override;
  void DesignEvent(const std::string& eventName) override;
  void ProgressionEvent(ProgressionStatus status, const std::string& level, std::optional<int> score) override;
  void AdEvent(AdAction action, AdType type, const std::string& network, const std::string& placement) override;
  void AdImpression(const std::string& network, AdFormat format, const AdRevenue& revenue) override;

  bool initialized() const { return initialized_; }

 private:
  // Guards Initialize alone: the other methods write their events whether it is set or not.
  bool initialized_ = false;
};
