/*
 * Simulates an ad network in frame time. A runner component ticks the network, which first
 * completes pending initialisations and then ticks its units, where loads and shows count down.
 * Load and Show call no callbacks themselves: results arrive during a tick, either queued in
 * reports_ or called directly. At most one full-screen unit is held in the network's showing_, and
 * the presenter displays it. Units refer to the network weakly, while the network lists them by
 * raw pointers that their destructors remove.
 */
#include "sdk/sim/SimAdNetwork.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Scene.h"
#include "engine/time/Time.h"

namespace {

// Ticks the network once a frame, on the main thread, like the event executor a real SDK adds.
class SimAdNetworkRunner : public eng::ComponentT<SimAdNetworkRunner> {
 public:
  std::weak_ptr<SimAdNetwork> network;

 protected:
  void Update() override {
    // The lock keeps the network alive until Tick returns, even if a callback drops its last other
    // owner.
    if (auto net = network.lock()) net->Tick(eng::Time::unscaledDeltaTime());
  }
};

}  // namespace

// Wraps the weak reference so that the runner's type can stay local to this source file.
struct SimAdNetwork::RunnerRef {
  eng::Weak<SimAdNetworkRunner> runner;
};

const char* SimShowOutcomeName(SimShowOutcome outcome) {
  switch (outcome) {
    case SimShowOutcome::Interactive: return "interactive";
    case SimShowOutcome::Watch: return "watch";
    case SimShowOutcome::Skip: return "skip";
    case SimShowOutcome::Fail: return "fail";
  }
  return "?";
}

std::optional<SimShowOutcome> ParseSimShowOutcome(std::string_view text) {
  std::string t;
  // Without the unsigned char cast, tolower would be undefined for negative char values.
  for (char c : text) t += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (auto o : {SimShowOutcome::Interactive, SimShowOutcome::Watch, SimShowOutcome::Skip, SimShowOutcome::Fail})
    if (t == SimShowOutcomeName(o)) return o;
  return std::nullopt;
}

SimAdNetwork::SimAdNetwork(SimAdNetworkConfig config, std::shared_ptr<AdOverlayPresenter> presenter)
    : config_(config), rng_(config.seed), runner_(std::make_unique<RunnerRef>()) {
  config_.fillRate = std::clamp(config_.fillRate, 0.f, 1.f);
  SetPresenter(presenter ? std::move(presenter) : std::make_shared<HeadlessAdOverlay>());
}

SimAdNetwork::~SimAdNetwork() {
  for (SimAdUnit* u : units_) u->network_.reset();
  if (presenter_) presenter_->SetCloseHandler(nullptr);
  if (auto* r = runner_->runner.get()) eng::Node::Destroy(r->node());
}

std::string SimAdNetwork::TestUnitId(AdFormat format) const { return std::string("sim-test/") + AdFormatName(format); }

void SimAdNetwork::SetPresenter(std::shared_ptr<AdOverlayPresenter> presenter) {
  if (!presenter) return;
  // The old presenter may live on with another owner, and its close button must no longer reach
  // this network.
  if (presenter_) presenter_->SetCloseHandler(nullptr);
  presenter_ = std::move(presenter);
  // The destructor unhooks the handler, so `this` never dangles.
  presenter_->SetCloseHandler([this] { OnClosePressed(); });
}

void SimAdNetwork::EnsureRunner() {
  // Entry points call this repeatedly, so a runner that is gone gets replaced in the current
  // scene. Without a scene nothing ticks, and requests wait.
  if (runner_->runner) return;
  eng::Scene* scene = eng::Scene::Current();
  if (!scene) return;
  eng::Node* node = scene->CreateNode("SimAdNetwork");
  auto* r = node->AddComponent<SimAdNetworkRunner>();
  // Needs a shared_ptr owner, which doesn't exist yet during construction; an empty reference
  // would leave the runner with nothing to tick.
  r->network = weak_from_this();
  runner_->runner.reset(r);
}

void SimAdNetwork::Initialize(std::function<void()> onComplete) {
  EnsureRunner();
  // Completion waits for a tick, and repeated calls each keep their own callback.
  pendingInit_.push_back(std::move(onComplete));
}

std::shared_ptr<AdUnit> SimAdNetwork::CreateAd(AdFormat format, const std::string& unitId) {
  EnsureRunner();
  auto unit = std::make_shared<SimAdUnit>(weak_from_this(), format, unitId);
  Register(unit.get());
  return unit;
}

void SimAdNetwork::Register(SimAdUnit* unit) { units_.push_back(unit); }

