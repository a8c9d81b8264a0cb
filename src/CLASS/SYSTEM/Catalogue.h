// Catalogue: the entries of a gettext translation catalogue, read from a PO file or a compiled MO
// file, and looked up by context and original text.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

struct CatalogueEntry {
  std::string context;
  bool hasContext = false;
  std::string id;    // the original text; empty for the header
  std::string text;  // the translation; empty when there is none
  bool fuzzy = false;
  int line = 0;  // of the PO file where the entry starts; 0 from an MO file
};

class Catalogue {
 public:
  // Reads an MO file (by its magic number) or a PO file, replacing what was held; false with
  // error ("LINE: what" for a PO file) when the bytes are neither.
  [[nodiscard]] bool Load(std::string_view bytes, std::string& error);

  // The translation of the text in that context; nullptr when it is missing, empty or fuzzy.
  const std::string* Find(std::string_view context, std::string_view id) const;
  // The same for the first entry, in file order, whose context fits.
  const std::string* FindInAnyContext(std::string_view id,
                                      const std::function<bool(std::string_view)>& fits) const;
  // Every entry in file order, the header and the untranslated ones included.
  const std::vector<CatalogueEntry>& Entries() const { return entries_; }
  // The header's "Language:" field; empty when there is none.
  std::string Language() const;

 private:
  bool LoadPo(std::string_view bytes, std::string& error);
  bool LoadMo(std::string_view bytes, std::string& error);

  std::vector<CatalogueEntry> entries_;
  std::map<std::string, size_t, std::less<>> byKey_;  // context '\x04' id
};

}  // namespace qv
