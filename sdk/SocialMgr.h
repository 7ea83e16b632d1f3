#pragma once
// Starts the social SDK and keeps every app event sent before it is ready; once it is, the
// queued events go out in order, those without parameters first.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/Singleton.h"
#include "sdk/EventValue.h"

class SocialMgr : public Singleton<SocialMgr> {
 public:
  bool isInit = false;  // the SDK's initialisation has reported back (successfully or not)
  std::vector<std::string> storedEvent;
  std::vector<std::pair<std::string, EventParams>> storedComplexEvent;

  void Init();
  void InitCallback();
  void OnHideGame(bool isGameShown);
  void Log_Social_Event(const std::string& eventName, const std::optional<std::string>& param,
                        const std::optional<EventValue>& obj);
  void Log_Social_Event(const std::string& eventName, const std::optional<EventParams>& dic);
  void TrackEvent(const std::string& eventName, const std::optional<EventParams>& eventParam);
  void TrackStoredEvent();
};
