/*
 * Turns each analytics call into one record in the event log. The method picks the kind, the
 * call's main identifier becomes the name, and the remaining values become fields. Write
 * serialises the fields at once, so nothing refers to the caller's arguments afterwards.
 */
#include "sdk/sim/LocalAnalytics.h"

#include "sdk/EventValue.h"
#include "sdk/SDKServices.h"
#include "sdk/sim/EventLog.h"

namespace {
void Write(const char* kind, const std::string& name, const EventParams& fields = {}) {
  SDKServices::Instance()->Events().Append("analytics", kind, name, EventFieldsJson(fields));
}
}  // namespace

void LocalAnalytics::Initialize() {
  // Repeated calls leave a single init record.
  if (initialized_) return;
  initialized_ = true;
  Write("init", ServiceName());
}

void LocalAnalytics::DesignEvent(const std::string& eventName) { Write("design", eventName); }

void LocalAnalytics::ProgressionEvent(ProgressionStatus status, const std::string& level, std::optional<int> score) {
  EventParams f{{"status", ProgressionStatusName(status)}, {"level", level}};
  // A missing score is left out instead of being written as 0, which would read as a real result.
  if (score) f.Set("score", *score);
  Write("progression", std::string(ProgressionStatusName(status)) + ":" + level, f);
}

void LocalAnalytics::AdEvent(AdAction action, AdType type, const std::string& network, const std::string& placement) {
  Write("ad", placement, {{"action", AdActionName(action)}, {"type", AdTypeName(type)}, {"network", network}});
}

void LocalAnalytics::AdImpression(const std::string& network, AdFormat format, const AdRevenue& revenue) {
  Write("impression", AdFormatName(format),
        {{"network", network},
         {"valueMicros", revenue.valueMicros},
         {"currency", revenue.currencyCode},
         {"precision", revenue.precision}});
}
