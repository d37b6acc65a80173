// WNewPriz, "Prompt para altas de Precios", and the two ways on it offers:
// tnewpri enters the price into the list, wingpriz takes one for this time
// only. The prompt itself reads the description and writes nothing.
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "common/fixed_text.h"
#include "platform/core/session.h"
#include "platform/db/connection.h"
#include "platform/screens/fields.h"
#include "platform/screens/form.h"
#include "prices/dated_prices.h"
#include "prices/price_resolution.h"
#include "prices/screens/price_screens.h"

namespace nax::prices::screens {

using namespace nax::screens;

namespace {

// The product code as the panels show it: fifteen digit places grouped
// 9, 3 and 3, leading places blank.
std::string groupedCode(const Decimal& product) {
  // Padding to 15 places keeps both size() - 6 and size() - 3 from going below zero on short
  // codes. For 10001000 seven blanks go in front, and the groups are seven blanks with "10", then
  // "001" and "000": 17 characters with the two separators, the width of the product field.
  std::string digits = product.round(0).str(0);
  if (digits.size() < 15) digits.insert(0, 15 - digits.size(), ' ');
  return digits.substr(0, digits.size() - 6) + " " + digits.substr(digits.size() - 6, 3) + " " +
         digits.substr(digits.size() - 3);
}

// A product that can't be read gives an empty text, so the prompt still opens, with a blank
// description.
std::string descriptionOf(const Decimal& product) {
  std::string text;
  auto& q = db::Default().stmt("WNewPriz:1", "SELECT Des_prod FROM PRODUC WHERE Cod_prod = ?");
  if (q.exec(product) == db::kOk) text = q.s(0);
  q.close();
  return text;
}

// Leaving the option list with Enter or Tab confirms with the option shown.
class LeaveConfirms : public QObject {
 public:
  // The parent owns the filter, so the object made with new goes away together with the option
  // list it watches.
  LeaveConfirms(QObject* parent, std::function<void()> confirm) : QObject(parent), confirm_(std::move(confirm)) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->modifiers() != Qt::NoModifier) return false;
    if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
      confirm_();
      // Answering true swallows the key. Otherwise the option list would still act on it, and Tab
      // would also move the focus on, after the form has already been confirmed.
      return true;
    }
    return false;
  }

 private:
  std::function<void()> confirm_;
};

// Both form classes call this last in their constructors. Clearing a button's text also removes
// any shortcut letter held in it, so Alt+C is bound separately. The binding captures the form by
// reference and must not outlive it.
void iconButtons(Form& form) {
  QPushButton* ok = form.button(Form::Button::Confirm);
  ok->setText(QString());
  ok->setToolTip(QStringLiteral("Confirmar"));
  form.button(Form::Button::Close)->setText(QString());
  form.button(Form::Button::Help)->setText(QString());
  setButtonTips(form);
  form.bindKey(QKeySequence(Qt::ALT | Qt::Key_C), [&form] { form.trigger(Form::Command::Confirm); });
}

// The form keeps references to the caller's variables, so whatever the inner panels change reaches
// the caller at once, with no copying back at the end. The variables must therefore outlive the
// form, which they do because WNewPriz runs it to its close before returning.
class WNewPrizForm : public Dialog {
 public:
  WNewPrizForm(int& list, Decimal& product, Date& date, int& marker, Decimal& price, int& wanted)
      : Dialog("WNewPriz", "Prompt para altas de Precios"),
        list_(list), product_(product), date_(date), marker_(marker), price_(price), wanted_(wanted) {
    setHelpTopic(263032);
    auto* grid = new QGridLayout();
    auto* head = caption("Atención", body());
    head->setObjectName(QStringLiteral("headline"));
    QFont f = head->font();
    f.setBold(true);
    head->setFont(f);
    grid->addWidget(head, 0, 0, 1, 3);
    grid->addWidget(caption("No Existe Precio para", body()), 1, 0, 1, 3);
    grid->addWidget(caption("Producto", body()), 2, 0);
    auto* code = valueField(body(), "product", Picture::text(17, false), 17);
    code->setValue(groupedCode(product_));
    grid->addWidget(code, 2, 1);
    description_ = valueField(body(), "description", Picture::text(40, true), 40);
    grid->addWidget(description_, 2, 2);
    grid->addWidget(caption("en la Lista", body()), 3, 0);
    auto* number = valueField(body(), "list", Picture::integer(false), 6);
    number->setValue(list_);
    grid->addWidget(number, 3, 1);
    grid->addWidget(caption("a la Fecha", body()), 4, 0);
    auto* day = valueField(body(), "date", Picture::date(), 10);
    day->setValue(date_);
    grid->addWidget(day, 4, 1);
    grid->addWidget(caption("Digite", body()), 5, 0);
    option_ = new QComboBox(body());
    option_->setObjectName(QStringLiteral("option"));
    // confirm() decides on the item's data, not on its text or position: "2" is the price for this
    // time, "1" the entry into the list. The first item is preselected, so pressing Enter at once
    // chooses the one-time price.
    option_->addItem(QStringLiteral("Para Ingresarlo Sólo para esta vez"), QStringLiteral("2"));
    option_->addItem(QStringLiteral("Para Ingresar en la Lista de Precios"), QStringLiteral("1"));
    option_->setCurrentIndex(0);
    option_->installEventFilter(new LeaveConfirms(option_, [this] { confirm(); }));
    grid->addWidget(option_, 5, 1, 1, 2);
    bodyLayout()->addLayout(grid);
    bodyLayout()->addStretch(1);
    iconButtons(*this);
  }

