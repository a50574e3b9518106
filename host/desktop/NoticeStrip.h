#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;
typedef struct _TTF_Font TTF_Font;

namespace host {

// Draws the notice board into a strip of the window beside (or under) the phone screen: a heading,
// then the notices newest first, each wrapped to the strip's width between words, never inside a
// number.
class NoticeStrip {
  public:
    // The text's size follows the phone screen's height.
    NoticeStrip(SDL_Renderer* renderer, int phoneHeight);
    ~NoticeStrip();
    NoticeStrip(const NoticeStrip&) = delete;
    NoticeStrip& operator=(const NoticeStrip&) = delete;

    void draw(const SDL_Rect& area);

    // The lines a notice takes in a strip of `width` pixels, in the strip's font.
    std::vector<std::string> wrap(const std::string& text, int width) const;

  private:
    struct Line {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };
    void rebuild(int width);
    void dropLines();

    SDL_Renderer* renderer_;
    TTF_Font* font_ = nullptr;
    std::vector<Line> lines_;
    std::uint64_t drawnRevision_ = ~std::uint64_t{0};
    int drawnWidth_ = -1;
};

}  // namespace host
