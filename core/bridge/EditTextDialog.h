#pragma once

#include <cstddef>
#include <string>

namespace tolvar {

// What an edit box hands the host when it asks for the text-entry dialog, in the order the host's
// bridge receives them. The rectangle's corner is in window pixels from the top-left; its size is
// the field's content size in layer units. Colour components are 0 to 255.
struct EditTextDialogRequest {
    std::string text;
    std::string placeHolder;
    float x = 0, y = 0, width = 0, height = 0;
    float textRed = 0, textGreen = 0, textBlue = 0, textFontSize = 0;
    float placeHolderRed = 0, placeHolderGreen = 0, placeHolderBlue = 0, placeHolderFontSize = 0;
    int inputMode = 6;
    int inputFlag = 4;
    int returnType = 0;
    int hAlignment = 2;
    int clearButtonVisible = 1;
    int orgMoveY = 0;
    int alwaysShowKeyboard = 0;
    int maxLength = -1;
    int tradePasswordFlag = 0;
};

// The host's answers about its text-entry dialog, called on the main thread.
// The confirmed text as UTF-8 bytes; null or empty is the empty text.
void nativeSetEditTextDialogResult(const char* utf8, std::size_t length);
// How far the screen content must move so the field stays above the soft keyboard.
void nativeEditTextMoveResult(float dy);
// The dialog has closed.
void nativeEditTextCloseResult();

}  // namespace tolvar
