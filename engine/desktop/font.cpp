/*
 * Loads TrueType files, packs their glyphs into one texture per face and pixel size, and hands out
 * quads and advances for laying out text. FontLibrary::Init reads the default faces; Get then
 * takes the bytes from Data, rasterizes a fixed set of code point ranges with stb_truetype and
 * caches the atlas. Glyph and Advance both look characters up through Find in the packed tables
 * kept beside the texture. Building and releasing atlases creates and deletes GL textures, so the
 * GL context must be current for both.
 */
#include "engine/desktop/font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/base/log.h"
#include "engine/desktop/gpu_cache.h"

namespace engine::desktop {
namespace {

// An empty file counts as a failure too, which lets the callers treat an empty string as "no
// font".
bool ReadAll(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return !out.empty();
}

struct RangeDef {
  char32_t first;
  int count;
};
// Start and count of the code points put in every atlas: 32..126, 160..255, U+0400..U+045F,
// U+2010..U+2027 and U+FFFD. Others are drawn as '?'.
constexpr RangeDef kRanges[] = {{32, 95}, {160, 96}, {0x400, 0x60}, {0x2010, 0x18}, {0xFFFD, 1}};

}  // namespace

std::u32string DecodeUtf8(const std::string& s) {
  std::u32string out;
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte's top bits give the number of continuation bytes; a stray continuation byte or
    // an impossible lead gives -1.
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for 1, 2 or 3 extra bytes. For C3
    // A9 that is 3, and 3 << 6 | 0x29 gives U+00E9.
    char32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
    // A sequence cut off by the end of the string is bad as a whole.
    bool ok = i + extra < s.size();
    for (int k = 1; ok && k <= extra; ++k) {
      unsigned char b = static_cast<unsigned char>(s[i + k]);
      if ((b & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (b & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      // Skips only the lead byte, so what follows is decoded afresh: E2 41 reads as U+FFFD and
      // then 'A'.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

FontAtlas::~FontAtlas() { DeleteTexture(texture_); }

// Returns a pointer into the atlas's own tables, or null. The size is written in both cases.
const void* FontAtlas::Find(char32_t c, int& w, int& h) const {
  w = width_;
  h = height_;
  for (const Range& r : ranges_)
    if (c >= r.first && c < r.first + static_cast<char32_t>(r.count))
      return reinterpret_cast<const stbtt_packedchar*>(r.packed.data()) + (c - r.first);
  return nullptr;
}

// For a missing code point the quad and the advance are those of '?', though the result is false.
// Only when '?' is missing too are x and q left untouched.
bool FontAtlas::Glyph(char32_t c, float& x, GlyphQuad& q) const {
  int w = 0, h = 0;
  const void* pc = Find(c, w, h);
  bool found = pc != nullptr;
  if (!pc) pc = Find(U'?', w, h);
  if (!pc) return false;
  // With y at 0 the quad comes out relative to the baseline.
  float y = 0;
  stbtt_aligned_quad aq;
  // Index 0 of a one-element array: the packed char itself.
  stbtt_GetPackedQuad(static_cast<const stbtt_packedchar*>(pc), w, h, 0, &x, &y, &aq, 0);
  q = {aq.x0, aq.y0, aq.x1, aq.y1, aq.s0, 1.0f - aq.t0, aq.s1, 1.0f - aq.t1};  // rows stored bottom first
  return found;
}

// Uses the same '?' fallback as Glyph, so measured and drawn widths agree.
float FontAtlas::Advance(char32_t c) const {
  int w = 0, h = 0;
  const void* pc = Find(c, w, h);
  if (!pc) pc = Find(U'?', w, h);
  return pc ? static_cast<const stbtt_packedchar*>(pc)->xadvance : 0.0f;
}

const std::vector<std::string>& FontLibrary::DefaultPaths(bool bold) {
  static const std::vector<std::string> regular = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                                   "/usr/share/fonts/dejavu/DejaVuSans.ttf"};
  static const std::vector<std::string> boldFaces = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                                     "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf"};
  return bold ? boldFaces : regular;
}

bool FontLibrary::Init() {
  if (!regular_.empty()) return true;
  for (const std::string& p : DefaultPaths(false))
    if (ReadAll(p, regular_)) {
      regularFile_ = p;
      break;
    }
  if (regular_.empty()) {
    std::string paths;
    for (const std::string& p : DefaultPaths(false)) paths += (paths.empty() ? "" : ", ") + p;
    Log::Error("Text: no font found (looked for " + paths +
               "; install Debian's fonts-dejavu-core); text is not drawn");
    return false;
  }
  // A missing bold face is no error; Data then serves the regular one.
  for (const std::string& p : DefaultPaths(true))
    if (ReadAll(p, bold_)) break;
  return true;
}

const std::string* FontLibrary::Data(const std::string& file, bool bold) {
  if (file.empty()) {
    if (regular_.empty()) return nullptr;
    return bold && !bold_.empty() ? &bold_ : &regular_;
  }
  auto it = files_.find(file);
  if (it == files_.end()) {
    std::string bytes;
    if (!ReadAll(file, bytes)) Log::Error("Text: cannot read the font " + file);
    // A failed read is stored as empty bytes, so the file is tried and logged once and the default
    // face is used from then on.
    it = files_.emplace(file, std::move(bytes)).first;
  }
  if (it->second.empty()) return Data({}, bold);
  return &it->second;
}

const FontAtlas* FontLibrary::Get(const std::string& file, bool bold, int pixelSize) {
  pixelSize = std::clamp(pixelSize, 4, 160);
  std::string key = (file.empty() ? std::string(bold ? "<bold>" : "<regular>") : file);
  auto found = atlases_.find({key, pixelSize});
  if (found != atlases_.end()) return found->second.get();
  const std::string* data = Data(file, bold);
  // The slot exists, still null, before the font is parsed. A failure is thereby remembered, and
  // later calls return null without repeating the work or the error.
  auto& slot = atlases_[{key, pixelSize}];
  if (!data) return nullptr;
  const auto* bytes = reinterpret_cast<const unsigned char*>(data->data());
  stbtt_fontinfo info;
  if (!stbtt_InitFont(&info, bytes, stbtt_GetFontOffsetForIndex(bytes, 0))) {
    Log::Error("Text: the font " + (file.empty() ? regularFile_ : file) + " cannot be read");
    return nullptr;
  }
  auto atlas = std::make_unique<FontAtlas>();
  // The texture side grows with the glyphs: 20 pixels still uses 512, 21 uses 1024 and 49 uses
  // 2048.
  int side = pixelSize <= 20 ? 512 : pixelSize <= 48 ? 1024 : 2048;
  std::vector<unsigned char> alpha(static_cast<size_t>(side) * side);
  stbtt_pack_context pack;
  // Stride 0 means tightly packed rows; the 1 pixel of padding keeps filtering from picking up
  // neighbouring glyphs.
  stbtt_PackBegin(&pack, alpha.data(), side, side, 0, 1, nullptr);
  std::vector<stbtt_pack_range> ranges;
  atlas->ranges_.resize(std::size(kRanges));
  for (size_t i = 0; i < std::size(kRanges); ++i) {
    auto& r = atlas->ranges_[i];
    r.first = kRanges[i].first;
    r.count = kRanges[i].count;
    // Sized before its address goes to stb, which writes the glyph records straight into it.
    r.packed.resize(sizeof(stbtt_packedchar) * r.count);
    stbtt_pack_range pr{};
    pr.font_size = static_cast<float>(pixelSize);
    pr.first_unicode_codepoint_in_range = static_cast<int>(r.first);
    pr.num_chars = r.count;
    pr.chardata_for_range = reinterpret_cast<stbtt_packedchar*>(r.packed.data());
    ranges.push_back(pr);
  }
  stbtt_PackFontRanges(&pack, bytes, 0, ranges.data(), static_cast<int>(ranges.size()));
  stbtt_PackEnd(&pack);
  int asc = 0, desc = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
  // Converts font units to pixels so that ascent minus descent equals pixelSize; the line gap
  // comes on top.
  float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(pixelSize));
  atlas->ascent_ = asc * scale;
  atlas->descent_ = desc * scale;
  atlas->lineGap_ = gap * scale;
  atlas->size_ = pixelSize;
  atlas->width_ = atlas->height_ = side;
  // White pixels with the coverage as alpha, bottom row first as textures are addressed.
  std::vector<unsigned char> rgba(alpha.size() * 4);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      size_t src = static_cast<size_t>(y) * side + x;
      // Flips the rows: with side 512, row 0 goes to row 511. Glyph mirrors this with its 1 - t.
      size_t dst = (static_cast<size_t>(side - 1 - y) * side + x) * 4;
      rgba[dst] = rgba[dst + 1] = rgba[dst + 2] = 255;
      rgba[dst + 3] = alpha[src];
    }
  atlas->texture_ = MakeTexture(side, side, rgba.data(), false);
  slot = std::move(atlas);
  return slot.get();
}

// Pointers from Get dangle after this. The font bytes stay loaded, so Get can build the atlases
// again.
void FontLibrary::Release() { atlases_.clear(); }

}  // namespace engine::desktop
