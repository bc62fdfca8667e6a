#include "render/dots/mono_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <cmath>
#include <string>

#include "render/render_error.h"

namespace kelm {

namespace {

constexpr const char* kFontFolder = "/usr/share/fonts/truetype/dejavu/";
constexpr const char* kRegularFile = "DejaVuSansMono.ttf";
constexpr const char* kBoldFile = "DejaVuSansMono-Bold.ttf";

}  // namespace

struct MonoFont::Faces {
  FT_Library library = nullptr;
  FT_Face regular = nullptr;
  FT_Face bold = nullptr;
  // The size each face was last set to, in 1/64 dots: setting a TrueType face's size runs the
  // font's size program again, so it is set only when it changes.
  long regularSize = 0;
  long boldSize = 0;

  // Sets `face` to `size` unless it has it; false when FreeType refuses.
  bool setSize(bool isBold, long size) {
    long& current = isBold ? boldSize : regularSize;
    if (current == size) return true;
    if (FT_Set_Char_Size(isBold ? bold : regular, 0, size, 72, 72) != 0) return false;
    current = size;
    return true;
  }

  ~Faces() {
    if (bold != nullptr) FT_Done_Face(bold);
    if (regular != nullptr) FT_Done_Face(regular);
    if (library != nullptr) FT_Done_FreeType(library);
  }
};

std::shared_ptr<const MonoFont> MonoFont::open() {
  auto faces = std::make_unique<Faces>();
  if (FT_Init_FreeType(&faces->library) != 0) throw RenderError("The font engine did not start.");
  const auto load = [&](const char* file, FT_Face& face) {
    const std::string path = std::string(kFontFolder) + file;
    if (FT_New_Face(faces->library, path.c_str(), 0, &face) != 0) {
      face = nullptr;
      throw RenderError("The caption font " + path + " cannot be read.");
    }
  };
  load(kRegularFile, faces->regular);
  load(kBoldFile, faces->bold);
  return std::shared_ptr<const MonoFont>(new MonoFont(std::move(faces)));
}

MonoFont::MonoFont(std::unique_ptr<Faces> faces) : faces_(std::move(faces)) {
  const FT_Face face = faces_->regular;
  const double em = face->units_per_EM;
  FT_Fixed advance = 0;
  FT_Get_Advance(face, FT_Get_Char_Index(face, '0'), FT_LOAD_NO_SCALE, &advance);
  advanceEm_ = static_cast<double>(advance) / em;
  ascentEm_ = face->ascender / em;
  descentEm_ = -face->descender / em;
}

MonoFont::~MonoFont() = default;

bool MonoFont::covers(std::u32string_view text) const {
  const std::lock_guard lock(mutex_);
  for (const char32_t c : text) {
    if (FT_Get_Char_Index(faces_->regular, c) == 0 || FT_Get_Char_Index(faces_->bold, c) == 0)
      return false;
  }
  return true;
}

const MonoFont::Glyph& MonoFont::glyph(char32_t character, bool bold, double pixelSize) const {
  // Sizes are kept in 1/64 dots, as FreeType takes them.
  const long size = std::lround(std::max(pixelSize, 1.0 / 64) * 64);
  const std::lock_guard lock(mutex_);
  auto [at, fresh] = glyphs_.try_emplace({character, bold, size});
  if (!fresh) return at->second;
  const FT_Face face = bold ? faces_->bold : faces_->regular;
  Glyph& glyph = at->second;
  // The TrueType hinting program fits the outline to whole dots, as it does for a printer.
  if (!faces_->setSize(bold, size) ||
      FT_Load_Char(face, character, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0 ||
      face->glyph->bitmap.pixel_mode != FT_PIXEL_MODE_MONO) {
    return glyph;  // nothing drawn, as for a space
  }
  const FT_Bitmap& bitmap = face->glyph->bitmap;
  glyph.left = face->glyph->bitmap_left;
  glyph.top = face->glyph->bitmap_top;
  glyph.width = static_cast<int>(bitmap.width);
  glyph.rows = static_cast<int>(bitmap.rows);
  glyph.pitch = (glyph.width + 7) / 8;
  glyph.bits.resize(static_cast<std::size_t>(glyph.pitch) * glyph.rows);
  for (int row = 0; row < glyph.rows; ++row) {
    const unsigned char* source = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
    std::copy(source, source + glyph.pitch, glyph.bits.begin() + row * glyph.pitch);
    // Dots past the glyph's width stay clear, so whole bytes can be blitted.
    if ((glyph.width & 7) != 0)
      glyph.bits[row * glyph.pitch + glyph.pitch - 1] &=
          static_cast<std::uint8_t>(0xFF00u >> (glyph.width & 7));
  }
  return glyph;
}

}  // namespace kelm
