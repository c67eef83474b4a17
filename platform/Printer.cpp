#include "platform/Printer.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace platform {

PrinterPageSize PageSizeForPaper(int widthMm, int heightMm) {
    // Within a millimetre either way, as locale tables round.
    const auto near = [](int v, int want) { return v >= want - 1 && v <= want + 1; };
    return near(widthMm, 210) && near(heightMm, 297) ? kPageA4 : kPageLetter;
}

namespace {

// The locale that decides the paper, by the usual precedence of the variables.
std::string PaperLocaleName() {
    for (const char* var : {"LC_ALL", "LC_PAPER", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v) return v;
    }
    return {};
}

int PaperDimension(nl_item item, locale_t locale) {
    // These two items carry a number in place of the text pointer.
    return int(std::uint32_t(reinterpret_cast<std::uintptr_t>(nl_langinfo_l(item, locale))));
}

}  // namespace

PrinterPageSize LocalePageSize() {
    const std::string name = PaperLocaleName();
    // The C locale says nothing about the user's paper.
    if (name.empty() || name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0) return kPageLetter;
    locale_t locale = newlocale(LC_PAPER_MASK, name.c_str(), locale_t(nullptr));
    if (!locale) return kPageLetter;
    const int width = PaperDimension(_NL_PAPER_WIDTH, locale);
    const int height = PaperDimension(_NL_PAPER_HEIGHT, locale);
    freelocale(locale);
    return PageSizeForPaper(width, height);
}

}  // namespace platform
