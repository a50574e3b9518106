/*
 * Turns the notice board's lines into textures and stacks them down a strip of the window. draw()
 * compares the board's revision and the strip's width with those of the last build and calls
 * rebuild() when either differs; otherwise it reuses the textures. wrap() lays text out by the
 * same font and width rule as rebuild(), so it gives the line breaks seen on screen.
 */
#include "host/desktop/NoticeStrip.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <string>

#include "engine/base/AssetPaths.h"
#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/TextLayout.h"
#include "host/desktop/NoticeBoard.h"

namespace host {
namespace {

constexpr int kMargin = 12;
constexpr SDL_Color kHeadingColour{250, 250, 250, 255};
constexpr SDL_Color kNoticeColour{200, 200, 200, 255};

}  // namespace

NoticeStrip::NoticeStrip(SDL_Renderer* renderer, int phoneHeight) : renderer_(renderer) {
    // When the font library can't start, font_ stays null; wrap() and rebuild() then yield no
    // lines and draw() paints just the background.
    if (TTF_WasInit() == 0 && TTF_Init() != 0) return;
    const std::string file = engine::resolveAssetPath(engine::Label::kFallbackFont);
    // A 960 px phone gives size 20; a 480 px one would give 10 and is raised to 12.
    font_ = TTF_OpenFont(file.c_str(), std::max(12, phoneHeight / 48));
    if (font_ == nullptr) engine::logLine("desktop window: no font for the notices: %s", TTF_GetError());
}

NoticeStrip::~NoticeStrip() {
    dropLines();
    if (font_ != nullptr) TTF_CloseFont(font_);
}

// The textures belong to renderer_, so the strip must be destroyed before the renderer is.
void NoticeStrip::dropLines() {
    for (Line& line : lines_)
        SDL_DestroyTexture(line.texture);
    lines_.clear();
}

std::vector<std::string> NoticeStrip::wrap(const std::string& text, int width) const {
    std::vector<std::string> lines;
    if (font_ == nullptr) return lines;
    // A 300 px strip leaves 276 px for text; the floor of 1 keeps the width positive in a very
    // narrow strip.
    const engine::TextLayout layout({font_}, text, static_cast<float>(std::max(width - 2 * kMargin, 1)));
    for (const engine::TextLayout::Line& line : layout.lines()) {
        std::string joined;
        for (const engine::TextLayout::Run& run : line.runs)
            joined += run.utf8;
        lines.push_back(joined);
    }
    return lines;
}

void NoticeStrip::rebuild(int width) {
    dropLines();
    if (font_ == nullptr) return;
    const auto add = [&](const std::string& text, SDL_Color colour) {
        const engine::TextLayout layout({font_}, text, static_cast<float>(std::max(width - 2 * kMargin, 1)));
        SDL_Surface* surface =
            layout.render({static_cast<float>(layout.widestLine()), static_cast<float>(layout.textHeight())},
                          engine::TextHAlignment::Left, engine::TextVAlignment::Top);
        if (surface == nullptr) return;
        Line line{SDL_CreateTextureFromSurface(renderer_, surface), surface->w, surface->h};
        // Freed before the texture is checked, so the surface is released on the failure path too.
        SDL_FreeSurface(surface);
        if (line.texture == nullptr) return;
        SDL_SetTextureBlendMode(line.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(line.texture, colour.r, colour.g, colour.b);
        lines_.push_back(line);
    };
    add("模拟器通知（最新在上）", kHeadingColour);
    for (const std::string& notice : NoticeBoard::shared().notices())
        add(notice, kNoticeColour);
}

void NoticeStrip::draw(const SDL_Rect& area) {
    if (area.w <= 0 || area.h <= 0) return;
    // drawnRevision_ starts with all bits set and drawnWidth_ at -1, so the first draw builds the
    // lines.
    if (drawnRevision_ != NoticeBoard::shared().revision() || drawnWidth_ != area.w) {
        rebuild(area.w);
        drawnRevision_ = NoticeBoard::shared().revision();
        drawnWidth_ = area.w;
    }
    SDL_SetRenderDrawColor(renderer_, 38, 38, 42, 255);
    SDL_RenderFillRect(renderer_, &area);
    // Cuts off a notice that starts inside the strip but runs past its lower edge.
    SDL_RenderSetClipRect(renderer_, &area);
    int y = area.y + kMargin;
    for (const Line& line : lines_) {
        if (y >= area.y + area.h) break;
        const SDL_Rect to{area.x + kMargin, y, line.width, line.height};
        SDL_RenderCopy(renderer_, line.texture, nullptr, &to);
        y += line.height + kMargin;
    }
    // Without this, later drawing would stay confined to the strip.
    SDL_RenderSetClipRect(renderer_, nullptr);
}

}  // namespace host
