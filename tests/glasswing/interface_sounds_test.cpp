// Interface sounds: set on the widgets that exist, muted, and played from the theme on the
// chosen audio channel of the real mixer.
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/audio/ogg_writer.h"
#include "glasswing/widgets/drag_button.h"
#include "harness.h"

namespace glasswing::test {
namespace {

// Puts a theme with two real Ogg files on disk, hooks the GUI's sound callbacks to the runtime's
// mixer, then sends touches and looks at which mixer channels are busy. Numbered sounds travel
// from the theme's list through a handle in `loaded` to a mixer channel, while named sounds only
// land in the string list `sounds`. The files and hooks must be in place before the theme loads,
// because loading is what fills `loaded`. Tones keep a channel busy after a tap, so tests stop the
// mixer before they look for a second sound.
class InterfaceSounds : public Harness {
protected:
  void SetUp() override {
    Harness::SetUp();
    // A theme like theme_1 but with two sound files (real Ogg on disk).
    const auto src = res_ / "themes" / "theme_1";
    const auto dir = res_ / "themes" / "theme_s";
    std::filesystem::create_directories(dir);
    for (const char* f : {"gfx_widgets.png", "gfx_icons.png", "gfx_mask.png"}) std::filesystem::copy_file(src / f, dir / f);
    std::ifstream in(src / "theme_1.json");
    std::string def((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string empty = "\"SoundFiles\": []";
    // Without a match `find` gives npos and the `replace` below would throw; the check also
    // establishes that theme_1 itself lists no sounds.
    ASSERT_NE(def.find(empty), std::string::npos);
    def.replace(def.find(empty), empty.size(), "\"SoundFiles\": [\"tap.ogg\", \"release.ogg\"]");
    // The temporary stream closes at the end of this statement, so the JSON is complete on disk
    // before LoadTheme reads it.
    std::ofstream(dir / "theme_s.json") << def;
    // An ASSERT inside writeTone leaves only writeTone, so SetUp carries on after a failed write.
    writeTone((dir / "tap.ogg").string(), 880);
    writeTone((dir / "release.ogg").string(), 440);

    gui->SetSoundHooks({
        [this](const std::string& n) { sounds.push_back(n); },
        [this](const std::string& path) {
          auto s = rt->mixer.loadSound(path);
          // 0 stands for "not loaded", which is why real handles start at 1: the first sound
          // returns size 1 and is found again at index 0.
          if (!s) return 0;
          loaded.push_back(s);
          return static_cast<int>(loaded.size());
        },
        [this](int handle, int ch) {
          engine::audio::PlayOptions o;
          o.channel = ch;
          rt->mixer.play(loaded[static_cast<size_t>(handle - 1)], o);
        },
        [this](int handle) { rt->mixer.release(loaded[static_cast<size_t>(handle - 1)]); },
    });
    gui->LoadTheme("theme_s", "themes/theme_s/");
    // Both files have to come through the load hook, otherwise the tests that expect silence would
    // pass for the wrong reason.
    ASSERT_EQ(loaded.size(), 2u);
  }

  void writeTone(const std::string& path, float freq) {
    // Half a second at 44100 Hz is 22050 frames, and the buffer holds 44100 floats because left
    // and right alternate.
    const int rate = 44100, frames = rate / 2;
    std::vector<float> pcm(static_cast<size_t>(frames) * 2);
    for (int i = 0; i < frames; ++i)
      pcm[static_cast<size_t>(i) * 2] = pcm[static_cast<size_t>(i) * 2 + 1] =
          0.5f * std::sin(2 * 3.14159265f * freq * static_cast<float>(i) / rate);
    ASSERT_TRUE(engine::audio::writeOgg(path, pcm.data(), frames, 2, rate, rt->console));
  }

  std::shared_ptr<Button> button(const std::string& name, float y, TablePtr extra = nullptr) {
    auto p = Table::make({{"theme", "theme_s"}, {"name", name}, {"x", 100}, {"y", y}, {"width", 200}});
    // Extras are set last, so they override a default of the same name, such as the width.
    if (extra)
      for (const auto& [k, v] : extra->fields()) p->set(k, v);
    return gui->NewButton(p);
  }
  void tapOn(const Widget& w) {
    const auto p = centre(w);
    tap(p.x, p.y);
  }
  std::vector<int> playingChannels() const {
    std::vector<int> out;
    // Channels count from 1 and are visited in ascending order, so the result compares directly
    // with a literal list.
    for (int c = 1; c <= rt->mixer.channelCount(); ++c)
      if (rt->mixer.isChannelPlaying(c)) out.push_back(c);
    return out;
  }

  // Indexed by handle − 1. The release hook leaves the entry in place, so the handles of other
  // sounds keep their meaning.
  std::vector<std::shared_ptr<engine::audio::Sound>> loaded;
};

TEST_F(InterfaceSounds, ThemeSoundsPlayOnTheChosenChannel) {
  // A number picks from the theme's list, here the second file; with no tapSound given, one tap
  // should occupy just one channel.
  auto b = button("B", 300, Table::make({{"releaseSound", 2}}));
  tapOn(*b);
  EXPECT_EQ(playingChannels(), (std::vector<int>{1}));
  // The first tone may still be running; left alone it would turn the next result into {1, 9}.
  rt->mixer.stop();
  gui->SetAudioChannel(9);
  EXPECT_EQ(gui->channel, 9);
  tapOn(*b);
  EXPECT_EQ(playingChannels(), (std::vector<int>{9}));
}

TEST_F(InterfaceSounds, TheCloseButtonPlaysItsTapAndReleaseFromTheTheme) {
  auto w = gui->NewWindow(Table::make({{"theme", "theme_s"}, {"name", "W"}, {"x", 40}, {"y", 100}, {"width", 300},
                                       {"height", 200}, {"closeButton", true}, {"tapSound", 1}, {"releaseSound", 2}}));
  gui->SetAudioChannel(7);
  auto close = w->part(11);
  ASSERT_TRUE(close);
  // The centre is worked out once, before the press, so both halves of the tap hit the same point
  // whatever the press changes.
  const auto bb = close->contentBounds();
  const float cx = (bb.xMin + bb.xMax) / 2, cy = (bb.yMin + bb.yMax) / 2;
  press(cx, cy);
  EXPECT_EQ(playingChannels(), (std::vector<int>{7}));  // the tap sound
  // Clears the tap sound, so that a busy channel 7 after the release can only come from the
  // release sound.
  rt->mixer.stop();
  release(cx, cy);
  EXPECT_EQ(playingChannels(), (std::vector<int>{7}));  // the release sound
}

TEST_F(InterfaceSounds, MutedPlaysNoInterfaceSoundButStillThePress) {
  // One sound of each kind: the name goes to the string hook, the number to the mixer, so muting
  // is checked on both routes.
  auto b = button("B", 300, Table::make({{"tapSound", "CLICK"}, {"releaseSound", 1}}));
  gui->Mute(true);
  tapOn(*b);
  EXPECT_TRUE(playingChannels().empty());
  EXPECT_EQ(sounds, (std::vector<std::string>{"PRESS"}));
  gui->Mute(false);
  tapOn(*b);
  EXPECT_EQ(playingChannels(), (std::vector<int>{1}));
  // The list is never cleared: the first "PRESS" is from the muted tap, the other two entries from
  // the audible one.
  EXPECT_EQ(sounds, (std::vector<std::string>{"PRESS", "PRESS", "CLICK"}));
}

TEST_F(InterfaceSounds, SetSoundsReachesOnlyTheWidgetsThatExist) {
  auto before = button("A", 200);
  // A name for the tap and a number for the release; the two empty values leave the remaining
  // sounds unset.
  gui->SetSounds("CLICK", 2, {}, {});
  auto after = button("B", 400);
  EXPECT_EQ(before->Props->get("tapSound").toText(), "CLICK");
  EXPECT_TRUE(after->Props->get("tapSound").absent());
  EXPECT_TRUE(after->Props->get("releaseSound").absent());
  tapOn(*after);
  EXPECT_EQ(sounds, (std::vector<std::string>{"PRESS"}));
  EXPECT_TRUE(playingChannels().empty());
  tapOn(*before);
  EXPECT_EQ(sounds, (std::vector<std::string>{"PRESS", "PRESS", "CLICK"}));
  EXPECT_EQ(playingChannels(), (std::vector<int>{1}));
}

TEST_F(InterfaceSounds, ADragButtonPlaysItsChangeSoundOnlyForAnOnChange) {
  auto knob = [&](const char* name, float x, bool listens) {
    auto p = Table::make({{"theme", "theme_s"}, {"name", name}, {"x", x}, {"y", 400}, {"maxValue", 10}, {"changeSound", 1}});
    // The callback does nothing, since its mere presence is what should make the change sound
    // play.
    if (listens) p->set("onChange", Value::fn([](const Value&) {}));
    return gui->NewDragButton(p);
  };
  auto silent = knob("K1", 100, false), heard = knob("K2", 300, true);
  auto dragUp = [&](float x) {
    press(x + 20, 420);
    move(x + 20, 380);
    release(x + 20, 380);
  };
  dragUp(100);
  // The 40 units of upward drag did change the value, so the silence is not due to a drag that
  // missed.
  EXPECT_EQ(silent->numProp("value"), 2);
  EXPECT_TRUE(playingChannels().empty());
  dragUp(300);
  EXPECT_EQ(playingChannels(), (std::vector<int>{1}));
  rt->mixer.stop();
  gui->Mute(true);
  dragUp(300);
  // A second equal drag adds 2 to the 2 from before: muting stops the sound, not the change.
  EXPECT_EQ(heard->numProp("value"), 4);
  EXPECT_TRUE(playingChannels().empty());
}

TEST_F(InterfaceSounds, AThemeWithoutSoundsIsSilent) {
  // Asks for sound 1 of a theme whose list is empty.
  auto b = gui->NewButton(Table::make({{"theme", "theme_1"}, {"name", "B"}, {"x", 100}, {"y", 300}, {"releaseSound", 1}}));
  tapOn(*b);
  EXPECT_TRUE(playingChannels().empty());
}

}  // namespace
}  // namespace glasswing::test
