#include "render/dots/mono_font.h"

#include <sys/stat.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_OUTLINE_H

#include <array>
#include <memory>
#include <new>
#include <cmath>
#include <cstdio>
#include <string>

#include "models/caption_layout.h"
#include "models/utf.h"
#include "render/render_error.h"

namespace kelm {

namespace {

struct FaceFile {
  const char* path;
  const char* package;
};

// In the order a character is looked for: the monospaced faces first, then the fallbacks, each
// chosen for its coverage at a small size: Droid Sans Fallback is one 3.4 MB TrueType file with
// the 20,902 unified Han ideographs, Kana and all 11,172 Hangul syllables (its "Full" sibling
// lacks Hangul), where Noto CJK is a 100 MB collection of CFF outlines.
constexpr int kRegular = 0;
constexpr int kBold = 1;
constexpr int kFirstFallback = 2;
constexpr std::array<FaceFile, 5> kFaceFiles{{
    {"/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", "fonts-dejavu-core"},
    {"/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf", "fonts-dejavu-core"},
    {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "fonts-dejavu-core"},
    {"/usr/share/fonts-droid-fallback/truetype/DroidSansFallback.ttf", "fonts-droid-fallback"},
    {"/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf", "fonts-symbola"},
}};

bool lacksMemoryFor(const char* path) {
  struct stat info {};
  if (::stat(path, &info) != 0 || !S_ISREG(info.st_mode)) return false;
  // Twice the file: the face's own tables come on top of its bytes.
  const std::unique_ptr<char[]> room(new (std::nothrow) char[2 * static_cast<std::size_t>(info.st_size) + 1]);
  return room == nullptr;
}

}  // namespace

UnshowableCharacterError::UnshowableCharacterError(char32_t character)
    : RenderError([character] {
        char name[16];
        std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(character));
        return "The caption has " + std::string(name) + ", which no print font can show.";
      }()),
      character_(character) {}

struct MonoFont::Faces {
  FT_Library library = nullptr;
  std::array<FT_Face, kFaceFiles.size()> faces{};
  // The size each face was last set to, in 1/64 dots: setting a TrueType face's size runs the
  // font's size program again, so it is set only when it changes.
  std::array<long, kFaceFiles.size()> sizes{};

  // Sets face `i` to `size` unless it has it; false when FreeType refuses.
  bool setSize(int i, long size) {
    if (sizes[i] == size) return true;
    if (FT_Set_Char_Size(faces[i], 0, size, 72, 72) != 0) return false;
    sizes[i] = size;
    return true;
  }

  // Opens face `i` unless it is open. Throws std::bad_alloc or RenderError naming the file.
  void open(std::size_t i) {
    if (faces[i] != nullptr) return;
    if (const FT_Error error = FT_New_Face(library, kFaceFiles[i].path, 0, &faces[i]); error != 0) {
      faces[i] = nullptr;
      if (error == FT_Err_Out_Of_Memory) throw std::bad_alloc();
      // FreeType reports a face it had no memory to map or read as a stream or format fault: a
      // readable file whose size in memory cannot be had now is said as memory.
      if (lacksMemoryFor(kFaceFiles[i].path)) throw std::bad_alloc();
      throw RenderError("The print font " + std::string(kFaceFiles[i].path) +
                        " cannot be read (package " + kFaceFiles[i].package + ").");
    }
  }

  bool has(int i, char32_t c) {
    open(static_cast<std::size_t>(i));
    return FT_Get_Char_Index(faces[i], c) != 0;
  }

  ~Faces() {
    for (FT_Face face : faces) {
      if (face != nullptr) FT_Done_Face(face);
    }
    if (library != nullptr) FT_Done_FreeType(library);
  }
};

std::shared_ptr<const MonoFont> MonoFont::open() {
  auto faces = std::make_unique<Faces>();
  // Memory the engine cannot have is said as such, not as a font missing.
  const FT_Error started = FT_Init_FreeType(&faces->library);
  if (started == FT_Err_Out_Of_Memory) throw std::bad_alloc();
  if (started != 0) throw RenderError("The font engine did not start.");
  // The monospaced faces set nearly every caption; the fallbacks (megabytes of Han and emoji) are
  // opened when a character first needs them.
  faces->open(kRegular);
  faces->open(kBold);
  return std::shared_ptr<const MonoFont>(new MonoFont(std::move(faces)));
}

MonoFont::MonoFont(std::unique_ptr<Faces> faces) : faces_(std::move(faces)) {
  const FT_Face face = faces_->faces[kRegular];
  const double em = face->units_per_EM;
  FT_Fixed advance = 0;
  FT_Get_Advance(face, FT_Get_Char_Index(face, '0'), FT_LOAD_NO_SCALE, &advance);
  advanceEm_ = static_cast<double>(advance) / em;
  ascentEm_ = face->ascender / em;
  descentEm_ = -face->descender / em;
}

MonoFont::~MonoFont() = default;

bool MonoFont::covers(std::u32string_view text) const {
  return !firstMissing(text);
}

std::optional<char32_t> MonoFont::firstMissing(std::u32string_view text) const {
  for (const char32_t raw : text) {
    const char32_t c = CaptionLayout::shown(raw);
    if (c == U'\n' || c == U' ' || CaptionLayout::cells(c) == 0) continue;
    if (setting(c, false).face < 0) return c;
  }
  return std::nullopt;
}

void MonoFont::requireShowable(std::string_view text) const {
  if (const auto missing = firstMissing(utf::toUtf32(text)))
    throw UnshowableCharacterError(*missing);
}

