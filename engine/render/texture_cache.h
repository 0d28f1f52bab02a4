#pragma once
// GPU textures by resource path and wrap mode: pictures (premultiplied on upload), masks
// (one coverage value per texel), text bitmaps (per Text object, re-uploaded when the text
// changes) and a 1×1 white texture for shapes. A picture that cannot be read is reported
// once (Resources::reportMissing) and answers nullptr from then on.
// Masks, texts and grey pictures keep one or two bytes a texel instead of four (the software
// rasteriser holds every texture in ordinary memory); the sampler's swizzle hands shaders the
// same values, so nothing drawn changes.
#include <epoxy/gl.h>

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/display/types.h"
#include "engine/render/coverage.h"
#include "engine/render/layer_stack.h"
#include "engine/render/pixel_resample.h"

namespace engine {

class Resources;
class Text;
struct TextBitmap;

struct Texture {
  GLuint id = 0;
  int w = 0, h = 0;  ///< pixel size
  size_t bytes = 0;  ///< what its texels take (one, two or four a texel)
  bool windowOrder = false;  ///< four bytes a texel in BGRA order (TextureCache::setWindowOrder)
  bool fullColour = false;   ///< four bytes a texel, in either order
  bool white = false;        ///< a picture whose premultiplied texels all have r = g = b = a
  bool grey = false;         ///< a picture whose texels all have r = g = b and alpha 1
  std::shared_ptr<const PictureCover> cover;  ///< pictures and masks; null for text and white
};

class TextureCache {
public:
  explicit TextureCache(Resources& res) : res_(res) {}
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  /// Blocks until the smooth cells being worked out for rider packs are done.
  void waitForCells() const;
  /// Creates the white texture; needs a current context.
  bool init();
  /// Full-colour pictures drawn upright are from now on given in BGRA order, the order of
  /// llvmpipe's window, whose fast path for upright pictures takes no other (image()). Grey
  /// pictures, masks and texts stay packed: one or two bytes a texel fetch faster on the slow
  /// path than four gain on the fast one. Needs desktop OpenGL.
  void setWindowOrder(bool on) { windowOrder_ = on && epoxy_is_desktop_gl(); }
  void release();

