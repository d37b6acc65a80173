/*
 * Builds the terminal's visuals at run time with Qt: a styled label, a painted image saved as a
 * PNG, and icons taken from the application's style. The functions share no state, but they need
 * the QApplication to exist first, as UTesm_Main arranges.
 */
#include "terminal/screens/pictures.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QStyle>

#include "platform/screens/application.h"

namespace nax::terminal::screens {

using nax::screens::qs;

QLabel* makeBanner(QWidget* parent, const std::string& text, int height) {
  auto* l = new QLabel(qs(text), parent);
  // The style sheet below selects the label by this name, so the two must change together.
  l->setObjectName(QStringLiteral("banner"));
  l->setMinimumHeight(height);
  l->setAlignment(Qt::AlignCenter);
  l->setStyleSheet(QStringLiteral(
      "QLabel#banner { color: white; font-weight: bold; font-size: 15pt;"
      " background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #0b3d91, stop:0.6 #2f6fc6, stop:1 #9cc3f0); }"));
  return l;
}

std::string backdropPicture() {
  const QString path = QDir::temp().filePath(QStringLiteral("nax-terminal-backdrop.png"));
  QImage img(900, 360, QImage::Format_ARGB32);
  // A new QImage holds undefined pixels; without this fill, the area outside the band could show
  // garbage.
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient g(0, 0, 900, 0);
  // The fourth value is opacity: 40 of 255 is about 16 percent, so the band stays faint.
  g.setColorAt(0, QColor(11, 61, 145, 40));
  g.setColorAt(1, QColor(156, 195, 240, 40));
  p.setBrush(g);
  p.setPen(Qt::NoPen);
  // Leaves 10 pixels at each side (900 - 10 - 880) and 40 above and below (360 - 40 - 280).
  p.drawRoundedRect(QRectF(10, 40, 880, 280), 40, 40);
  QFont f(QStringLiteral("Sans Serif"), 96, QFont::Bold);
  p.setFont(f);
  // Text is drawn with the pen, and the band was drawn with none, so a colour must be set before
  // drawText.
  p.setPen(QColor(11, 61, 145, 90));
  p.drawText(QRectF(0, 40, 900, 200), Qt::AlignCenter, QStringLiteral("NAX"));
  QFont s(QStringLiteral("Sans Serif"), 22);
  p.setFont(s);
  p.drawText(QRectF(0, 230, 900, 60), Qt::AlignCenter, QStringLiteral("Terminal de Tesmira"));
  // Painting has to be finished before the image is saved.
  p.end();
  img.save(path);
  return nax::screens::us(path);
}

QIcon icon(Icon which) {
  QStyle* st = QApplication::style();
  switch (which) {
    case Icon::Confirm: return st->standardIcon(QStyle::SP_DialogApplyButton);
    case Icon::Close: return st->standardIcon(QStyle::SP_DialogCloseButton);
    case Icon::Help: return st->standardIcon(QStyle::SP_DialogHelpButton);
    case Icon::Print: return st->standardIcon(QStyle::SP_FileDialogDetailedView);
    case Icon::Credit: return st->standardIcon(QStyle::SP_FileDialogContentsView);
    case Icon::Flow: return st->standardIcon(QStyle::SP_FileDialogListView);
    case Icon::Refresh: return st->standardIcon(QStyle::SP_BrowserReload);
    case Icon::Terminal: return st->standardIcon(QStyle::SP_ComputerIcon);
  }
  // Reached only by a value outside the enumeration; gives an empty icon.
  return {};
}

}  // namespace nax::terminal::screens
