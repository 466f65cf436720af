/*
 * Makes the Tahoma family known to Qt when a font file for it is found, and builds pixel-sized
 * fonts from it or from the system's general font. Registration has to come first, since a font
 * built earlier has already taken the fallback.
 */
#include "app/form/window_font.h"

#include <QFile>
#include <QFontDatabase>

namespace vellamir::app {

namespace {

constexpr const char* kTahomaFiles[] = {
    "/usr/share/wine/fonts/tahoma.ttf",
    "/usr/share/fonts/truetype/wine/tahoma.ttf",
};

}  // namespace

bool RegisterTahoma() {
  if (QFontDatabase::families().contains(QStringLiteral("Tahoma"))) return true;
  for (const char* path : kTahomaFiles) {
    // addApplicationFont returns -1 for a file it cannot load, and the loop then goes on to the
    // next path.
    if (QFile::exists(QString::fromLatin1(path)) && QFontDatabase::addApplicationFont(QString::fromLatin1(path)) >= 0) {
      return true;
    }
  }
  return false;
}

QFont TahomaFont(int pixelHeight) {
  QFont font = QFontDatabase::families().contains(QStringLiteral("Tahoma"))
                   ? QFont(QStringLiteral("Tahoma"))
                   : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  font.setPixelSize(pixelHeight);
  font.setStyleHint(QFont::SansSerif);
  return font;
}

}  // namespace vellamir::app
