// The desktop host's text events, headless: SDL's text, pre-edit and key events reach the
// runtime's text field while it has the keyboard, and never the key router as well.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/runtime/sdl_host.h"

namespace {

class HostText : public ::testing::Test {
protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::HostOptions ho;
    ho.headless = true;
    ho.windowW = 240;
    ho.windowH = 430;
    host = std::make_unique<engine::SdlHost>(rt, ho);
    ASSERT_TRUE(host->open());
    rt.input.addKeyListener([this](const engine::KeyEvent& e) {
      keys.push_back(e.keyName + (e.phase == engine::KeyPhase::Down ? " down" : " up"));
      return false;
    });
  }
  void TearDown() override { host.reset(); }

  void text(const char* s) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, s, sizeof(e.text.text) - 1);
    SDL_PushEvent(&e);
  }
  void compose(const char* s, int start) {
    SDL_Event e{};
    e.type = SDL_TEXTEDITING;
    std::strncpy(e.edit.text, s, sizeof(e.edit.text) - 1);
    e.edit.start = start;
    SDL_PushEvent(&e);
  }
  void key(SDL_Keycode k, Uint16 mod = KMOD_NONE) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
      SDL_Event e{};
      e.type = type;
      e.key.keysym.sym = k;
      e.key.keysym.mod = mod;
      SDL_PushEvent(&e);
    }
  }
  void frame() { host->pumpEvents(); }

  engine::VirtualClock clock;
  engine::Runtime rt{clock, engine::SystemServices{}};
  std::unique_ptr<engine::SdlHost> host;
  std::vector<std::string> keys;
};

TEST_F(HostText, TextEventsTypeIntoTheFieldAndItsKeysStayWithIt) {
  std::vector<engine::TextInput::Phase> phases;
  rt.textInput.start("", [&](engine::TextInput::Phase p, const std::string&) { phases.push_back(p); });
  frame();
  EXPECT_TRUE(SDL_IsTextInputActive());
  text("Gr");
  text("ö");
  compose("´", 1);
  frame();
  EXPECT_EQ(rt.textInput.preedit(), "´");
  compose("", 0);
  text("ße \xF0\x9F\x9A\x80");
  key(SDLK_p);  // printable: its text came as text, the key itself is the field's
  key(SDLK_BACKSPACE);
  key(SDLK_LEFT, KMOD_LSHIFT);
  frame();
  EXPECT_EQ(rt.textInput.text(), "Größe ");
  EXPECT_TRUE(rt.textInput.hasSelection());
  // Copy and paste through SDL's clipboard.
  key(SDLK_c, KMOD_LCTRL);
  key(SDLK_END);
  key(SDLK_v, KMOD_LCTRL);
  frame();
  EXPECT_EQ(rt.textInput.text(), "Größe  ");
  char* board = SDL_GetClipboardText();
  EXPECT_STREQ(board, " ");
  SDL_free(board);
  // Escape ends the field; neither its press nor its release goes back.
  key(SDLK_ESCAPE);
  frame();
  EXPECT_FALSE(rt.textInput.active());
  ASSERT_FALSE(phases.empty());
  EXPECT_EQ(phases.back(), engine::TextInput::Phase::Ended);
  EXPECT_TRUE(keys.empty()) << keys.front();
  frame();
  EXPECT_FALSE(SDL_IsTextInputActive());
  // Without a field, keys go to the router again and text goes nowhere.
  text("x");
  key(SDLK_p);
  frame();
  EXPECT_EQ(rt.textInput.text(), "Größe  ");
  EXPECT_EQ(keys, (std::vector<std::string>{"p down", "p up"}));
}

}  // namespace
