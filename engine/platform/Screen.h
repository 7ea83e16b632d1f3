#pragma once
// Process and display settings the game sets at start-up; the platform backend reads them.
namespace eng {

class Screen {
 public:
  static constexpr int kNeverSleep = -1;
  static int sleepTimeout() { return sleepTimeout_; }
  static void SetSleepTimeout(int v) { sleepTimeout_ = v; }
  static int vSyncCount() { return vSyncCount_; }
  static void SetVSyncCount(int v) { vSyncCount_ = v; }
  static int width() { return width_; }
  static int height() { return height_; }
  static void SetSize(int w, int h) {
    width_ = w;
    height_ = h;
  }
  // Sets the process culture to en-US: "." decimals everywhere. Our number texts never depend on
  // the C locale, but third-party code might, so the classic locale is installed too.
  static void SetInvariantCulture();
  // No frame of this run is ever drawn (the simulator): what only changes how things look may be
  // left undone.
  static bool neverDrawn() { return neverDrawn_; }
  static void SetNeverDrawn(bool v) { neverDrawn_ = v; }
  static const char* culture() { return culture_; }

 private:
  static inline int sleepTimeout_ = 0;
  static inline int vSyncCount_ = 1;
  static inline int width_ = 540;
  static inline int height_ = 960;
  static inline const char* culture_ = "";
  static inline bool neverDrawn_ = false;
};

}  // namespace eng