  /// A picture with the given wrapping, or nullptr when it cannot be read. `upright`: how
  /// this draw uses it. In window order (setWindowOrder) a full-colour picture drawn upright
  /// is given in BGRA order (llvmpipe's fast path takes no other) and one drawn otherwise in
  /// RGBA (its slow path fetches that a little faster); a picture drawn both ways keeps both.
  const Texture* image(const std::string& path, WrapMode wx, WrapMode wy, bool upright = true);
  /// What a rider's sample sits where (LayerStack::Source::RiderGrey): `host`'s colour in
  /// red, green and blue (an opaque picture) and in alpha `rider`'s grey (an opaque grey
  /// picture of the same size) at `du`, `dv` texture coordinates from each texel, or
  /// `identity` where the rider's coordinate v leaves [vLo, vHi] (it is not drawn there).
  /// The rider is filtered as its wrapping filters it. nullptr where the pictures do not
  /// qualify or the context cannot read textures back (GLES). Kept while drawn, like pictures.
  const Texture* riderPack(const std::string& host, const std::string& rider, WrapMode wx, WrapMode wy, float du,
                           float dv, float vLo, float vHi, unsigned char identity);
  /// A mask: the picture's alpha, or its luminance when it has no alpha channel.
  const Texture* mask(const std::string& path, WrapMode wx, WrapMode wy);
  const Texture& white() const { return white_; }
  /// A sampler that reads a picture's nearest texel with this wrapping (for its smooth parts,
  /// QuietCells::kSmooth); 0 where the context has no sampler objects (GL before 3.3, GLES 2).
  /// Made when first asked for.
  GLuint nearestSampler(WrapMode wx, WrapMode wy);
  /// Reads a w × h texture back and starts working out its quiet cells off this thread
  /// (textures the renderer made: rider packs, shading products). Desktop GL only.
  static std::shared_ptr<CellsInWork> readCells(GLuint tex, int w, int h);
  /// The texture of a Text object's bitmap, uploaded again whenever its generation changes.
  const Texture* text(const Text& t, unsigned frame);
  /// A text and its black shadow (dx, dy) whole texels off in one picture: the text's coverage
  /// as grey, the shadow's as alpha, so one normal blend draws what the shadow multiplied and
  /// the text added. The text's texel (0, 0) lies at (max(0, −dx), max(0, −dy)) of it. nullptr
  /// where the bitmap is empty or the shadow's edges that fall inside the pair are not clear
  /// (its clamp would show them where the pair shows nothing). Uploaded again when the text
  /// changes; dropped as texts are.
  const Texture* textPair(const Text& t, int dx, int dy, unsigned frame);
  /// Whether a text's pair with its shadow (dx, dy) texels off qualifies (textPair): the
  /// shadow's edges that fall inside the pair are clear.
  static bool pairFits(const TextBitmap& bm, int dx, int dy);
  /// Where a text (`dx` = `dy` = 0) or its pair (textPair) is drawn through `targetToTexels`
  /// (target pixels to the bitmap's or the pair's texels), what the linear filter reads at
  /// the centres of the target pixels `box` (resampleAtPixels): drawn there one texel a pixel
  /// through the nearest texel, it shows the same. Made on the second frame in a row that
  /// asks for the same (a moving text is drawn from its bitmap as it is); nullptr until then
  /// and where the text has no bitmap. Uploaded in the window's order where pictures drawn
  /// upright are (setWindowOrder), as it is drawn upright; dropped as texts are.
  const Texture* shown(const Text& t, bool pair, int dx, int dy, const Affine& targetToTexels, const PixelBox& box,
                       unsigned frame);
  /// The same for a picture drawn upright by object `objectId` from `source` (wrapped as its
  /// sampler wraps it), its coordinates clamped to `uvBox` as the shader clamps them (an open
  /// box: ±kNoUvClamp): read back from the
  /// texture (desktop GL; nullptr on GLES) and resampled once it has been asked for alike two
  /// frames in a row; nullptr where `box` holds more texels than kMaxShownTexels.
  const Texture* shownPicture(unsigned long long objectId, const Texture& source, WrapMode wrapX, WrapMode wrapY,
                              const Affine& targetToTexels, const float uvBox[4], const PixelBox& box, unsigned frame);
  static constexpr int kMaxShownTexels = 480 * 860;  ///< a phone-sized screen
  /// Drops text textures not used for a while (their objects are likely gone), and pictures
  /// and masks not used for kKeepPictureFrames (they load again when next drawn), so memory
  /// follows what is on screen rather than everything shown since the start.
  void endFrame(unsigned frame);
  static constexpr unsigned kKeepPictureFrames = 600;  ///< about 20 seconds at 30 frames a second

  /// Textures created or re-uploaded since the last call.
  int takeUploads() { const int n = uploads_; uploads_ = 0; return n; }
  /// Bytes of texels held by all live textures.
  size_t bytes() const;

