/*
 * Renders the board's notices to textures once per revision and copies those textures to the
 * window on each draw. draw() compares revisions, calls rebuild() when they differ, then stacks
 * the lines downward. The renderer is borrowed and must outlive the strip, because the textures
 * belong to it.
 */
#include "host/desktop/NoticeStrip.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <string>

#include "engine/base/AssetPaths.h"
#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "host/desktop/NoticeBoard.h"

namespace host {
namespace {

constexpr int kMargin = 12;
constexpr SDL_Color kHeadingColour{250, 250, 250, 255};
constexpr SDL_Color kNoticeColour{200, 200, 200, 255};

}  // namespace

NoticeStrip::NoticeStrip(SDL_Renderer* renderer, int x, int width, int height)
    : renderer_(renderer), x_(x), width_(width), height_(height) {
    // Without the font library font_ stays null; rebuild() then makes no lines and draw() paints
    // just the background.
    if (TTF_WasInit() == 0 && TTF_Init() != 0) return;
    const std::string file = engine::resolveAssetPath(engine::Label::kFallbackFont);
    // A strip 360 pixels wide gets size 18; below 240 the size stays at 12.
    font_ = TTF_OpenFont(file.c_str(), std::max(12, width / 20));
    if (font_ == nullptr) engine::logLine("desktop window: no font for the notices: %s", TTF_GetError());
}

NoticeStrip::~NoticeStrip() {
    dropLines();
    if (font_ != nullptr) TTF_CloseFont(font_);
}

void NoticeStrip::dropLines() {
    for (Line& line : lines_)
        SDL_DestroyTexture(line.texture);
    lines_.clear();
}

void NoticeStrip::rebuild() {
    dropLines();
    if (font_ == nullptr) return;
    const auto add = [&](const std::string& text, SDL_Color colour) {
        SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font_, text.c_str(), colour,
                                                              static_cast<Uint32>(width_ - 2 * kMargin));
        if (surface == nullptr) return;
        Line line{SDL_CreateTextureFromSurface(renderer_, surface), surface->w, surface->h};
        SDL_FreeSurface(surface);
        if (line.texture != nullptr) lines_.push_back(line);
    };
    add("模拟器通知（最新在上）", kHeadingColour);
    for (const std::string& notice : NoticeBoard::shared().notices())
        add(notice, kNoticeColour);
}

void NoticeStrip::draw() {
    // drawnRevision_ starts with all bits set and the board at 0, so the first draw builds the
    // heading even when there are no notices.
    if (drawnRevision_ != NoticeBoard::shared().revision()) {
        rebuild();
        drawnRevision_ = NoticeBoard::shared().revision();
    }
    const SDL_Rect strip{x_, 0, width_, height_};
    SDL_SetRenderDrawColor(renderer_, 38, 38, 42, 255);
    SDL_RenderFillRect(renderer_, &strip);
    int y = kMargin;
    for (const Line& line : lines_) {
        // Lines starting below the strip are skipped; with the newest on top, the oldest go first.
        if (y >= height_) break;
        const SDL_Rect to{x_ + kMargin, y, line.width, line.height};
        SDL_RenderCopy(renderer_, line.texture, nullptr, &to);
        y += line.height + kMargin;
    }
}

}  // namespace host
