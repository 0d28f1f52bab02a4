// Image widgets: stretching and mirroring a real picture, swapping and deleting it, touches
// taken or passed below, and the refusals.
#include "glasswing/widgets/image.h"

#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "harness.h"

namespace glasswing::test {
namespace {

// Hands real pictures to image widgets and checks how they are fitted, who owns them and which
// touches they take. The set-up writes one picture file, and each test loads it into separate
// objects so that pointer comparisons tell them apart. The widget's first child is its own frame
// and the picture is the second, so an empty widget has one child. A picture is deleted along with
// its widget, or when another replaces it, unless the caller asks to keep it; a kept picture
// returns to the stage.
class Images : public Harness {
protected:
  void SetUp() override {
    Harness::SetUp();
    // The picture is 50 units square, so the default 200 by 100 widget stretches it by 200 / 50 =
    // 4 across and 100 / 50 = 2 down.
    writeSheet(res_ / "pic.png", 50);
  }
  std::shared_ptr<engine::Image> picture() { return engine::Image::create(rt->resources, "pic.png"); }
  // The default widget covers x 100 to 300 and y 200 to 300. Extras are set afterwards and win
  // over these values.
  static TablePtr props(std::initializer_list<std::pair<const std::string, Value>> extra) {
    auto p = Table::make({{"x", 100}, {"y", 200}, {"width", 200}, {"height", 100}});
    for (const auto& [k, v] : extra) p->set(k, v);
    return p;
  }
};

TEST_F(Images, APictureCoversTheWidgetStretchedOrMirroredInPlace) {
  struct Case {
    bool flipX, flipY;
  };
  for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
    SCOPED_TRACE(std::string("flipX ") + (c.flipX ? "on" : "off") + ", flipY " + (c.flipY ? "on" : "off"));
    auto pic = picture();
    auto w = gui->NewImage(pic, props({{"flipX", c.flipX}, {"flipY", c.flipY}}));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->typ, TYPE_IMAGE);
    ASSERT_EQ(w->numChildren(), 2);
    EXPECT_EQ(w->child(2), pic);
    EXPECT_EQ(w->getImage(), pic);
    EXPECT_EQ(w->Props->get("ImgObj").object(), pic);
    // The sign carries the mirroring and the magnitude the stretching.
    EXPECT_FLOAT_EQ(pic->xScale, c.flipX ? -4.0f : 4.0f);
    EXPECT_FLOAT_EQ(pic->yScale, c.flipY ? -2.0f : 2.0f);
    // Same rectangle on screen whatever the mirroring.
    const engine::Bounds b = pic->contentBounds();
    // The picture is placed by its centre, so a negative scale turns it within the same rectangle
    // instead of throwing it over an edge.
    EXPECT_NEAR(b.xMin, 100, 1e-3);
    EXPECT_NEAR(b.yMin, 200, 1e-3);
    EXPECT_NEAR(b.xMax, 300, 1e-3);
    EXPECT_NEAR(b.yMax, 300, 1e-3);
    w->destroy();
    EXPECT_TRUE(pic->removed());
  }
}

TEST_F(Images, WithoutSizeItIsSixteenSquareAndWithoutObjectItKeepsItsBorder) {
  auto w = gui->NewImage(picture(), Table::make());
  ASSERT_TRUE(w);
  EXPECT_EQ(shapeOf(*w, "w"), 16);
  EXPECT_EQ(shapeOf(*w, "h"), 16);
  EXPECT_FLOAT_EQ(w->getImage()->xScale, 16.0f / 50);
  // A null picture is reported but not refused: the widget exists with its frame alone and without
  // an ImgObj entry.
  auto empty = gui->NewImage(nullptr, props({}));
  ASSERT_TRUE(empty);
  EXPECT_TRUE(logged("!!! WIDGET ERROR: NewImage(): Invalid image object specified (nil)."));
  EXPECT_EQ(empty->numChildren(), 1);
  EXPECT_EQ(empty->getImage(), nullptr);
  EXPECT_FALSE(empty->Props->has("ImgObj"));
  // A later object fills the empty widget.
  auto pic = picture();
  empty->setImage(pic);
  EXPECT_EQ(empty->child(2), pic);
  EXPECT_FLOAT_EQ(pic->xScale, 4);
}