  /// How a texture's texels are kept. Same: one byte standing for all four channels (masks,
  /// texts); Grey: r = g = b, opaque; GreyAlpha: r = g = b and alpha; Rgba: four bytes.
  enum class Channels { Same, Grey, GreyAlpha, Rgba, Bgra };  // Bgra: four bytes, red and blue swapped
  /// The fewest channels that hold these premultiplied RGBA texels exactly.
  static Channels channelsOf(const unsigned char* rgba, size_t texels);

private:
  static constexpr int kVariants = 9;  // wrapX × wrapY
  struct Slot {
    Texture tex;
    Texture other;  // the same picture in the other byte order, once a draw asked for it
    bool tried = false;  // a failed load is not retried every frame
    unsigned lastFrame = 0;
  };
  struct Entry {
    std::array<Slot, kVariants> image, mask;
  };
  struct TextTex {
    Texture tex;
    unsigned generation = 0;
    unsigned lastFrame = 0;
  };
  const Texture* lookup(const std::string& path, WrapMode wx, WrapMode wy, bool asMask, bool upright);
  bool load(const std::string& path, WrapMode wx, WrapMode wy, bool asMask, bool upright, Texture& out);
  /// Packs `rgba` in place to `channels` (all four where the context has no swizzles) and uploads it.
  void upload(Texture& t, int w, int h, unsigned char* rgba, Channels channels, WrapMode wx, WrapMode wy,
              bool upright = false);
  /// A texture's texels read back as RGBA, as the shader reads them (desktop GL).
  static std::vector<unsigned char> readTexels(const Texture& t);
  /// Uploads texels already packed as `channels`.
  void uploadTexels(Texture& t, int w, int h, const unsigned char* texels, Channels channels, WrapMode wx, WrapMode wy);

  Resources& res_;
  Texture white_;
  std::array<GLuint, kVariants> nearest_{};  // nearestSampler(), by wrapping
  std::unordered_map<std::string, Entry> entries_;
  std::unordered_map<unsigned long long, TextTex> texts_;
  struct PairTex {
    Texture tex;  // id 0: the text does not qualify
    unsigned generation = 0;
    int dx = 0, dy = 0;
    unsigned lastFrame = 0;
    bool made = false;
  };
  std::unordered_map<unsigned long long, PairTex> pairs_;  // by the text's id
  struct ShownTex {
    Texture tex;  // id 0: not made yet
    unsigned generation = 0, lastFrame = 0, askedFrame = 0;
    bool text = false, pair = false;
    int dx = 0, dy = 0;
    Affine map{};
    PixelBox box{};
    float uvBox[4] = {-kNoUvClamp, -kNoUvClamp, kNoUvClamp, kNoUvClamp};
    WrapMode wrapX = WrapMode::Clamp, wrapY = WrapMode::Clamp;
    bool same(const ShownTex& o) const;
  };
  /// `e` as `want` asks: its texture, or nullptr on the first frame asked so; `texels` gives
  /// the source's RGBA texels and their size.
  template <typename Texels>
  const Texture* shownFrom(ShownTex& e, const ShownTex& want, unsigned frame, Texels texels);
  std::unordered_map<unsigned long long, ShownTex> shown_;  // by the drawing object's id
  struct ReadBack {
    std::vector<unsigned char> rgba;
    int w = 0, h = 0;
    unsigned lastFrame = 0;
  };
  std::unordered_map<GLuint, ReadBack> readBacks_;  // pictures' texels read back for shownPicture
  std::vector<unsigned char> scratch_;              // a text's texels for shown()
  unsigned shownBudgetFrame_ = ~0u;
  long shownBudget_ = 0;  // texels this frame may still resample
  struct Pack {
    Texture tex;
    WrapMode wx = WrapMode::Clamp, wy = WrapMode::Clamp;  // what it was made for
    unsigned char identity = 0;
    float du = 0, dv = 0, vLo = 0, vHi = 0;
    unsigned lastFrame = 0;
    unsigned made = 0;  // the frame it was last made in
    std::shared_ptr<CellsInWork> cellsInWork;  // its smooth cells, being worked out
  };
  static constexpr unsigned kRemakeFrames = 15;
  // riderPack(): by host path, then rider path (found without making a key each frame)
  std::unordered_map<std::string, std::unordered_map<std::string, Pack>> packs_;
  std::vector<unsigned long long> evict_;
  int uploads_ = 0;
  unsigned frame_ = 0;  // the frame being drawn (the last endFrame's + 1)
  GLint maxSize_ = 2048;
  bool swizzle_ = false;  // the context has texture swizzles (else everything stays RGBA)
  bool windowOrder_ = false;  // upright full-colour pictures in BGRA order (setWindowOrder)
};

}  // namespace engine
