#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Retained.h"
#include "engine/scene/Layer.h"

union SDL_Event;

namespace engine {
class Label;
}  // namespace engine

namespace host {

// The simulator's text-entry dialog: a box drawn over the window where the app's field is, taking
// the keyboard (with input-method text) until Enter or its 确定 confirms, or Esc, its 取消 or a
// click outside closes it. A bar beside the box says so, with the field's length limit; Ctrl+A
// selects the whole text (what is typed next replaces it), Ctrl+V pastes, Ctrl+Backspace clears.
// One at a time, as on a phone.
class TextEntryDialog {
  public:
    // Keyboard modes that accept digits only; the decimal one also takes one point.
    static constexpr int kModeNumeric = 2;
    static constexpr int kModePhone = 3;
    static constexpr int kModeDecimal = 5;

    struct Request {
        std::string text;
        std::string placeHolder;
        // Window pixels, the corner at the top-left.
        engine::Rect rect;
        engine::Rgb textColor;
        float textFontSize = 0;
        engine::Rgb placeHolderColor;
        float placeHolderFontSize = 0;
        int inputMode = 6;
        bool password = false;
        // Characters; 0 or less is no limit.
        int maxLength = -1;
        // The app keeps the keyboard up: Enter answers the text and the box stays open.
        bool keepOpen = false;
        // Every key is answered at once (the trade-password boxes show each digit).
        bool answerEveryKey = false;
    };
    // Where the dialog's outcome goes, on the main thread.
    struct Answers {
        std::function<void(const std::string&)> confirmed;
        std::function<void()> closed;
    };

    // A rectangle of the phone's frames as the window's own coordinates, for the input method.
    using WindowPlacement = std::function<engine::Rect(const engine::Rect&)>;

    static TextEntryDialog& shared();
    void setWindowPlacement(WindowPlacement placement) { placement_ = std::move(placement); }

    void setAnswers(Answers answers) { answers_ = std::move(answers); }
    // Replaces any open dialog; shown over the running scene.
    void open(const Request& request);
    // The app closes the dialog itself; nothing is answered.
    void close();
    // Empties the text of the open dialog.
    void clear();
    bool isOpen() const { return open_; }
    // Ctrl+A: the whole text is selected until the next key.
    void selectAll();
    bool allSelected() const { return allSelected_; }

    // Adds typed text as the keyboard mode and the length limit allow; false when nothing fitted.
    bool insert(const std::string& utf8);
    void backspace();
    // The input method's text being composed, shown until it is committed.
    void setComposition(const std::string& utf8);
    // Answers the text, then that the dialog closed; a box kept open only answers the text.
    void confirm();
    // Answers the text and that the dialog closed, also for a box kept open (the app's confirming close).
    void confirmAndClose();
    // Answers that the dialog closed, the text unconfirmed.
    void dismiss();
    // What a script's `type` does: the text goes in as typed keys would, then Enter.
    // "" on success, else why nothing was typed.
    std::string typeAndConfirm(const std::string& utf8);

    // Takes the window's keyboard and text events while open; true when the event was used.
    bool handleEvent(const SDL_Event& event);

    const std::string& text() const { return text_; }
    // The text as drawn: masked for passwords, with the composition after it.
    std::string shownText() const;
    // The box drawn over the field; null while closed.
    engine::Node* box() const { return box_.get(); }
    // The bar with the hint, the length and the 确定 and 取消 buttons; null while closed.
    engine::Node* bar() const { return bar_; }

  private:
    TextEntryDialog() = default;
    void build();
    void buildBar(engine::Size window);
    void barTapped(engine::Vec2 at);
    void refresh();
    void clearTyped();
    void removeOverlay();
    bool accepts(char32_t c, bool hasPoint) const;
    void answerKey();

    Request request_;
    Answers answers_;
    bool open_ = false;
    // Counts opens, so an answer that opens the next dialog keeps it.
    std::uint64_t generation_ = 0;
    std::string text_;
    std::string composition_;
    engine::Retained<engine::ColorLayer> overlay_;
    engine::Retained<engine::ColorLayer> box_;
    engine::Label* textLabel_ = nullptr;
    engine::Label* placeHolderLabel_ = nullptr;
    engine::ColorLayer* bar_ = nullptr;
    engine::Node* confirmButton_ = nullptr;
    engine::Node* cancelButton_ = nullptr;
    engine::Label* lengthLabel_ = nullptr;
    bool allSelected_ = false;
    WindowPlacement placement_;
};

}  // namespace host