void SimAdNetwork::Unregister(SimAdUnit* unit) {
  units_.erase(std::remove(units_.begin(), units_.end(), unit), units_.end());
  // A unit destroyed while showing takes the overlay with it, without onClosed. Otherwise showing_
  // would dangle and block later ads.
  if (showing_ == unit) {
    showing_ = nullptr;
    presenter_->Hide();
  }
  if (unit->bannerVisible_) presenter_->SetBannerVisible(false);
}

void SimAdNetwork::SetAvailable(bool on) {
  available_ = on;
  if (on) return;
  for (SimAdUnit* u : units_) {
    if (u->loaded_) {
      u->loaded_ = false;
      // This only queues the report, so no callback can change units_ during the loop. Loads still
      // on their way are judged later, in FinishLoad.
      u->ReportLoadFailed(kExpired, "Ad expired: the ad network is unreachable");
    }
  }
}

void SimAdNetwork::SetFillRate(float rate) { config_.fillRate = std::clamp(rate, 0.f, 1.f); }

bool SimAdNetwork::RollFill() {
  // The two ends need no draw, so 0 and 1 are exact and leave the random sequence where it was. At
  // 0.25, a draw of 0.2 fills and 0.3 doesn't.
  if (config_.fillRate >= 1.f) return true;
  if (config_.fillRate <= 0.f) return false;
  std::uniform_real_distribution<float> d(0.f, 1.f);
  return d(rng_) < config_.fillRate;
}

SimShowOutcome SimAdNetwork::TakeOutcome() {
  // A next outcome overrides the default for one show and is then cleared.
  SimShowOutcome o = nextOutcome_.value_or(defaultOutcome_);
  nextOutcome_.reset();
  return o;
}

void SimAdNetwork::OnClosePressed() {
  // The press can come from inside the unit's own Tick, through ShowCloseButton, so the close is
  // left to a later tick.
  if (showing_) showing_->closeRequested_ = true;
}

void SimAdNetwork::Tick(float dt) {
  if (!pendingInit_.empty()) {
    initialized_ = true;
    // Moved out first: a callback that calls Initialize again is queued for the next tick and
    // doesn't change the list being walked.
    auto done = std::move(pendingInit_);
    pendingInit_.clear();
    for (auto& fn : done)
      if (fn) fn();
  }
  // Callbacks can create or destroy units, so the loop walks a copy. Units created on the way get
  // their first tick next frame.
  auto snapshot = units_;
  for (SimAdUnit* u : snapshot) {
    // A report may have destroyed another unit.
    if (std::find(units_.begin(), units_.end(), u) == units_.end()) continue;
    u->Tick(dt);
  }
}

// ------------------------------------------------------------------ units

SimAdUnit::SimAdUnit(std::weak_ptr<SimAdNetwork> network, AdFormat format, std::string unitId)
    : network_(std::move(network)), format_(format), unitId_(std::move(unitId)) {}

SimAdUnit::~SimAdUnit() {
  if (auto net = network_.lock()) net->Unregister(this);
}

void SimAdUnit::Post(std::function<void()> report) { reports_.push_back(std::move(report)); }

void SimAdUnit::ReportLoadFailed(int code, std::string message) {
  // The callback is looked up on delivery, so one set after the failing call still gets the
  // report.
  Post([this, code, message = std::move(message)] {
    if (callbacks.onFailedToLoad) callbacks.onFailedToLoad(AdError{code, message});
  });
}

int64_t SimAdUnit::ValueMicros() const {
  auto net = network_.lock();
  if (!net) return 0;
  switch (format_) {
    case AdFormat::Rewarded: return net->config_.rewardedValueMicros;
    case AdFormat::Interstitial: return net->config_.interstitialValueMicros;
    case AdFormat::Banner: return net->config_.bannerValueMicros;
  }
  return 0;
}

void SimAdUnit::Load() {
  auto net = network_.lock();
  if (!net) return;
  net->EnsureRunner();
  if (unitId_.empty()) {
    ReportLoadFailed(SimAdNetwork::kInvalidUnit, "Invalid ad unit id");
    return;
  }
  // A new request replaces one still on its way.
  loading_ = true;
  // Even a latency of 0 reports on a tick, not from inside Load().
  loadLeft_ = net->config_.loadLatencySeconds;
}

void SimAdUnit::FinishLoad() {
  // Cleared before the callbacks, which may call Load() again; clearing it afterwards would cancel
  // that new request.
  loading_ = false;
  auto net = network_.lock();
  if (!net) return;
  // Availability and fill are judged when the latency runs out, so switching the network off
  // during a load makes it fail. A failure also discards an ad loaded earlier.
  if (!net->available_) {
    loaded_ = false;
    if (callbacks.onFailedToLoad)
      callbacks.onFailedToLoad(AdError{SimAdNetwork::kNetworkUnavailable, "Network unavailable"});
    return;
  }
  if (!net->RollFill()) {
    loaded_ = false;
    if (callbacks.onFailedToLoad) callbacks.onFailedToLoad(AdError{SimAdNetwork::kNoFill, "No fill"});
    return;
  }
  loaded_ = true;
  // Each successful load lets the banner pay once; hiding and showing it again pays nothing more.
  bannerPaid_ = false;
  if (callbacks.onLoaded) callbacks.onLoaded();
}