MonoFont::Setting MonoFont::setting(char32_t character, bool bold) const {
  const std::lock_guard lock(mutex_);
  if (const auto known = settings_.find({character, bold}); known != settings_.end()) {
    return known->second;
  }
  // Kept only once found: a fallback face that cannot be opened is said again next time.
  const Setting found = newSetting(character, bold);
  settings_.emplace(std::pair(character, bold), found);
  return found;
}

MonoFont::Setting MonoFont::newSetting(char32_t character, bool bold) const {
  Setting setting;
  if (bold && faces_->has(kBold, character)) {
    setting.face = kBold;
    return setting;
  }
  if (faces_->has(kRegular, character)) {
    setting.face = kRegular;
    return setting;
  }
  for (int i = kFirstFallback; i < static_cast<int>(kFaceFiles.size()); ++i) {
    if (!faces_->has(i, character)) continue;
    setting.face = i;
    // Centred in its cells, and shrunk to them when its advance is wider.
    const FT_Face face = faces_->faces[i];
    FT_Fixed advance = 0;
    FT_Get_Advance(face, FT_Get_Char_Index(face, character), FT_LOAD_NO_SCALE, &advance);
    const double advanceEm = static_cast<double>(advance) / face->units_per_EM;
    const double room = CaptionLayout::cells(character) * CaptionMetrics::kCellEm;
    if (advanceEm > room) setting.scale = room / advanceEm;
    setting.offsetEm = (room - advanceEm * setting.scale) / 2;
    return setting;
  }
  return setting;
}

std::vector<MonoFont::PathOp> MonoFont::outline(char32_t character, bool bold) const {
  const Setting set = setting(character, bold);
  std::vector<PathOp> ops;
  if (set.face < 0) return ops;
  const std::lock_guard lock(mutex_);
  const FT_Face face = faces_->faces[set.face];
  if (FT_Load_Char(face, character, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) !=
          0 ||
      face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
    return ops;
  }
  struct Walk {
    std::vector<PathOp>* ops;
    double scale;
    double offset;
    double lastX = 0;
    double lastY = 0;
    bool open = false;
    double x(const FT_Vector* v) const { return offset + static_cast<double>(v->x) * scale; }
    double y(const FT_Vector* v) const { return static_cast<double>(v->y) * scale; }
  };
  Walk walk{&ops, set.scale / face->units_per_EM, set.offsetEm};
  FT_Outline_Funcs funcs{};
  funcs.move_to = [](const FT_Vector* to, void* user) {
    auto* w = static_cast<Walk*>(user);
    if (w->open) w->ops->push_back({'Z', {}, {}});
    w->lastX = w->x(to);
    w->lastY = w->y(to);
    w->ops->push_back({'M', {w->lastX}, {w->lastY}});
    w->open = true;
    return 0;
  };
  funcs.line_to = [](const FT_Vector* to, void* user) {
    auto* w = static_cast<Walk*>(user);
    w->lastX = w->x(to);
    w->lastY = w->y(to);
    w->ops->push_back({'L', {w->lastX}, {w->lastY}});
    return 0;
  };
  funcs.conic_to = [](const FT_Vector* control, const FT_Vector* to, void* user) {
    auto* w = static_cast<Walk*>(user);
    // A quadratic piece as the cubic that draws it.
    const double cx = w->x(control), cy = w->y(control), tx = w->x(to), ty = w->y(to);
    w->ops->push_back({'C',
                       {w->lastX + 2.0 / 3 * (cx - w->lastX), tx + 2.0 / 3 * (cx - tx), tx},
                       {w->lastY + 2.0 / 3 * (cy - w->lastY), ty + 2.0 / 3 * (cy - ty), ty}});
    w->lastX = tx;
    w->lastY = ty;
    return 0;
  };
  funcs.cubic_to = [](const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    auto* w = static_cast<Walk*>(user);
    w->lastX = w->x(to);
    w->lastY = w->y(to);
    w->ops->push_back({'C', {w->x(c1), w->x(c2), w->lastX}, {w->y(c1), w->y(c2), w->lastY}});
    return 0;
  };
  FT_Outline_Decompose(&face->glyph->outline, &funcs, &walk);
  if (walk.open) ops.push_back({'Z', {}, {}});
  return ops;
}

const MonoFont::Glyph& MonoFont::glyph(char32_t character, bool bold, double pixelSize) const {
  const Setting set = setting(character, bold);
  // Sizes are kept in 1/64 dots, as FreeType takes them.
  const long size = std::lround(std::max(pixelSize, 1.0 / 64) * 64);
  const std::lock_guard lock(mutex_);
  auto [at, fresh] = glyphs_.try_emplace({character, bold, size});
  if (!fresh || set.face < 0) return at->second;
  const FT_Face face = faces_->faces[set.face];
  Glyph& glyph = at->second;
  const long faceSize = std::lround(std::max(pixelSize * set.scale, 1.0 / 64) * 64);
  // The TrueType hinting program fits the outline to whole dots, as it does for a printer.
  if (!faces_->setSize(set.face, faceSize) ||
      FT_Load_Char(face, character, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0 ||
      face->glyph->bitmap.pixel_mode != FT_PIXEL_MODE_MONO) {
    return glyph;  // nothing drawn, as for a space
  }
  const FT_Bitmap& bitmap = face->glyph->bitmap;
  // The pen stands at the setting's offset in the character's cells, rounded to a dot.
  glyph.left = face->glyph->bitmap_left +
               static_cast<int>(std::floor(set.offsetEm * pixelSize + 0.5));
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
