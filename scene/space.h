#pragma once
// The backdrop behind the bodies: nebula backgrounds that drift in two mirrored,
// cross-fading layers and are replaced from time to time, and in front of them a star
// field whose streaks and dust clouds fly out from the centre. Everything lives in GrpSpace.
#include <memory>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/display/group.h"
#include "engine/display/image.h"

namespace app { class App; }

namespace scene {

class Space;

/// A background (children: layer A, layer B) or the star field (children: star layer,
/// streak layer), at the screen's centre.
class SpaceObject : public engine::Group {
public:
  bool isBG = false;     ///< a background picture; default false
  bool isStars = false;  ///< the star field; default false

  /// Backgrounds: without `immediate` swells to 1.75 and fades over bgFadeDur, then goes;
  /// with it, leaves Objects and is deleted at once.
  void remove(bool immediate = false);

  void describeFields(engine::FieldSink& sink) const override;

private:
  friend class Space;
  explicit SpaceObject(Space& owner) : owner_(&owner) {}
  Space* owner_;
};

class Space {
public:
  explicit Space(app::App& app);
  ~Space();
  Space(const Space&) = delete;
  Space& operator=(const Space&) = delete;

  /// Number of background pictures; picture n is "gfx/space<n>.jpg". Default 10.
  int numTex = 10;
  /// Tints of streaks and dust (red, green, blue, each 0..1).
  static constexpr float colors[3][3] = {{0.8f, 0.8f, 1}, {1, 0.8f, 0.8f}, {1, 0.8f, 1}};
  /// What animate moves, in order of creation: backgrounds and the star field. Entries whose
  /// object is gone are dropped by animate.
  std::vector<engine::Handle<SpaceObject>> Objects;
  /// Number of the background picture made last; 0 before the first.
  int lastNum = 0;

  /// Makes a background with a random picture other than `excluded`, beneath everything in
  /// GrpSpace, fading in over bgFadeDur.
  std::shared_ptr<SpaceObject> createBG(std::optional<int> excluded = std::nullopt);
  /// Makes the star field on top of GrpSpace and starts its 5 streaks and 7 dust clouds.
  std::shared_ptr<SpaceObject> createStars();
  /// The first background leaves (swelling, fading) while one with another picture fades in.
  void nextBG();
  /// Per-frame drift (content units per frame) and the layers' cross-fade.
  void animate();

  /// x reduced modulo `width` into (−width, 0]: the two side-by-side copies of a drifting
  /// layer then always cover the screen.
  static float wrapLayer(float x, float width);

  nlohmann::json state() const;

private:
  friend class SpaceObject;
  void removeBG(SpaceObject& bg, bool immediate);
  std::shared_ptr<engine::Group> makeLayer(const std::string& path, float alpha, bool mirrored);
  void runStreak(const engine::Handle<engine::Image>& streak);
  void runDust(const engine::Handle<engine::Image>& dust);
  app::App& app_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // callbacks outliving us do nothing
};

}  // namespace scene
