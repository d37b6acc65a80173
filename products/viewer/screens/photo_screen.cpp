// wwprfoto: the photo of one product, stretched into a 305 by 305 square
// under the product's description, or "No se encuentra disponible".
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "kernel/text.h"
#include "platform/core/esc_check.h"
#include "platform/db/connection.h"
#include "platform/screens/form.h"
#include "products/viewer/photo_lookup.h"
#include "products/viewer/screens/viewer_screens.h"

namespace nax::products::viewer::screens {
namespace {

// Builds a picture label and a notice label of the same size, then looks the product up once, in
// onStart, and shows one of the two.
class WwprfotoForm : public nax::screens::Panel {
 public:
  explicit WwprfotoForm(const Decimal& product) : Panel("wwprfoto", "Imagen del producto"), product_(product) {
    setHelpTopic(264092);
    titleBand()->setVisible(false);
    button(Button::Refresh)->setVisible(false);
    button(Button::Help)->setVisible(false);
    button(Button::Close)->setText(QStringLiteral("Cerrar"));
    button(Button::Close)->setToolTip(QStringLiteral("Cerrar"));
    picture_ = new QLabel(body());
    picture_->setObjectName(QStringLiteral("picture"));
    picture_->setFixedSize(305, 305);
    // Fills the fixed square without keeping the picture's proportions: a 610 by 305 photo is
    // squeezed to half its width.
    picture_->setScaledContents(true);
    notice_ = new QLabel(QStringLiteral("No se encuentra disponible"), body());
    notice_->setObjectName(QStringLiteral("notice"));
    notice_->setAlignment(Qt::AlignCenter);
    notice_->setFixedSize(305, 305);
    QFont bold = notice_->font();
    bold.setBold(true);
    notice_->setFont(bold);
    bodyLayout()->addWidget(picture_);
    bodyLayout()->addWidget(notice_);
  }

 protected:
  void onStart() override {
    auto& q = db::Default().stmt("wwprfoto:1",
                                 "SELECT Cod_prod, Des_prod FROM PRODUC WHERE Cod_prod = ? ORDER BY Cod_prod");
    // Stays empty when the product has no row, and the title is then set to that empty text. The
    // photo is looked up all the same, since that needs the code alone.
    std::string description;
    if (q.exec(product_) == db::kOk) {
      description = q.s(1);
      EscCheck().afterRow();  // whatever the answer, the screen goes on
    }
    q.close();
    setWindowTitle(QString::fromStdString(description));
    std::string found, path;
    PGetFProd(product_, found, path);
    // With "N" the path names the folder's none.bmp, which this screen does not load; the notice
    // takes its place.
    const bool shown = found == "S";
    if (shown) picture_->setPixmap(QPixmap(QString::fromStdString(std::string(rtrimBlanks(path)))));
    // The two labels get opposite visibility, so together they take up one square in the layout,
    // not two.
    picture_->setVisible(shown);
    notice_->setVisible(!shown);
  }
  // Nothing to move through; a refresh redraws the same picture.
  void refresh() override { picture_->update(); }
  void first() override {}
  void previous() override {}
  void next() override {}
  void last() override {}

 private:
  Decimal product_;
  QLabel* picture_ = nullptr;
  QLabel* notice_ = nullptr;
};

}  // namespace

// The form works on its own copy of the code and does not write to the caller's.
void wwprfoto(Decimal& product) { nax::screens::runForm<WwprfotoForm>(product); }

}  // namespace nax::products::viewer::screens