 protected:
  void onStart() override { refresh(); }
  void onShown() override { option_->setFocus(); }
  void refresh() override { description_->setValue(descriptionOf(product_)); }

  void confirm() override {
    // Keys and buttons can both lead here, and a second call while the form closes would open the
    // entry panels again.
    if (isClosing()) return;
    const std::string option = option_->currentData().toString().toStdString();
    if (option == "1") {
      tnewpri(list_, product_, date_, marker_, price_);
    } else {
      // A product in neither list has to be registered first, even for a one-time price. If a
      // price above 0 is typed there, price_ is no longer zero and the one-time panel is skipped.
      // If 0 is typed, or that panel is closed without confirming, price_ stays zero and wingpriz
      // opens next.
      if (marker_ == kNotInList) {
        messages().exclaim("El Producto debe darse de Alta en la Lista con Precio Nulo");
        tnewpri(list_, product_, date_, marker_, price_);
      }
      if (price_.isZero()) {
        wingpriz(list_, product_, date_, price_, wanted_);
        // The one-time price is already in the wanted currency. Making the marker equal to it
        // keeps PGetPriz from converting the price again.
        marker_ = wanted_;
      }
    }
    // The prompt closes even when the inner panel was left without confirming. The price is then
    // still 0, and PGetPriz carries on with 0.
    closeForm(1);
  }

 private:
  int& list_;
  Decimal& product_;
  Date& date_;
  int& marker_;
  Decimal& price_;
  int& wanted_;
  ValueField* description_;
  QComboBox* option_;
};

// One price typed, refused where it is typed when it is not a number, is
// negative or is more than a list price holds; 0 only where `zeroTaken`.
class PriceEntryForm : public Dialog {
 public:
  PriceEntryForm(const char* objectName, const char* title, const std::string& heading, bool withCurrency,
                 int currency, bool zeroTaken)
      : Dialog(objectName, title), zeroTaken_(zeroTaken) {
    bodyLayout()->addWidget(caption(heading, body()));
    auto* grid = new QGridLayout();
    grid->addWidget(caption("Precio", body()), 0, 0);
    price_ = new DecimalField(4, body());
    price_->setObjectName(QStringLiteral("price"));
    // The limit is that of the column holding list prices, and it applies to the one-time price as
    // well, although that one isn't stored.
    price_->setLimit(columnLimit("FECHAP", "Precio_lis", false));
    price_->setCaption("Precio");
    // With a currency field on the panel, a valid price only lets the person move on, and the
    // currency field completes the entry. Without one, the price itself completes it. The lambda
    // reads withCurrency_ when it runs, so setting that member further down the constructor is
    // early enough.
    price_->onValid([this] { return withCurrency_ ? true : takePrice(); });
    grid->addWidget(price_, 0, 1);
    if (withCurrency) {
      grid->addWidget(caption("Moneda", body()), 1, 0);
      currency_ = new DecimalField(0, body());
      currency_->setObjectName(QStringLiteral("currency"));
      currency_->setCaption("Moneda");
      currency_->setValue(Decimal(currency));
      currency_->onValid([this] { return takePrice(); });
      grid->addWidget(currency_, 1, 1);
    }
    withCurrency_ = withCurrency;
    bodyLayout()->addLayout(grid);
    bodyLayout()->addStretch(1);
    iconButtons(*this);
  }

