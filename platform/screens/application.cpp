/*
 * Applies the program's Qt settings at start-up and holds two replaceable callbacks, one for the
 * company name and one for help. setUpApplication sets the locale, Qt's translations and the main
 * font. The callbacks are looked up on each call to companyName and openHelp, so installing
 * another one takes effect from the next call.
 */
#include "platform/screens/application.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QTranslator>
#include <QUrl>

#include "platform/core/messages.h"
#include "platform/core/session.h"

namespace nax::screens {
namespace {

// The help file of the working folder.
constexpr const char* kHelpFile = "APPHLP.CHM";

// Returned by reference so the setter and the reader share one object; being local, it is
// constructed on first use, whatever the start-up order.
std::function<std::string()>& companyProvider() {
  static std::function<std::string()> f;
  return f;
}

std::function<void(const std::string&, int)>& helpHandler() {
  static std::function<void(const std::string&, int)> f;
  return f;
}

}  // namespace

int fontSizeForScreenWidth(int pixels) {
  // Both bounds are exclusive: 1024 gives 13, exactly 1000 gives 11 and exactly 700 gives 8.
  if (pixels > 1000) return 13;
  if (pixels > 700) return 11;
  return 8;
}

void applyScreenFont(QApplication& app) {
  // Stands when there is no primary screen, which gives size 13.
  int width = 1024;
  if (QScreen* s = QGuiApplication::primaryScreen()) width = s->geometry().width();
  QFont f(QStringLiteral("MS Sans Serif"));
  f.setStyleHint(QFont::SansSerif);
  f.setPointSize(fontSizeForScreenWidth(width));
  app.setFont(f);
}

QFont fixedPitchFont() {
  auto even = [](const QFont& f) {
    const QFontMetricsF m(f);
    // Without the test for a positive width, a font that measures 0 for both letters would pass as
    // even.
    return m.horizontalAdvance(QLatin1Char('M')) > 0 &&
           m.horizontalAdvance(QLatin1Char('i')) == m.horizontalAdvance(QLatin1Char('M'));
  };
  const QFont system = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  if (even(system)) return system;
  auto sized = [&](const QString& family) {
    QFont f(family);
    f.setStyleHint(QFont::TypeWriter);
    // Qt answers -1 for a font sized in pixels; the candidate then keeps its default size.
    if (system.pointSizeF() > 0) f.setPointSizeF(system.pointSizeF());
    return f;
  };
  // Qt substitutes a missing family silently, so the widths are measured instead of relying on the
  // name.
  for (const char* family : {"DejaVu Sans Mono", "Liberation Mono", "Noto Sans Mono", "Courier New"})
    if (QFont f = sized(QString::fromLatin1(family)); even(f)) return f;
  for (const QString& family : QFontDatabase::families())
    if (QFont f = sized(family); even(f)) return f;
  return system;
}

void setUpApplication(QApplication& app) {
  app.setApplicationName(QStringLiteral("Nax"));
  // Numbers and dates are formatted by the program itself ("." and ",",
  // day/month/year); the locale only names Qt's own texts.
  QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Uruguay));
  // Static because installTranslator keeps only the pointer, so the translator must outlive this
  // call.
  static QTranslator qtTexts;
  if (qtTexts.load(QLocale(QLocale::Spanish), QStringLiteral("qtbase"), QStringLiteral("_"),
                   QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    app.installTranslator(&qtTexts);
  applyScreenFont(app);
}

void setCompanyNameProvider(std::function<std::string()> provider) { companyProvider() = std::move(provider); }

std::string companyName() {
  auto& f = companyProvider();
  // Calling an empty std::function would throw.
  return f ? f() : std::string();
}

void setHelpHandler(std::function<void(const std::string&, int)> handler) { helpHandler() = std::move(handler); }

void openHelp(const std::string& panelId, int topic) {
  if (auto& f = helpHandler()) {
    // Only a handler receives the panel and topic; the fallback opens the file as a whole.
    f(panelId, topic);
    return;
  }
  // The help file of the working folder, opened with the desktop. Without
  // it, or without a program to show it, the person is told: a help
  // button that does nothing says nothing about why.
  auto tell = [](const std::string& text) {
    if (hasSession() && session().messages) messages().exclaim("Ayuda", text);
  };
  const QFileInfo file(QString::fromUtf8(kHelpFile));
  if (!file.isFile()) {
    tell(std::string("No se encontró el archivo de ayuda ") + kHelpFile + " en la carpeta de trabajo");
    return;
  }
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath())))
    tell(std::string("No se pudo abrir el archivo de ayuda ") + kHelpFile + ": no hay un programa que lo muestre");
}

}  // namespace nax::screens
