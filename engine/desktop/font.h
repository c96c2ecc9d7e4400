#pragma once
// Text rasterized from TrueType fonts into glyph atlases, one per font file and pixel size.
// The default font is an open-licence one found at run time (DejaVu Sans from Debian's
// fonts-dejavu-core); when it is missing an error names the paths looked at and no text is drawn.
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine::desktop {

struct GlyphQuad {
  float x0, y0, x1, y1;  // pixels, y down from the baseline
  float s0, t0, s1, t1;  // atlas coordinates
};

class FontAtlas {
 public:
  ~FontAtlas();
  unsigned texture() const { return texture_; }
  int pixelSize() const { return size_; }
  float ascent() const { return ascent_; }
  float descent() const { return descent_; }  // negative
  float lineHeight() const { return ascent_ - descent_ + lineGap_; }
  // The quad of a code point at pen position x (advanced by the glyph); false for a code point the
  // atlas lacks (drawn as '?').
  bool Glyph(char32_t c, float& x, GlyphQuad& q) const;
  float Advance(char32_t c) const;

 private:
  friend class FontLibrary;
  struct Range {
    char32_t first;
    std::vector<unsigned char> packed;  // stbtt_packedchar array
    int count;
  };
  const void* Find(char32_t c, int& w, int& h) const;
  unsigned texture_ = 0;
  int size_ = 0, width_ = 0, height_ = 0;
  float ascent_ = 0, descent_ = 0, lineGap_ = 0;
  std::vector<Range> ranges_;
};

class FontLibrary {
 public:
  // Where the default regular and bold faces are looked for, first found wins.
  static const std::vector<std::string>& DefaultPaths(bool bold);

  // Finds the default font; false (one error naming the paths) when there is none.
  bool Init();
  bool available() const { return !regular_.empty(); }
  const std::string& regularPath() const { return regularFile_; }
  // The atlas of a font file (empty: the default face) at a pixel size (clamped to 4..160);
  // null when the font cannot be read.
  const FontAtlas* Get(const std::string& file, bool bold, int pixelSize);
  void Release();

 private:
  const std::string* Data(const std::string& file, bool bold);
  std::string regular_, bold_;  // file bytes
  std::string regularFile_;
  std::map<std::string, std::string> files_;  // content fonts by path
  std::map<std::pair<std::string, int>, std::unique_ptr<FontAtlas>> atlases_;
};

// Decodes UTF-8 (bad bytes read as U+FFFD).
std::u32string DecodeUtf8(const std::string& s);

}  // namespace engine::desktop
