// The missing-price prompt and its two ways on, offscreen: the option
// shown decides, a product in no list is first entered into it, a price
// given for this time only comes back in the wanted currency, and leaving
// without confirming hands everything back unchanged.
#include "prices/screens/price_screens.h"

#include <functional>
#include <string>

#include <QComboBox>
#include <QLineEdit>

#include "platform/screens/fields.h"
#include "platform/screens/testing/gui_test.h"
#include "platform/testing/db_fixture.h"
#include "prices/price_resolution.h"

namespace nax::prices::screens {
namespace {

using namespace nax::screens::testing;

const Date kDay = Date::ymd(2024, 5, 20);
const Decimal kProduct(1000);

// Fills a price panel (tnewpri or wingpriz) and confirms it, or leaves it.
std::function<void(QWidget*)> pricePanel(std::string* seen, const char* price, const char* currency = nullptr,
                                         std::function<void()> before = nullptr) {
  return [=](QWidget* w) {
    *seen += w->objectName().toStdString() + " ";
    if (!price) {
      key(w, Qt::Key_Escape);
      return;
    }
    w->findChild<nax::screens::DecimalField*>(QStringLiteral("price"))->setValue(Decimal(price));
    if (currency) w->findChild<nax::screens::DecimalField*>(QStringLiteral("currency"))->setValue(Decimal(currency));
    if (before) before();
    key(w, Qt::Key_C, Qt::AltModifier);
  };
}

class PriceScreens : public nax::testing::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    Clock::setFixed(DateTime{kDay, 10, 0, 0});
    run("INSERT INTO PRODUC (Cod_prod, Des_prod) VALUES (?, ?)", kProduct, "yerba 1 kg");
    run("INSERT INTO LISTA (Cod_lista, ListaTipo, Cod_moneda, CodListAso) VALUES (1, ' ', 2, 0)");
    ASSERT_EQ(db().commit(), db::kOk);
  }
  void TearDown() override {
    Clock::reset();
    priceLinks() = {};
    DbTest::TearDown();
  }
};

TEST_P(PriceScreens, TheOptionAndTheMarkerChooseTheWayOn) {
  struct Case {
    const char* what;
    const char* option;
    int marker;
    const char* stored;   // tnewpri's price, nullptr: leaves; or not reached
    const char* oneTime;  // wingpriz's price
    const char* panels;
    const char* price;
    int markerBack, wantedBack;
    bool warned;
  };
  for (const Case& c : {
           Case{"marker 0, option 2: the one-time price at once", "2", 0, nullptr, "33", "wingpriz ", "33", 3, 3,
                false},
           Case{"marker -1, option 2: entered at 0, then the one-time price", "2", -1, "0", "25",
                "tnewpri wingpriz ", "25", 3, 3, true},
           Case{"marker -1, option 2: the entered price stands", "2", -1, "50", nullptr, "tnewpri ", "50", 2, 1, true},
           Case{"marker -1, option 1: entered without the message", "1", -1, "40", nullptr, "tnewpri ", "40", 2, 1,
                false},
           Case{"option 1 left without a price: no one-time price", "1", 0, nullptr, nullptr, "tnewpri ", "0", 0, 1,
                false},
       }) {
    SCOPED_TRACE(c.what);
    messages().clear();
    run("DELETE FROM FECHAP");
    run("DELETE FROM PRODPR");
    ASSERT_EQ(db().commit(), db::kOk);
    int list = 1, marker = c.marker, wanted = 1;
    Decimal product = kProduct, price = 0;
    Date date = kDay;
    std::string panels;
    whenModal([&](QWidget* w) {
      auto* option = w->findChild<QComboBox*>(QStringLiteral("option"));
      ASSERT_NE(option, nullptr);
      EXPECT_EQ(option->currentData().toString().toStdString(), "2") << "option 2 each time it opens";
      EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("description"))->text().toStdString(), "YERBA 1 KG");
      option->setCurrentIndex(option->findData(QString::fromUtf8(c.option)));
      const bool entry = std::string(c.panels).rfind("tnewpri", 0) == 0;
      auto second = pricePanel(&panels, c.oneTime, "3");
      if (entry)
        whenModal(pricePanel(&panels, c.stored, nullptr, c.oneTime ? std::function<void()>([&] { whenModal(second); })
                                                                  : nullptr));
      else
        whenModal(second);
      key(w, Qt::Key_C, Qt::AltModifier);
    });
    WNewPriz(list, product, date, marker, price, wanted);
    EXPECT_EQ(panels, c.panels);
    EXPECT_EQ(price, Decimal(c.price));
    EXPECT_EQ(marker, c.markerBack);
    EXPECT_EQ(wanted, c.wantedBack);
    EXPECT_EQ(messages().saw("El Producto debe darse de Alta en la Lista con Precio Nulo"), c.warned);
    EXPECT_EQ(list, 1);
    EXPECT_EQ(product, kProduct);
    EXPECT_EQ(date, kDay);
  }
}

