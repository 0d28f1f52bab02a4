#pragma once
// Build settings. The edition is chosen when compiling (ORBITARIUM_FREE_EDITION 1 or 0);
// the build makes both programs from the same code.
#ifndef ORBITARIUM_FREE_EDITION
#define ORBITARIUM_FREE_EDITION 1
#endif

namespace app::config {

/// true: the free, ad-supported edition; false: the premium edition.
inline constexpr bool kFreeEdition = ORBITARIUM_FREE_EDITION != 0;

/// Store pages: a details page whose query key `id` carries the edition's package id.
inline constexpr const char* kAppUrlFree = "https://play.google.com/store/apps/details?id=com.orbitarium.free";
inline constexpr const char* kAppUrlPremium = "https://play.google.com/store/apps/details?id=com.orbitarium.premium";
/// The maker's web page, opened from the app's own adverts.
inline constexpr const char* kMakerUrl = "https://orbitarium.app";

/// Connectivity probe: a TCP connect to port 80 of this host. Headless and scripted runs
/// use 127.0.0.1 instead (see the command line), so automation never reaches outside.
inline constexpr const char* kProbeHost = "www.google.com";
inline constexpr int kProbePort = 80;

/// Advert unit identifiers (placeholders until the store listing exists).
inline constexpr const char* kAdUnitBanner = "ca-app-pub-0000000000000000/0000000001";
inline constexpr const char* kAdUnitInterstitial = "ca-app-pub-0000000000000000/0000000002";

inline constexpr const char* kAppName = "Orbitarium";
inline constexpr const char* kAppVersion = "1.0.0";

}  // namespace app::config
