// The translation being read: a catalogue over the unchanged scripts that gives the texts the
// window, the name line and the choices show, while the game's state (and so its saves) keeps
// the original texts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "CLASS/SYSTEM/Catalogue.h"
#include "CLASS/SYSTEM/QVString.h"

namespace qv {

// The contexts of a catalogue's entries. A page is keyed by its place, the script's name without
// ".vns" and the byte offset of its 台詞表示 record ("0001:1234"); names, choice items and the
// texts of string variables by their own text, one entry each however often they come.
inline constexpr const char* kNameContext = "name";
inline constexpr const char* kChoiceContext = "choice";
inline constexpr const char* kVariableContext = "text";
std::string PlaceContext(const QVString& scriptFile, int32_t record);
bool IsPlaceContext(std::string_view context);

class Translation {
 public:
  // Reads the catalogue (PO or MO) as the one in force; false with why when it cannot be read,
  // leaving none in force.
  [[nodiscard]] bool Load(const std::string& bytes, const std::string& language, std::string& why);
  void Clear();
  bool Active() const { return active_; }
  // The language shown: the catalogue's stem or header language, "ja" with none in force.
  const std::string& Language() const { return language_; }

  // The page as shown for the block at that place; the original when the entry is missing,
  // empty, fuzzy or does not parse (the last said on stderr and in the trace) or its click
  // waits differ from the original's.
  QVString Page(const QVString& scriptFile, int32_t record, const QVString& original) const;
  // A page restored from a save, which keeps only its text: the first place that translates it.
  QVString SavedPage(const QVString& original) const;
  QVString Name(const QVString& original) const;
  QVString Choice(const QVString& original) const;
  QVString Variable(const QVString& original) const;

  // The position in one form of a page (original or shown) that stands for a position in the
  // other: after as many click waits, since both have the same.
  static int32_t MapPosition(const QVString& from, const QVString& to, int32_t position);

 private:
  QVString Shown(const std::string* translated, const QVString& original,
                 const std::string& where) const;

  Catalogue catalogue_;
  bool active_ = false;
  std::string language_ = "ja";
};
extern Translation translation;

}  // namespace qv
