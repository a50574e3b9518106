#pragma once

#include <string>

namespace tolvar {

class JQEditBox;

// What a screen or popup hears from its edit boxes. Every operation does nothing unless overridden.
class JQEditBoxDelegate {
  public:
    virtual ~JQEditBoxDelegate() = default;

    // The host's dialog is about to open for `box`.
    virtual void editBoxEditingDidBegin(JQEditBox* /*box*/) {}
    // The user confirmed a text.
    virtual void editBoxEditingDidEnd(JQEditBox* /*box*/) {}
    // The new committed text.
    virtual void editBoxTextChanged(JQEditBox* /*box*/, const std::string& /*text*/) {}
    virtual void editBoxReturn(JQEditBox* /*box*/) {}
    // The keyboard shows or hides in `duration` seconds with its top at `y`.
    virtual void keyboardWillShow(JQEditBox* /*box*/, float /*duration*/, float /*y*/) {}
    virtual void keyboardWillHide(JQEditBox* /*box*/, float /*duration*/, float /*y*/) {}
    // Never sent by the field itself; screens forward it to each other.
    virtual void editBoxDidNotResign(JQEditBox* /*box*/) {}
    // Shift the screen content down by `dy` (its y becomes y - dy) to keep the field above the
    // keyboard.
    virtual void moveLayerTo(float /*dy*/) {}
};

}  // namespace tolvar
