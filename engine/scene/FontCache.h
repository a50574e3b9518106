#pragma once

#include <map>
#include <string>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace engine {

// Open TrueType fonts, one per (file, pixel size), kept for the life of the process.
class FontCache {
  public:
    static FontCache& shared();
    ~FontCache();

    // `file` is a content file ("font/x.ttf"); null when it cannot be opened.
    TTF_Font* get(const std::string& file, int pixelSize);
    // Closes every font; only for when no label is left (tests switching asset folders).
    void clear();

  private:
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
};

}  // namespace engine
