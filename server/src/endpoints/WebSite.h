#pragma once

#include <map>
#include <optional>
#include <string>

namespace tolvar::server {

struct WebFile {
    std::string contentType;
    std::string bytes;
};

// The mobile web site: a fixed set of files loaded from the web root at start (outside input never
// names a file), plus the share landing page.
class WebSite {
  public:
    // Fails with a message naming the first missing file.
    static std::optional<WebSite> load(const std::string& webRoot, std::string& error);

    const WebFile* find(const std::string& path) const;
    // The page behind the share link; a share code that is not six digits is left out.
    static std::string shareLandingPage(const std::string& shareCode, const std::string& downloadHint);

  private:
    std::map<std::string, WebFile> files_;
};

}  // namespace tolvar::server
