#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace tolvar {

// Screen metrics: set once by ZKManager::initZKManager from the window size. Every design size
// (1080 px wide) is multiplied by SCALE.
extern float SCREEN_W;
extern float SCREEN_H;
extern float CENTER_X;
extern float CENTER_Y;
extern float SCALE;
extern float TOP_H;
extern float BOT_H;
extern float DAYBAR_H;
extern float PIAOVAL_H;
extern float PROGRESS_H;
extern float CALBAR_H;
extern float MONEY_H;
extern engine::Size INPUT_SZ;
extern int FS_BIG_LARGE;
extern int FS_LARGE;
extern int FS_MIDDLE;
extern int FS_SMALL;
extern int FS_MINI;

inline constexpr float kDesignWidth = 1080.0f;

// Fills every metric above from a window size in pixels.
void computeScreenMetrics(const engine::Size& window);

inline constexpr engine::Rgb COLOR_RED{234, 73, 64};
inline constexpr engine::Rgb COLOR_GREEN{113, 218, 100};
inline constexpr engine::Rgb COLOR_BLUE{12, 94, 196};
inline constexpr engine::Rgb COLOR_DARK{50, 50, 50};
inline constexpr engine::Rgb COLOR_WHITE{255, 255, 255};
inline constexpr engine::Rgb COLOR_ORANGE{255, 114, 0};
inline constexpr engine::Rgb COLOR_PINK{255, 153, 148};
inline constexpr engine::Rgb COLOR_GRAY{153, 153, 153};
inline constexpr engine::Rgb COLOR_SILVER{185, 185, 185};
inline constexpr engine::Rgb COLOR_PALE{225, 225, 225};
inline constexpr engine::Rgb COLOR_BG{241, 241, 241};
inline constexpr engine::Rgb COLOR_ASH{195, 193, 193};
inline constexpr engine::Rgb COLOR_MIST{197, 197, 197};

// Every label of the app is drawn with this font.
inline constexpr const char* kFontFile = "font/Microsoft YaHei.ttf";

}  // namespace tolvar