TEST_F(Images, SetImageDeletesTheOldObjectAndItsGroupOrHandsItBack) {
  auto old = picture();
  auto extras = engine::Group::create();
  gui->Stage->insert(extras);
  auto e1 = extras->insert(engine::RectShape::create(5, 5));
  auto e2 = extras->insert(engine::RectShape::create(5, 5));
  // The third argument is a group whose children share the fate of the picture: they are removed
  // when it is replaced.
  auto w = gui->NewImage(old, props({{"flipX", true}}), extras);
  ASSERT_TRUE(w);

  auto second = picture();
  w->setImage(second);
  EXPECT_TRUE(old->removed());
  EXPECT_TRUE(e1->removed());
  EXPECT_TRUE(e2->removed());
  EXPECT_FALSE(extras->removed());  // the group itself is the caller's
  ASSERT_EQ(w->numChildren(), 2);
  EXPECT_EQ(w->child(2), second);
  EXPECT_EQ(w->Props->get("ImgObj").object(), second);
  // The flip comes from the widget's properties, so it applies to a replacement picture as well.
  EXPECT_FLOAT_EQ(second->xScale, -4);
  // The centre of the widget: 100 + 200 / 2.
  EXPECT_FLOAT_EQ(second->x, 200);

  // Swapping an object for itself keeps it.
  w->setImage(second);
  // If the old picture were removed without comparing it to the new one, this call would delete
  // the object it had just been given.
  EXPECT_FALSE(second->removed());
  EXPECT_EQ(w->child(2), second);

  auto third = picture();
  // With keep set, the replaced picture is moved to the stage instead of being deleted.
  w->setImage(third, true);
  EXPECT_FALSE(second->removed());
  EXPECT_EQ(second->parent(), gui->Stage.get());
  EXPECT_EQ(w->getImage(), third);

  // destroy with keep hands the last one back too; without keep it goes with the widget.
  w->destroy(true);
  EXPECT_FALSE(third->removed());
  EXPECT_EQ(third->parent(), gui->Stage.get());
  EXPECT_FALSE(gui->GetHandle(w->name()));
}

TEST_F(Images, AnInteractiveImageFiresEventsAndANonInteractiveOneLetsTouchesThrough) {
  int belowReleases = 0;
  // The button is created first, so the images made later at the same place lie above it.
  gui->NewButton(Table::make({{"theme", "theme_1"}, {"x", 100}, {"y", 200}, {"width", 200}, {"caption", "Below"},
                              {"onRelease", Value::fn([&](const Value&) { ++belowReleases; })}}));
  std::vector<std::string> events;
  // The recorder refers to the shared event list but copies the label pointer, which stays valid
  // because it points to a string literal.
  auto rec = [&](const char* what) { return Value::fn([&events, what](const Value&) { events.push_back(what); }); };
  auto w = gui->NewImage(picture(),
                    props({{"interactive", false}, {"onPress", rec("press")}, {"onRelease", rec("release")}}));
  tap(150, 220);
  EXPECT_EQ(belowReleases, 1);
  EXPECT_TRUE(events.empty());
  w->destroy();

  auto live = gui->NewImage(picture(), props({{"onPress", rec("press")}, {"onDrag", rec("drag")},
                                               {"onRelease", rec("release")}}));
  ASSERT_TRUE(live);
  press(150, 220);
  move(160, 230);
  release(160, 230);
  // Still 1: the interactive image took the whole touch, so the button below saw no second
  // release.
  EXPECT_EQ(belowReleases, 1);
  const std::vector<std::string> want = {"press", "drag", "release"};
  EXPECT_EQ(events, want);
}

TEST_F(Images, RefusalsNameTheFirstProblem) {
  gui->SetLogLevel(2);
  ASSERT_TRUE(gui->NewImage(picture(), props({{"name", "IMG"}})));
  EXPECT_TRUE(logged("--> Widgets.NewImage(): Created new widget 'IMG'."));
  EXPECT_FALSE(gui->NewImage(picture(), props({{"theme", "nope"}})));
  EXPECT_TRUE(logged("!!! WIDGET ERROR: NewImage(): Invalid theme specified."));
  gui->UnloadTheme("theme_1");
  // Counted after the theme is unloaded, so the final comparison covers just the two refusals that
  // follow.
  const int counted = gui->widgetCount;
  // The name is tested before the theme.
  EXPECT_FALSE(gui->NewImage(picture(), props({{"name", "IMG"}})));
  EXPECT_TRUE(logged("!!! WIDGET ERROR: NewImage(): Widget name 'IMG' is already in use. Try a unique one."));
  // This must be checked before the next call, which logs exactly this line.
  EXPECT_FALSE(logged("!!! WIDGET ERROR: NewImage(): No themes loaded. Load at least one theme."));
  EXPECT_FALSE(gui->NewImage(picture(), props({})));
  EXPECT_TRUE(logged("!!! WIDGET ERROR: NewImage(): No themes loaded. Load at least one theme."));
  EXPECT_EQ(gui->widgetCount, counted);
}

}  // namespace
}  // namespace glasswing::test
