#pragma once
// The advert service the app shows adverts through. Only the interface lives here, so a real
// provider (AdMob on the phone) and the simulated one can stand behind it alike. Events reach
// the listener on the main thread, never from inside the call that caused them.
#include <functional>
#include <string>

namespace engine::ads {

/// One event of the service.
struct AdEvent {
  std::string type;      ///< "banner" or "interstitial"
  bool isError = false;  ///< true when the request failed
  std::string phase;     ///< "loaded" (fetched, ready) or "shown" (shown and closed again)
  std::string response;  ///< the provider's own words about it; "" when it has none
};

using AdListener = std::function<void(const AdEvent&)>;

class AdService {
public:
  virtual ~AdService() = default;

  /// Sets up the provider (e.g. "admob") for one ad unit; later events go to `listener`
  /// (the last listener given wins). False when the provider is unknown.
  virtual bool init(const std::string& provider, const std::string& unitId, AdListener listener) = 0;
  /// Starts fetching an interstitial; a "loaded" event or an error follows.
  virtual void loadInterstitial(const std::string& unitId) = 0;
  /// Shows the fetched interstitial; a "shown" event follows when the user has closed it.
  /// Without one ready an error event follows and nothing shows.
  virtual void showInterstitial(const std::string& unitId) = 0;
  /// Shows a banner with its top-left corner at (x, y) in content units; a y beyond the
  /// screen means "at the bottom edge".
  virtual void showBanner(const std::string& unitId, float x, float y) = 0;
  virtual void hideBanner() = 0;
  /// Height of the banner on screen in content units; 0 when none shows.
  virtual float bannerHeight() const = 0;
};

}  // namespace engine::ads
