#pragma once

#include <string>

namespace tolvar {

class ZKMain;

// What every screen asks of the navigator.
namespace screen {

ZKMain* navigator();
void toast(const std::string& text);
// The service's refusal text in a box with one "关闭" button.
void noticeBox(const std::string& text);
// The disk refused to keep a setting the user changed; the screen shows the stored one again.
void saveFailedToast();

}  // namespace screen
}  // namespace tolvar
