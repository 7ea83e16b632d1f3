/*
 * Installs the classic C and C++ locales and records the culture name.
 */
#include "engine/platform/Screen.h"

#include <clocale>
#include <locale>

namespace eng {

void Screen::SetInvariantCulture() {
  std::setlocale(LC_ALL, "C");
  std::locale::global(std::locale::classic());
  culture_ = "en-US";
}

}  // namespace eng
