/*
 * Offers the user's share code through the host's share menu. shareTolvar builds the link, texts
 * and picture address and names the platforms; the host later reports the outcome to
 * shareResultHandler, which writes it to the log.
 */
#include <string>
#include <vector>

#include "core/bridge/ZKUtils.h"
#include "core/data/ZKDATA.h"
#include "core/net/ZKEndpoints.h"
#include "engine/base/Log.h"

namespace tolvar {
namespace {

constexpr int kShareStateSuccess = 1;
constexpr int kShareStateFailure = 2;
// The share kit's content type for a link with text and a picture.
constexpr int kShareContentType = 2;

}  // namespace

void ZKUtils::shareTolvar() {
    HostActivity* host = currentHost();
    if (host == nullptr) return;
    const std::string& code = ZKDATA::getShareCode();
    const std::string web = webBase();
    // The dictionary holds strings only, so the content type is passed as the text "2".
    const ShareDict content = {
        {"type", std::to_string(kShareContentType)},
        {"url", web + SHARE_LINK_PATH + code},
        {"title", "Tolvar-分享码：" + code},
        {"content",
         "输入分享码：" + code +
             "，即可获得200元体验金！高达10.5%的年化收益，灵活安全、保本保息的定期理财就在“Tolvar“"},
        {"image", web + SHARE_IMAGE_PATH},
    };
    const std::vector<int> platforms = {kSharePlatformWeChatFriends, kSharePlatformWeChatMoments,
                                        kSharePlatformSms};
    // The handler is a static function, so it stays valid however long the menu is open.
    host->showShareMenu(platforms, content, &ZKUtils::shareResultHandler);
}

// A cancelled share, state 3, matches neither branch and leaves no log line.
void ZKUtils::shareResultHandler(int state, int, const ShareDict&, const ShareDict&) {
    if (state == kShareStateSuccess) {
        engine::logLine("share success!");
    } else if (state == kShareStateFailure) {
        engine::logLine("share fail!");
    }
}

}  // namespace tolvar