void SimAdUnit::Show() {
  auto net = network_.lock();
  if (!net) return;
  net->EnsureRunner();
  if (format_ == AdFormat::Banner) {
    if (!loaded_) return;
    bannerVisible_ = true;
    net->presenter_->SetBannerVisible(true);
    if (!bannerPaid_) {
      bannerPaid_ = true;
      int64_t v = ValueMicros();
      Post([this, v] {
        if (callbacks.onPaid) callbacks.onPaid(AdRevenue{v});
      });
    }
    return;
  }
  auto failShow = [this](int code, std::string message) {
    Post([this, code, message = std::move(message)] {
      if (callbacks.onFailedToShow) callbacks.onFailedToShow(AdError{code, message});
    });
  };
  // Checked first, so that a refused show uses up neither the loaded ad nor the next outcome.
  if (net->showing_) {
    failShow(SimAdNetwork::kAlreadyShowing, "Another ad is already showing");
    return;
  }
  if (!loaded_) {
    failShow(SimAdNetwork::kNotLoaded, "The ad has not loaded yet");
    return;
  }
  loaded_ = false;  // an ad is shown once
  SimShowOutcome outcome = net->TakeOutcome();
  if (outcome == SimShowOutcome::Fail) {
    // The ad is already used up at this point, so another show needs a new load.
    failShow(SimAdNetwork::kShowFailed, "Simulated failure: the ad could not be shown");
    return;
  }
  float seconds = format_ == AdFormat::Rewarded ? net->config_.rewardedSeconds : net->config_.interstitialSeconds;
  showing_ = true;
  countdownDone_ = false;
  // For a skip, the next tick closes the ad before its countdown moves, so no reward is earned.
  closeRequested_ = outcome == SimShowOutcome::Skip;
  showLeft_ = seconds;
  mode_ = outcome;
  net->showing_ = this;
  net->presenter_->Show(format_, seconds);
  int64_t v = ValueMicros();
  Post([this] {
    if (callbacks.onOpened) callbacks.onOpened();
  });
  Post([this, v] {
    if (callbacks.onPaid) callbacks.onPaid(AdRevenue{v});
  });
}

void SimAdUnit::Hide() {
  if (format_ != AdFormat::Banner || !bannerVisible_) return;
  bannerVisible_ = false;
  if (auto net = network_.lock()) net->presenter_->SetBannerVisible(false);
}

void SimAdUnit::Close() {
  showing_ = false;
  closeRequested_ = false;
  if (auto net = network_.lock()) {
    // The slot is freed before onClosed runs, so that callback can show another loaded ad straight
    // away.
    if (net->showing_ == this) net->showing_ = nullptr;
    net->presenter_->Hide();
  }
  if (callbacks.onClosed) callbacks.onClosed();
}

void SimAdUnit::Tick(float dt) {
  // Reports posted before this frame; ones posted while delivering wait for the next. Most
  // frames have none: the list is only moved out (which allocates) when there is one.
  if (!reports_.empty()) {
    auto reports = std::move(reports_);
    reports_.clear();
    for (auto& r : reports) r();
  }

  if (loading_) {
    loadLeft_ -= dt;
    if (loadLeft_ <= 0.f) FinishLoad();
  }
  if (!showing_) return;
  // Comes after the reports, so onOpened is delivered before onClosed, and before the countdown,
  // so an early press closes without a reward.
  if (closeRequested_) {
    Close();
    return;
  }
  auto net = network_.lock();
  if (!net) return;
  showLeft_ -= dt;
  net->presenter_->UpdateCountdown(showLeft_ > 0.f ? showLeft_ : 0.f);
  // The tolerance absorbs float residue, and countdownDone_ keeps the reward to one while the ad
  // waits to be closed. With 3 seconds and ticks of 0.5, the sixth tick gets here and a watched ad
  // closes on the seventh.
  if (showLeft_ <= 1e-6f && !countdownDone_) {
    countdownDone_ = true;
    if (format_ == AdFormat::Rewarded && callbacks.onRewardEarned) callbacks.onRewardEarned();
    // Watch closes without relying on the presenter, while an interactive ad stays until close is
    // pressed.
    if (mode_ == SimShowOutcome::Watch) closeRequested_ = true;
    // The presenter may press close at once (the headless one does); the close is reported on
    // the next frame either way.
    if (showing_) net->presenter_->ShowCloseButton();
  }
}
