#pragma once
// The platform's advertising-tracking permission. Only another platform asks for it; on ours the
// query answers false and the request does nothing.
class Tracking {
 public:
  static bool TryIsAdvertisingTracking() { return false; }
  static void TryRequestTracking() {}
};
