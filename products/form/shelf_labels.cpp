/*
 * Works out how many labels one product gets and at what price, then either queues the count or
 * draws the labels one by one. The first letter of the mode picks the path: "D" queues and leaves
 * before the product is read. The other modes read the product row, fill a blank alternate code
 * for kinds "E" and "P", settle price and count, and loop over the callbacks held in one shared
 * LabelLinks. Those callbacks must be installed before printing, or the loop draws nothing.
 * Queueing and both printing paths end with a commit on the default connection.
 */
#include "products/form/shelf_labels.h"

#include "common/currency.h"
#include "kernel/dates_files.h"
#include "platform/db/connection.h"
#include "prices/list_raise.h"
#include "prices/price_resolution.h"
#include "prices/vat_rate.h"
#include "products/form/cobol_queue.h"
#include "stock/stock_readers.h"

namespace nax::products::form {
namespace {

const Decimal kThousand(1000);
const Decimal kFirstLongCode("1000000000000");

// Clears the last three digits, so 5001002 gives 5001000; the price lookups fall back to this
// code.
Decimal baseProduct(const Decimal& product) { return (product / kThousand).trunc(0) * kThousand; }

// Queues one "ETIQ" task with its single line, through the queue writer
// every task for the external system goes through; the line's count is a
// whole number of labels.
void queueLabelJob(const std::string& docType, int docNumber, int supplier, const Decimal& product,
                   const Decimal& quantity) {
  CobolTask task;
  task.kind = CobolTaskKind::Labels;
  task.docType = docType;
  task.docNumber = docNumber;
  task.account = supplier;
  task.lineDocType = docType;
  task.lineDocNumber = docNumber;
  task.lineProduct = product;
  task.lineQuantity = quantity.round(0);
  QueuedTask queued;
  queueCobolTask(task, queued);
  db::Default().commit();
}

struct Product {
  std::string kind, alternateCode, description;
  int family = 0;
};

Product readProduct(const Decimal& product) {
  Product p;
  auto& q = db::Default().stmt("PEtiq9_2020:3",
                               "SELECT DSTK_TIPET, Cod_famili, ProdCodAlt, Des_prod FROM PRODUC WHERE Cod_prod = ?");
  // The initializer follows the struct's order, not the query's: family is the second column but
  // the last field. A product not found keeps blank texts and family 0, which later settles on no
  // labels outside mode "G".
  if (q.exec(product) == db::kOk) p = {q.s(0), q.s(2), q.s(3), q.num(1)};
  q.close();
  return p;
}

// The list-1 price with VAT of the newest dated price on or before today,
// and its date; false when there is none above 0.
bool listPriceWithVat(const Decimal& product, const Date& today, Decimal& price, Date& priceDate) {
  auto& q = db::Default().stmt("PEtiq9_2020:4",
                               "SELECT F.Precio_lis, F.Fecha_prec, PP.Pcod_iva FROM FECHAP F "
                               "JOIN PRODPR PP ON PP.Cod_lista = F.Cod_lista AND PP.Cod_prod = F.Cod_prod "
                               "WHERE F.Cod_lista = ? AND F.Cod_prod = ? AND F.Fecha_prec <= ? "
                               "ORDER BY F.Fecha_prec DESC LIMIT 1");
  if (q.exec(prices::kMainList, product, today) != db::kOk) {
    q.close();
    return false;
  }
  const Decimal listPrice = q.d(0);
  const Date on = q.date(1);
  const int code = q.num(2);
  q.close();
  Decimal vat;
  prices::PGetIva(code, today, today, vat);
  // A list price of 200 with VAT at 21 gives 242. Both outputs are set even when the result is
  // false for a price of 0; with no row they stay as the caller had them.
  price = listPrice * (Decimal(100) + vat) / Decimal(100);
  priceDate = on;
  const bool found = price > Decimal(0);
  return found;
}

}  // namespace

LabelLinks& labelLinks() {
  static LabelLinks links;
  return links;
}

void pvalorvta(const Decimal& product, Decimal& salePrice, Decimal& quantityFigure, Decimal& valueFigure) {
  int currency = common::kNationalCurrency;
  const Date today = Clock::today();
  Decimal price = 0;
  prices::PGetPriz(prices::kMainList, product, currency, today, "NO", Date(), 0, price);
  salePrice = price;
  quantityFigure = 0;
  valueFigure = 0;
}

std::string internalAlternateCode(const Decimal& product) {
  // Below this limit a code has at most twelve digits, so dropping three leaves nine at most and
  // the padding to ten always fits. 5001002 becomes "0000005001", then "200000005001" plus its
  // check digit; products that differ only in the last three digits share the code.
  if (product >= kFirstLongCode) return "I" + product.round(0).str(0);
  std::string digits = (product / kThousand).trunc(0).str(0);
  if (digits.size() < 10) digits.insert(0, 10 - digits.size(), '0');
  const std::string twelve = "20" + digits;
  return twelve + std::to_string(xEAN13B(twelve));
}

void PEtiq9_2020(const std::string& mode, const std::string& docType, int docNumber, int supplier,
                 const Decimal& product, Decimal& quantity, const Decimal& priceLabelQuantity) {
  auto& db = db::Default();
  const char m = mode.empty() ? ' ' : mode[0];
  if (m == 'D') {
    queueLabelJob(docType, docNumber, supplier, product, quantity);
    return;
  }
  const Date today = Clock::today();
  Product p = readProduct(product);
  if (p.alternateCode.empty() && (p.kind == "E" || p.kind == "P")) {
    // Written only while it is still blank, so that a code another station
    // stored since the read stands (and is the one printed), and committed
    // at once: no preview or box of the labels comes with the product's
    // row held.
    auto& upd = db.stmt("PEtiq9_2020:5",
                        "UPDATE PRODUC SET ProdCodAlt = ? WHERE Cod_prod = ? AND COALESCE(ProdCodAlt, '') = ?");
    const int rc = upd.exec(internalAlternateCode(product), product, "");
    const bool written = rc == db::kOk && upd.affected() > 0;
    if (rc != db::kOk || db.commit() != db::kOk) db.rollback();
    p = readProduct(product);
    // With no row written and the code still blank on the second read, the computed code serves
    // this print without being stored.
    if (!written && p.alternateCode.empty()) p.alternateCode = internalAlternateCode(product);
  }

  Decimal price, quantityFigure, valueFigure, labels = quantity;
  auto saleValue = [&] {
    pvalorvta(product, price, quantityFigure, valueFigure);
    // A product with no price of its own above 0 takes its base product's.
    if (price <= Decimal(0)) pvalorvta(baseProduct(product), price, quantityFigure, valueFigure);
  };
  if (m == 'G') {
    saleValue();
  } else if (p.kind == "E") {
    price = 0;
  } else if (p.kind == "P") {
    saleValue();
    Decimal withVat;
    Date priceDate;
    if (!listPriceWithVat(product, today, withVat, priceDate))
      listPriceWithVat(baseProduct(product), today, withVat, priceDate);
    // A count given by the caller wins over the stock rule below, whatever the price date.
    if (priceLabelQuantity > Decimal(0)) {
      labels = priceLabelQuantity;
    } else if (priceDate == today) {
      // A price changed today labels the whole stock when the shelf shows
      // another whole price than the list.
      Date inventory;
      stock::PGetUIFF(0, priceDate, inventory);
      // Compared as whole amounts: 241.60 and 242.30 both round to 242 and leave the count alone.
      if (price.round(0) != withVat.round(0)) {
        Decimal stock, lastQuantity, lastNational, lastDollars;
        int packages = 0;
        Date lastPurchase;
        stock::PStkProdG(today, inventory, product, stock, packages, lastPurchase, lastQuantity, lastNational,
                         lastDollars, "");
        // Stock only raises the count: asked for 3 with 12 in stock gives 12, with 2 in stock
        // stays 3.
        if (stock > labels) labels = stock;
      }
    }
  } else {
    labels = 0;
  }

  const LabelLinks& links = labelLinks();
  // Leaves before `quantity` is assigned, so the caller's figure stays as passed, even when the
  // loop is cancelled.
  if (m == 'G') {
    for (Decimal i = 1; i <= labels; i += Decimal(1))
      if (links.retiquetagondola && !links.retiquetagondola(product, p.description, price)) break;
    db.commit();
    return;
  }

  // With no count so far, a kind "P" product takes the quantity on its document lines; other kinds
  // stay at 0.
  if (labels <= Decimal(0) && p.kind == "P" && docNumber > 0) {
    labels = 0;
    auto& q = db.stmt("PEtiq9_2020:6",
                      "SELECT SUM(CDocuCanti) FROM CDOCUL WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ? "
                      "AND Cod_prod = ?");
    if (q.exec(docType, docNumber, supplier, product) == db::kOk) labels = q.d(0);
    q.close();
  }
  // Set before the loop, so a cancelled print still reports the full count.
  quantity = labels;
  if (labels > Decimal(0)) {
    // Only whole steps draw a label: 2.5 draws two, 0.5 none, while 2.999 rounds to 3.00 and draws
    // three.
    const Decimal rounded = labels.round(2);
    for (Decimal i = 1; i <= rounded; i += Decimal(1)) {
      bool goOn = true;
      // Family 1 is tested before the mode, so it gets its own report, without a price, in mode
      // "J" too.
      if (p.family == 1) {
        if (links.retiquetasuper) goOn = links.retiquetasuper(product, p.alternateCode, p.description, p.family);
      } else if (m == 'J') {
        if (links.retiqprecscr)
          goOn = links.retiqprecscr(product, p.alternateCode, p.description, p.family, price, valueFigure,
                                    quantityFigure);
      } else if (links.retiquetamarcado) {
        goOn = links.retiquetamarcado(product, p.alternateCode, p.description, p.family, price, valueFigure,
                                      quantityFigure);
      }
      if (!goOn) break;
    }
  }
  db.commit();
}

}  // namespace nax::products::form
