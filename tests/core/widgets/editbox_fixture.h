#pragma once

#include <string>
#include <vector>

#include "core/bridge/testing/RecordingHost.h"
#include "core/widgets/JQEditBox.h"
#include "tests/core/widgets/widget_fixture.h"

namespace tolvar::widget_testing {

// Writes down every notification a field sends, in order, as one line each.
class RecordingDelegate : public JQEditBoxDelegate {
  public:
    void editBoxEditingDidBegin(JQEditBox*) override { heard.push_back("begin"); }
    void editBoxEditingDidEnd(JQEditBox*) override { heard.push_back("end"); }
    void editBoxTextChanged(JQEditBox*, const std::string& text) override {
        heard.push_back("changed " + text);
    }
    void editBoxReturn(JQEditBox*) override { heard.push_back("return"); }
    void keyboardWillShow(JQEditBox*, float duration, float y) override {
        heard.push_back("show " + std::to_string(duration) + " " + std::to_string(y));
    }
    void keyboardWillHide(JQEditBox*, float duration, float y) override {
        heard.push_back("hide " + std::to_string(duration) + " " + std::to_string(y));
    }
    void moveLayerTo(float dy) override { heard.push_back("move " + std::to_string(dy)); }

    std::vector<std::string> heard;
};

// The navigator on a plain screen with a recording host installed; fields are put on the screen.
class EditBoxTest : public WidgetTest {
  protected:
    // As start(), with the driver's typing going into the recording host's dialog.
    void startTypingThroughHost() {
        testing_support::DriverSettings settings = app_testing::headlessSettings();
        settings.typeText = app_testing::typingInto(host);
        startWith(std::move(settings));
    }

    JQEditBox* addField(int kind, engine::Vec2 position, engine::Size size = {}) {
        JQEditBox* field = JQEditBox::create(kind, size.width > 0 ? size : INPUT_SZ);
        if (field == nullptr) return nullptr;
        field->setPosition(position);
        screen->addChild(field);
        frame();
        return field;
    }

    ScopedRecordingHost host;
};

}  // namespace tolvar::widget_testing
