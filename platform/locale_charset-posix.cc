#include "platform/locale_charset.h"

#include <langinfo.h>
#include <locale.h>
#include <strings.h>

namespace rux {

namespace {

bool IsUtf8(const char* codeset) {
  return codeset != nullptr &&
         (strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "UTF8") == 0);
}

}  // namespace

bool LocaleIsUtf8() { return IsUtf8(nl_langinfo(CODESET)); }

bool HostNamesAreUtf8() { return LocaleIsUtf8(); }

bool EnvironmentLocaleIsUtf8() {
  // A locale object of our own, never put in force.
  locale_t locale = newlocale(LC_CTYPE_MASK, "", nullptr);
  if (locale == nullptr) return false;
  const bool utf8 = IsUtf8(nl_langinfo_l(CODESET, locale));
  freelocale(locale);
  return utf8;
}

}  // namespace rux