  // Callers must check this after run(): price() and currency() hold 0 until an entry has been
  // accepted.
  bool confirmed() const { return confirmed_; }
  const Decimal& price() const { return value_; }
  int currency() const { return currencyValue_; }

 protected:
  void onShown() override { price_->setFocus(); }
  void confirm() override { takePrice(); }

 private:
  // Checks the price first, then the currency, and closes the form only when both pass. A refusal
  // puts the focus back on the field at fault and answers false. While the form is closing it
  // answers true without checking, so a late field event can't raise a message or close it twice.
  bool takePrice() {
    if (isClosing()) return true;
    if (!price_->accepts()) {
      price_->setFocus();
      return false;
    }
    // A field without a value counts as 0, so it is refused or taken exactly as a typed 0 would
    // be.
    const Decimal v = price_->value().value_or(Decimal());
    if (v.isZero() && !zeroTaken_) {
      messages().exclaim(kZeroPriceText);
      price_->setFocus();
      return false;
    }
    if (currency_) {
      const auto c = currency_->value();
      // The empty case is tested before the value is used, and the smallint range before the cast
      // to int below, which could otherwise cut a larger code.
      if (!c || *c <= Decimal(0) || !common::fitsSmallint(c->toInteger())) {
        messages().exclaim("La Moneda no es Válida");
        currency_->setFocus();
        return false;
      }
      currencyValue_ = static_cast<int>(c->toInteger());
    }
    value_ = v;
    confirmed_ = true;
    closeForm(1);
    return true;
  }

  DecimalField* price_;
  DecimalField* currency_ = nullptr;
  bool zeroTaken_;
  bool withCurrency_ = false;
  bool confirmed_ = false;
  Decimal value_;
  int currencyValue_ = 0;
};

}  // namespace

// The parameters match PriceLinks::WNewPriz, the hook through which PGetPriz opens a prompt.
void WNewPriz(int& list, Decimal& product, Date& date, int& marker, Decimal& price, int& wanted) {
  runForm<WNewPrizForm>(list, product, date, marker, price, wanted);
}

void tnewpri(int& list, Decimal& product, Date& date, int& marker, Decimal& price) {
  // A product not yet in the list is registered in it with the price typed,
  // 0 when none is known; one already in it takes a price above 0.
  PriceEntryForm form("tnewpri", "Alta de Precio en la Lista",
                      "Precio en la Lista " + std::to_string(list) + " desde el " + date.dmy(), false, 0,
                      marker == kNotInList);
  form.run();
  if (!form.confirmed()) return;
  // This must come before the read below: Pnewprc creates the PRODPR row of a product new to the
  // list, and that row supplies the units and leads to the list's currency.
  Pnewprc(list, product, date, form.price());
  // The list price covers the row's units; the caller takes a unit price.
  Decimal units = 1;
  // If the row can't be read, the marker goes back as it came and the price is divided by 1.
  int currency = marker;
  auto& q = db::Default().stmt("tnewpri:1",
                               "SELECT PP.Upre_venta, L.Cod_moneda FROM PRODPR PP "
                               "LEFT JOIN LISTA L ON L.Cod_lista = PP.Cod_lista "
                               "WHERE PP.Cod_lista = ? AND PP.Cod_prod = ?");
  if (q.exec(list, product) == db::kOk) {
    if (q.d(0) > Decimal(0)) units = q.d(0);
    currency = q.num(1);
  }
  q.close();
  // A price of 600 typed for a row of 12 units is stored as 600 and handed back as 50. The marker
  // carries the list's currency, so PGetPriz converts the 50 when another currency is wanted.
  price = form.price() / units;
  marker = currency;
}

// The typed price goes back undivided, unlike in tnewpri, because the caller works with unit
// prices. A 0 is accepted here and reads as no price given. The currency field starts with the
// wanted currency, and what the person leaves there becomes the wanted one for the caller too.
void wingpriz(int& list, Decimal& product, Date& date, Decimal& price, int& wanted) {
  (void)product;
  PriceEntryForm form("wingpriz", "Precio Sólo para esta vez",
                      "Precio de esta vez (Lista " + std::to_string(list) + ", " + date.dmy() + ")", true, wanted,
                      true);
  form.run();
  if (!form.confirmed()) return;
  price = form.price();
  wanted = form.currency();
}

}  // namespace nax::prices::screens
