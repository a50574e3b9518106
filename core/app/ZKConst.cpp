/*
 * Holds the app's screen metrics and derives them from the window size. The variables are plain
 * globals, so computeScreenMetrics must run before a layout reads them; until then sizes are zero
 * and SCALE is 1.
 */
#include "core/app/ZKConst.h"

namespace tolvar {

float SCREEN_W = 0;
float SCREEN_H = 0;
float CENTER_X = 0;
float CENTER_Y = 0;
float SCALE = 1;
float TOP_H = 0;
float BOT_H = 0;
float DAYBAR_H = 0;
float PIAOVAL_H = 0;
float PROGRESS_H = 0;
float CALBAR_H = 0;
float MONEY_H = 0;
engine::Size INPUT_SZ;
int FS_BIG_LARGE = 0;
int FS_LARGE = 0;
int FS_MIDDLE = 0;
int FS_SMALL = 0;
int FS_MINI = 0;

void computeScreenMetrics(const engine::Size& window) {
    SCREEN_W = window.width;
    SCREEN_H = window.height;
    CENTER_X = SCREEN_W * 0.5f;
    CENTER_Y = SCREEN_H * 0.5f;
    // Width alone sets the scale; the height changes just SCREEN_H and CENTER_Y. A 720 px wide
    // window gives about 0.667, so TOP_H is about 103.3 and FS_LARGE is 41, cut from 41.33.
    SCALE = SCREEN_W / kDesignWidth;
    TOP_H = 155 * SCALE;
    BOT_H = 165 * SCALE;
    DAYBAR_H = 140 * SCALE;
    PIAOVAL_H = 260 * SCALE;
    PROGRESS_H = 335 * SCALE;
    CALBAR_H = 150 * SCALE;
    MONEY_H = 120 * SCALE;
    INPUT_SZ = engine::Size(720 * SCALE, 170 * SCALE);
    // Font sizes are whole points, cut toward zero.
    FS_BIG_LARGE = static_cast<int>(74 * SCALE);
    FS_LARGE = static_cast<int>(62 * SCALE);
    FS_MIDDLE = static_cast<int>(50 * SCALE);
    FS_SMALL = static_cast<int>(41 * SCALE);
    FS_MINI = static_cast<int>(36 * SCALE);
}

}  // namespace tolvar
