/*
 * Reads a fixed list of pages and pictures into memory once and serves them from a map afterwards,
 * so a requested path is a lookup key and does not reach the file system. One unreadable file
 * makes the whole load fail. The share page is put together from text at each call and needs no
 * loaded site.
 */
#include "WebSite.h"

#include <fstream>
#include <sstream>

namespace tolvar::server {
namespace {

constexpr const char* kPages[] = {"regist",    "introduction", "bankLimit", "shareCodeInfo",
                                  "testMoney", "questions",    "contract"};
// Keep in step with the banks of Seed.cpp and the logos server/CMakeLists.txt draws.
constexpr const char* kBankCodes[] = {"01020000", "01030000", "01040000", "01050000", "03080000"};

// Binary mode keeps the picture bytes as they are. An empty file gives an empty string, not
// nullopt, so it counts as present.
std::optional<std::string> readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

}  // namespace

std::optional<WebSite> WebSite::load(const std::string& webRoot, std::string& error) {
    std::map<std::string, std::string> wanted;  // web path -> content type
    for (const char* page : kPages)
        wanted[std::string("/agreement/") + page + ".html"] = "text/html; charset=utf-8";
    wanted["/img/tolvar.jpg"] = "image/jpeg";
    for (const char* code : kBankCodes)
        wanted[std::string("/img/bank/") + code + ".png"] = "image/png";

    WebSite site;
    for (const auto& [path, type] : wanted) {
        auto bytes = readFile(webRoot + path);
        if (!bytes) {
            error = "missing web file " + webRoot + path;
            return std::nullopt;
        }
        site.files_[path] = WebFile{type, std::move(*bytes)};
    }
    return site;
}

const WebFile* WebSite::find(const std::string& path) const {
    const auto found = files_.find(path);
    // The pointer leads into the map, so it is valid only as long as this WebSite lives.
    return found == files_.end() ? nullptr : &found->second;
}

std::string WebSite::shareLandingPage(const std::string& shareCode, const std::string& downloadHint) {
    // The code goes into the HTML unescaped, so it must be digits alone: "012345" is shown,
    // "12345" and "12a456" are not.
    bool sixDigits = shareCode.size() == 6;
    for (const char ch : shareCode)
        sixDigits = sixDigits && ch >= '0' && ch <= '9';
    std::string page =
        "<!DOCTYPE html>\n<html lang=\"zh-CN\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>Tolvar</title>\n"
        "<style>body{font-family:sans-serif;margin:1.2em;color:#323232;text-align:center}"
        "b{color:#ea4940;font-size:2em}</style>\n</head>\n<body>\n<img src=\"/img/tolvar.jpg\" width=\"150\" "
        "alt=\"Tolvar\">\n<h1>Tolvar定期理财</h1>\n";
    if (sixDigits)
        page += "<p>注册时输入分享码</p>\n<p><b>" + shareCode + "</b></p>\n<p>即可获得200元体验金！</p>\n";
    page += "<p>" + downloadHint + "</p>\n</body>\n</html>\n";
    return page;
}

}  // namespace tolvar::server
