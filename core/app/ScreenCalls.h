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
// Signs the user out here (the number's gesture settings kept for the next login) and shows the
// login screen alone, once a slide under way has ended: what the screens under it showed or asked for
// belonged to the account signed out.
void signOut();

}  // namespace screen
}  // namespace tolvar
