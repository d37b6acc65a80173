// The program-wide image list: small icons with a key and a tag (a tag marks
// an image as temporary), looked up by key, listed in order, and composed
// into overlay images; tree views and list views take their icons from it.
// Also the pixel-to-twip conversion and the form finder of the screens.
#pragma once

#include <string>
#include <vector>

#include <QPixmap>

#include "kernel/array.h"

class QWidget;

namespace nax {

class ImageList {
 public:
  struct Image {
    std::string key;
    std::string tag;
    QPixmap pixmap;
  };
  static constexpr int kSize = 16;

  void add(const std::string& key, const QPixmap& pixmap, const std::string& tag = "");
  // An image file; false when it cannot be read.
  bool addFile(const std::string& key, const std::string& path, const std::string& tag = "");
  // The image of a key (trailing blanks ignored), or nullptr.
  const Image* find(const std::string& key) const;
  const std::vector<Image>& images() const { return images_; }

 private:
  std::vector<Image> images_;
};

// Creates the program-wide image list (with the image "none").
void iniciarIconos();
// The list, or nullptr before iniciarIconos.
ImageList* getImageList();
// A new array of one column with room for every image plus one, listing the
// keys in order; tagged images only when incluirTemporales is not empty.
void getIconos(array& lista, int& n, const Value& incluirTemporales = Value());
QPixmap getIcono(const std::string& clave);
int existeIcono(const std::string& clave);
// The foreground drawn over the background, added as "fondo.frente".
void overlay(const std::string& fondo, const std::string& frente);

// Pixels as twips (1440 to the inch) at the screen's logical resolution;
// direction 0 horizontal, any other vertical.
long convertPixelsToTwips(int pixels, int direction);

// The first open window whose "tag" property begins with the text.
QWidget* findFormByTag(const std::string& tag);

}  // namespace nax
