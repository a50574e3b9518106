#pragma once

#include <string>

#include "core/app/ZKLayer.h"
#include "engine/ui/Button.h"

namespace tolvar {

// The product and its operator, and five actions: customer service, feedback, the version check,
// the common questions and recommending the app. On opening it asks the service for the latest
// version; when a newer one exists, the version row gets an arrow, the installed version and a
// badge, and the upgrade is offered.
class AboutUs : public ZKLayer {
  public:
    // Row tags, which say what touching the row does.
    enum RowTag : int {
        TAG_VERSION = 0,
        TAG_FEEDBACK = 1,
        TAG_SERVICE = 2,
        TAG_QUESTIONS = 3,
        TAG_SHARE = 4,
    };

    static AboutUs* createZK(const engine::Value& arg) { return createScreen<AboutUs>(arg); }
    ZKID getZKID() override { return ZKID_ABOUT_US; }
    bool initZKLayer(const engine::Value& arg) override;
    void layerLoadFinished() override {}
    void httpReceived(engine::CustomEvent* ev) override;

    void requestVersion();
    void showUpgradeMsg();
    void verMsgBoxCallback(int button);
    void btnTouched(engine::Widget* widget, engine::TouchPhase type);
    // a.b.c as a x 10000 + b x 100 + c; missing parts count as 0.
    static int getVersionCode(const std::string& version);

    engine::Button* getVersionRow() const { return versionRow_; }
    const std::string& getDownloadAddress() const { return downLink_; }
    int getBadgeX() const { return badgeX_; }
    int getBadgeY() const { return badgeY_; }

  private:
    // One row centred at `y` with its icon, text (centred at `textX`) and, unless it is the version
    // row, the arrow and the touch handler; null when a picture or the font is missing.
    engine::Button* addRow(int tag, const char* icon, const char* text, float textX, float y);
    // Grey text in the row, anchored middle-right at `rightX`.
    void addRowNote(engine::Node* row, const std::string& text, float rightX, const std::string& name = "");
    void offerNewVersion();

    std::string downLink_;
    engine::Button* versionRow_ = nullptr;
    int badgeX_ = 0;
    int badgeY_ = 0;
};

}  // namespace tolvar
