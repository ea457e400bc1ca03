/*
 * Finds the text and icon font files and opens each face the first time it is asked for. The
 * finders try an exact family through fontconfig, then fixed paths, and for text also a font that
 * claims Chinese; they return only a path. Load turns the path into a FontFace, which Text and
 * Icons keep in function-local statics. Fontconfig starts inside the matching helpers, so callers
 * need no set-up call.
 */
#include "engine/font/FontLibrary.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Fontconfig, started once per process and shut down at its exit, so it leaves nothing behind.
bool StartFontconfig() {
  // The initialiser runs once even when threads race, so FcFini is registered once and a failed
  // start is remembered, not retried.
  static const bool started = [] {
    if (FcInit() == FcFalse) return false;
    std::atexit(FcFini);
    return true;
  }();
  return started;
}

// The path fontconfig gives for a family, when the font it picks really is that family.
std::optional<std::filesystem::path> MatchFamily(const char* family) {
  if (!StartFontconfig()) return std::nullopt;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
  if (pattern == nullptr) return std::nullopt;
  // Both substitutions must precede FcFontMatch: the first applies the configured rules, the
  // second fills in defaults the matcher compares.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr) return std::nullopt;
  std::optional<std::filesystem::path> out;
  FcChar8* file = nullptr;
  FcChar8* matchedFamily = nullptr;
  // FcFontMatch returns the nearest font even when the family is absent, so asking for FontAwesome
  // can yield a plain sans font. The name comparison rejects that. Both strings belong to the
  // match, hence the path is copied before it is destroyed.
  if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
      FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch &&
      FcStrCmpIgnoreCase(matchedFamily, reinterpret_cast<const FcChar8*>(family)) == 0) {
    out = std::filesystem::path(reinterpret_cast<const char*>(file));
  }
  FcPatternDestroy(match);
  return out;
}

// Any installed font that fontconfig says covers Chinese.
std::optional<std::filesystem::path> MatchChinese() {
  if (!StartFontconfig()) return std::nullopt;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:lang=zh-cn"));
  if (pattern == nullptr) return std::nullopt;
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr) return std::nullopt;
  std::optional<std::filesystem::path> out;
  FcChar8* file = nullptr;
  FcLangSet* langs = nullptr;
  // The requested language only steers the match, so the result's own set is checked. FcLangEqual
  // rejects a font that lists just another territory, such as zh-tw.
  if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
      FcPatternGetLangSet(match, FC_LANG, 0, &langs) == FcResultMatch &&
      FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("zh-cn")) == FcLangEqual) {
    out = std::filesystem::path(reinterpret_cast<const char*>(file));
  }
  FcPatternDestroy(match);
  return out;
}

std::optional<std::filesystem::path> FirstExisting(const std::vector<const char*>& paths) {
  for (const char* p : paths) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(p, ec)) return std::filesystem::path(p);
  }
  return std::nullopt;
}

// Opens the face a finder names, or logs why there is none.
std::unique_ptr<FontFace> Load(const char* what, std::optional<std::filesystem::path> file) {
  if (!file) {
    Debug::LogWarning(std::string("Font: no ") + what + " font is installed");
    return nullptr;
  }
  std::string error;
  auto face = FontFace::Open(*file, 0, &error);
  if (!face) Debug::LogWarning(std::string("Font: the ") + what + " font cannot be used: " + error);
  return face;
}

}  // namespace

std::optional<std::filesystem::path> FontLibrary::FindTextFontFile() {
  if (auto p = MatchFamily("WenQuanYi Micro Hei")) return p;
  if (auto p = FirstExisting({"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"})) return p;
  // Reached only when the preferred family is neither known to fontconfig nor at its usual path.
  if (auto p = MatchChinese()) return p;
  return FirstExisting({"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
                        "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
                        "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf"});
}

std::optional<std::filesystem::path> FontLibrary::FindIconFontFile() {
  if (auto p = MatchFamily("FontAwesome")) return p;
  return FirstExisting({"/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf",
                        "/usr/share/fonts-font-awesome/fonts/fontawesome-webfont.ttf"});
}

const FontFace* FontLibrary::Text() {
  // Null is stored too, so a failed search is not repeated and its warning appears once. The
  // static keeps ownership of the returned face.
  static const std::unique_ptr<FontFace> face = Load("text", FindTextFontFile());
  return face.get();
}

const FontFace* FontLibrary::Icons() {
  static const std::unique_ptr<FontFace> face = Load("icon", FindIconFontFile());
  return face.get();
}

}  // namespace engine
