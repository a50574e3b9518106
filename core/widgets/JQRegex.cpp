#include "core/widgets/JQRegex.h"

#include <locale.h>
#include <regex.h>

namespace tolvar {
namespace {

// The "C" locale for the calling thread while it lives: the name rule depends on brackets of
// UTF-8 text meaning bytes, which a UTF-8 locale would read as characters.
class ByteLocale {
  public:
    ByteLocale() : locale_(newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr))) {
        if (locale_ != static_cast<locale_t>(nullptr)) previous_ = uselocale(locale_);
    }
    ~ByteLocale() {
        if (locale_ == static_cast<locale_t>(nullptr)) return;
        uselocale(previous_);
        freelocale(locale_);
    }
    ByteLocale(const ByteLocale&) = delete;
    ByteLocale& operator=(const ByteLocale&) = delete;

  private:
    locale_t locale_;
    locale_t previous_ = static_cast<locale_t>(nullptr);
};

}  // namespace

bool JQ_regex_match(const std::string& text, const std::string& pattern) {
    // regexec stops at the first zero byte; such a text cannot be what a field holds.
    if (text.find('\0') != std::string::npos) return false;
    const ByteLocale bytes;
    regex_t compiled;
    if (regcomp(&compiled, pattern.c_str(), REG_EXTENDED | REG_NOSUB) != 0) return false;
    const bool matched = regexec(&compiled, text.c_str(), 0, nullptr, 0) == 0;
    regfree(&compiled);
    return matched;
}

}  // namespace tolvar
