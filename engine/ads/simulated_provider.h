#pragma once
// A stand-in advert provider: no advert network exists here, so it answers fetches itself
// after a short wait, on the runtime's timers (the main thread), and draws its "advert" as a
// plain labelled panel so a screenshot shows where a real one would be.
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/ad_service.h"
#include "engine/display/group.h"

namespace engine { class Runtime; }

namespace engine::ads {

class SimulatedAdProvider : public AdService {
public:
  explicit SimulatedAdProvider(Runtime& rt);
  ~SimulatedAdProvider() override;
  SimulatedAdProvider(const SimulatedAdProvider&) = delete;
  SimulatedAdProvider& operator=(const SimulatedAdProvider&) = delete;

  /// Whether a fetch succeeds, read when its answer is due (so it may change meanwhile).
  /// Default true.
  bool fill = true;
  /// Time from a request to its answer, clock ms, >= 0. Default 300.
  double latencyMs = 300;
  /// Font of the panels' labels; "" = the font library's fallback. Default "".
  std::string font;
  /// Height of the simulated banner, content units, > 0. Default 50.
  float bannerPanelHeight = 50;

  bool init(const std::string& provider, const std::string& unitId, AdListener listener) override;
  void loadInterstitial(const std::string& unitId) override;
  void showInterstitial(const std::string& unitId) override;
  void showBanner(const std::string& unitId, float x, float y) override;
  void hideBanner() override;
  float bannerHeight() const override;

  // --- inspection ------------------------------------------------------------------------------
  bool interstitialReady() const { return ready_; }
  /// The interstitial panel while it shows (closed by a tap on it), else null.
  const std::shared_ptr<Group>& interstitialPanel() const { return interstitial_; }
  const std::shared_ptr<Group>& bannerPanel() const { return banner_; }
  /// Unit ids given to init, in order.
  const std::vector<std::string>& units() const { return units_; }
  int fetches() const { return fetches_; }

private:
  void deliver(AdEvent e, double delay);
  std::shared_ptr<Group> panel(float w, float h, const std::string& title, const std::string& line);
  void closeInterstitial();
  Runtime& rt_;
  AdListener listener_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // timers hold it weakly
  std::shared_ptr<Group> interstitial_, banner_;
  std::vector<std::string> units_;
  bool ready_ = false;
  int fetches_ = 0;
  int bannerRequest_ = 0;  // bumped by hideBanner, so an answer that comes later is dropped
};

}  // namespace engine::ads
