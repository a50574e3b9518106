#pragma once

#include <cstdint>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace host {

// Draws the notice board into a strip of the window beside the phone screen: a heading, then the
// notices newest first, each wrapped to the strip's width.
class NoticeStrip {
  public:
    NoticeStrip(SDL_Renderer* renderer, int x, int width, int height);
    ~NoticeStrip();
    NoticeStrip(const NoticeStrip&) = delete;
    NoticeStrip& operator=(const NoticeStrip&) = delete;

    void draw();

  private:
    struct Line {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };
    void rebuild();
    void dropLines();

    SDL_Renderer* renderer_;
    int x_;
    int width_;
    int height_;
    TTF_Font* font_ = nullptr;
    std::vector<Line> lines_;
    std::uint64_t drawnRevision_ = ~std::uint64_t{0};
};

}  // namespace host
