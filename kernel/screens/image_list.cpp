#include "kernel/screens/image_list.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include <memory>

#include "kernel/text.h"

namespace nax {
namespace {

std::unique_ptr<ImageList>& theList() {
  static std::unique_ptr<ImageList> l;
  return l;
}

QPixmap small(const QPixmap& p) {
  if (p.isNull() || (p.width() == ImageList::kSize && p.height() == ImageList::kSize)) return p;
  return p.scaled(ImageList::kSize, ImageList::kSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

void ImageList::add(const std::string& key, const QPixmap& pixmap, const std::string& tag) {
  std::string k = trimBlanks(key);
  for (auto& i : images_)
    if (i.key == k) {
      i.pixmap = small(pixmap);
      i.tag = tag;
      return;
    }
  images_.push_back({k, tag, small(pixmap)});
}

bool ImageList::addFile(const std::string& key, const std::string& path, const std::string& tag) {
  QPixmap p(QString::fromStdString(path));
  if (p.isNull()) return false;
  add(key, p, tag);
  return true;
}

const ImageList::Image* ImageList::find(const std::string& key) const {
  std::string k = trimBlanks(key);
  for (const auto& i : images_)
    if (i.key == k) return &i;
  return nullptr;
}

void iniciarIconos() {
  theList() = std::make_unique<ImageList>();
  QPixmap none(ImageList::kSize, ImageList::kSize);
  none.fill(Qt::transparent);
  theList()->add("none", none);
}

ImageList* getImageList() { return theList().get(); }

void getIconos(array& lista, int& n, const Value& incluirTemporales) {
  ImageList* l = getImageList();
  int count = l ? static_cast<int>(l->images().size()) : 0;
  lista = xarray(count + 1, 1);
  n = 0;
  if (!l) return;
  for (const auto& i : l->images()) {
    if (!i.tag.empty() && incluirTemporales.empty()) continue;
    xset(lista, ++n, 1, i.key);
  }
}

QPixmap getIcono(const std::string& clave) {
  const ImageList::Image* i = getImageList() ? getImageList()->find(clave) : nullptr;
  return i ? i->pixmap : QPixmap();
}

int existeIcono(const std::string& clave) {
  return getImageList() && getImageList()->find(clave) ? 1 : 0;
}

void overlay(const std::string& fondo, const std::string& frente) {
  ImageList* l = getImageList();
  if (!l) return;
  const auto* bg = l->find(fondo);
  const auto* fg = l->find(frente);
  QPixmap out(ImageList::kSize, ImageList::kSize);
  out.fill(Qt::transparent);
  {
    QPainter p(&out);
    if (bg) p.drawPixmap(0, 0, bg->pixmap);
    if (fg) p.drawPixmap(0, 0, fg->pixmap);
  }
  l->add(trimBlanks(fondo) + "." + trimBlanks(frente), out, "overlay");
}

long convertPixelsToTwips(int pixels, int direction) {
  QScreen* s = QGuiApplication::primaryScreen();
  long dpi = s ? std::lround(direction == 0 ? s->logicalDotsPerInchX() : s->logicalDotsPerInchY()) : 96;
  if (dpi <= 0) dpi = 96;
  long num = static_cast<long>(pixels) * 1440;
  return (num >= 0 ? num + dpi / 2 : num - dpi / 2) / dpi;
}

QWidget* findFormByTag(const std::string& tag) {
  const QString t = QString::fromStdString(tag);
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!w->isVisible()) continue;
    QString own = w->property("tag").toString();
    if (own.startsWith(t)) return w;
  }
  return nullptr;
}

}  // namespace nax