TEST_P(PriceScreens, EscHandsEverythingBackAndTabConfirms) {
  int list = 1, marker = 0, wanted = 1;
  Decimal product = kProduct, price = 0;
  Date date = kDay;
  whenModal([&](QWidget* w) {
    saveScreenshot(w, "wnewpriz");
    key(w, Qt::Key_Escape);
  });
  WNewPriz(list, product, date, marker, price, wanted);
  EXPECT_EQ(price, Decimal(0));
  EXPECT_EQ(marker, 0);

  std::string panels;
  whenModal([&](QWidget* w) {
    whenModal(pricePanel(&panels, "12", "1"));
    auto* option = w->findChild<QComboBox*>(QStringLiteral("option"));
    option->setFocus();
    key(option, Qt::Key_Tab);
  });
  WNewPriz(list, product, date, marker, price, wanted);
  EXPECT_EQ(panels, "wingpriz ");
  EXPECT_EQ(price, Decimal(12));
  EXPECT_EQ(marker, 1);
}

// Through the program's link, a price entered into the list resolves the
// next time without the prompt.
TEST_P(PriceScreens, APriceEnteredIntoTheListResolvesTheNextTime) {
  priceLinks().WNewPriz = [](int& l, Decimal& p, Date& d, int& m, Decimal& pr, int& w) { WNewPriz(l, p, d, m, pr, w); };
  std::string panels;
  whenModal([&](QWidget* w) {
    auto* option = w->findChild<QComboBox*>(QStringLiteral("option"));
    option->setCurrentIndex(option->findData(QStringLiteral("1")));
    whenModal(pricePanel(&panels, "7.5"));
    key(w, Qt::Key_C, Qt::AltModifier);
  });
  int currency = 2;
  Decimal price = 0;
  PGetPriz(1, kProduct, currency, kDay, "FCRE", Date(), 0, price);
  EXPECT_EQ(price, Decimal("7.5"));
  priceLinks() = {};
  price = 0;
  PGetPriz(1, kProduct, currency, kDay, "FCRE", Date(), 0, price);
  EXPECT_EQ(price, Decimal("7.5")) << "stored in the list";
}

// The price entered into the list, typed and left with Enter: a negative
// price and one past what a list price holds are refused where they are
// typed, naming the field (both were stored, and a 14-digit price ended
// the program); 0 registers a product that is in no list yet with a null
// price, and is refused for one the list has already; the list's own
// largest price is stored.
TEST_P(PriceScreens, ThePriceEntryRefusesWhatNoListPriceIsWhereItIsTyped) {
  struct Case {
    int marker;          // -1: the product is in no list; 0: in the list, without a price
    const char* typed;
    const char* told;    // a part of the box; nullptr: none
    const char* stored;  // FECHAP's price; nullptr: no row
  } cases[] = {
      {-1, "-5", "Importe Inválido en Precio: \"-5\" no puede ser negativo.", nullptr},
      {-1, "99999999999999", "Importe Inválido en Precio: \"99999999999999\" no cabe (hasta 9 enteros y 4 decimales)",
       nullptr},
      {0, "0", kZeroPriceText, nullptr},
      {-1, "0", nullptr, "0"},
      {0, "999999999.9999", nullptr, "999999999.9999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.marker) + " " + c.typed);
    messages().clear();
    run("DELETE FROM FECHAP");
    run("DELETE FROM PRODPR");
    if (c.marker == 0) run("INSERT INTO PRODPR (Cod_lista, Cod_prod, Upre_venta) VALUES (1, ?, 1)", kProduct);
    ASSERT_EQ(db().commit(), db::kOk);
    int list = 1, marker = c.marker;
    Decimal product = kProduct, price = 0;
    Date date = kDay;
    whenModal([&](QWidget* w) {
      auto* field = w->findChild<nax::screens::DecimalField*>(QStringLiteral("price"));
      ASSERT_NE(field, nullptr);
      field->setFocus();
      typeText(w, QString::fromUtf8(c.typed));
      key(w, Qt::Key_Return);
      if (w->isVisible()) key(w, Qt::Key_Escape);
    });
    tnewpri(list, product, date, marker, price);
    const auto told = messages().texts("exclaim");
    if (c.told) {
      ASSERT_EQ(told.size(), 1u);
      EXPECT_NE(told[0].find(c.told), std::string::npos) << told[0];
    } else {
      EXPECT_TRUE(told.empty()) << told.front();
    }
    auto& q = db().stmt("test:fechap", "SELECT Precio_lis FROM FECHAP WHERE Cod_lista = 1 AND Cod_prod = ?");
    const bool row = q.exec(kProduct) == db::kOk;
    EXPECT_EQ(row, c.stored != nullptr);
    if (row && c.stored) {
      EXPECT_EQ(q.d(0), Decimal(c.stored));
    }
    q.close();
    EXPECT_EQ(price, c.stored ? Decimal(c.stored) : Decimal(0));
  }
}

NAX_DB_TEST_SUITE(PriceScreens);

}  // namespace
}  // namespace nax::prices::screens
