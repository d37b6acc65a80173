// PaPedi4: the document's header taken under its lock, its order list
// resolved, the order lines loaded with their delivery sums, the weighing
// in memory, then the writes and the order statuses.
#include "sales/confirm/delivery_matching.h"

#include <algorithm>

#include "common/account_currency.h"
#include "costing/movement_costs.h"
#include "kernel/text.h"
#include "platform/core/session.h"
#include "platform/db/connection.h"
#include "platform/db/multi_row.h"
#include "sales/confirm/sales_records.h"
#include "stock/movement_writer.h"

namespace nax::sales::confirm {
namespace {

const Decimal kNone("99999.999");

struct DocKey {
  std::string type;
  int number = 0;
};

bool sameKey(const DocKey& a, const DocKey& b) { return a.type == b.type && a.number == b.number; }

// One entry of the order list and the way it was reached: the entry whose
// walk read the link that appended it (-1 for the document's own links and
// its affected document), how many documents that walk had read then (the
// last of them holds the link), and the documents its own walk read.
struct ListEntry {
  DocKey key;
  int parent = -1;
  std::size_t parentReads = 0;
  std::vector<DocKey> read;
};

// What the order list's resolution found: nothing wrong, or a link of
// `from` that leads back to `to`, a document already on its way.
struct Circle {
  bool found = false;
  DocKey from, to;
};

// Whether `key` is a document on the way to the link being read: the
// matched document itself, or one the walks of entry `at` (its first
// `reads` documents) and of the entries it came from read before their
// link was followed. Following it again would read the same links and
// append the same entries without end; a document merely reached twice
// along two ways is no circle.
bool onItsWay(const DocKey& key, const DocKey& matched, const std::vector<ListEntry>& list, int at,
              std::size_t reads) {
  if (sameKey(key, matched)) return true;
  for (int k = at; k >= 0; reads = list[k].parentReads, k = list[k].parent)
    for (std::size_t r = 0; r < reads && r < list[k].read.size(); ++r)
      if (sameKey(list[k].read[r], key)) return true;
  return false;
}

// Appends the (EntrAsoTip, EntrAsoNro) of the ENTREG rows keyed by `of`,
// read by the walk of entry `parent` (-1: the matched document's own); a
// link back to a document on its way stops the appending and is told in
// `circle`. An order never leads on, so it closes no circle.
void appendLinks(const DocKey& of, const DocKey& matched, std::vector<ListEntry>& list, int parent, Circle& circle) {
  auto& q = db::Default().stmt("PaPedi4:3",
      "SELECT EntrAsoTip, EntrAsoNro FROM ENTREG WHERE DocuTip = ? AND DocuNro = ? "
      "ORDER BY DocuTip, DocuNro, DocuNroLin, EntrFecha, EntrAsoTip, EntrAsoNro");
  const std::size_t reads = parent >= 0 ? list[parent].read.size() : 0;
  for (int rc = q.exec(of.type, of.number); rc == db::kOk; rc = q.next()) {
    DocKey link{q.s(0), q.num(1)};
    if (!typeIs(link.type, "P") && onItsWay(link, matched, list, parent, reads)) {
      q.close();
      circle = {true, of, link};
      return;
    }
    list.push_back({std::move(link), parent, reads, {}});
  }
}

// Follows the affected documents from entry `k` for at most three reads;
// an order reached replaces the entry.
void resolve(std::vector<ListEntry>& list, int k, const DocKey& matched, Circle& circle) {
  if (typeIs(list[k].key.type, "P")) return;
  DocKey current = list[k].key;
  for (int reads = 0; !typeIs(current.type, "P") && reads < 3 && !circle.found; ++reads) {
    auto& q = db::Default().stmt("PaPedi4:4",
        "SELECT DocuAfcTip, DocuAfcNro FROM DOCUME WHERE DocuTip = ? AND DocuNro = ?");
    if (q.exec(current.type, current.number) != db::kOk) break;
    DocKey next{q.s(0), q.num(1)};
    q.close();
    list[k].read.push_back(current);
    appendLinks(current, matched, list, k, circle);
    current = next;
  }
  if (typeIs(current.type, "P")) list[k].key = current;
}

// The box of a circle of links: which document links back to which, and
// that the document stays as it was.
std::string circleText(const std::string& type, int number, const Circle& c) {
  auto name = [](const DocKey& d) { return trimBlanks(d.type) + " " + std::to_string(d.number); };
  return "Los registros de entrega de " + name({type, number}) + " forman un círculo: " + name(c.from) +
         " vuelve a " + name(c.to) + ". No se analizaron las entregas y el comprobante quedó sin confirmar; "
         "corrija sus registros de entrega.";
}

void loadOrder(const DocKey& order, std::vector<OrderLine>& orders) {
  auto& q = db::Default().stmt("PaPedi4:5",
      "SELECT L.DocuNroLin, L.Cod_prod, SUM(E.EntrCantPr), SUM(E.EntrCantRe), SUM(E.EntrCantFa) FROM DOCULI L "
      "LEFT JOIN ENTREG E ON E.DocuTip = L.DocuTip AND E.DocuNro = L.DocuNro AND E.DocuNroLin = L.DocuNroLin "
      "WHERE L.DocuTip = ? AND L.DocuNro = ? GROUP BY L.DocuNroLin, L.Cod_prod ORDER BY L.DocuNroLin");
  for (int rc = q.exec(order.type, order.number); rc == db::kOk; rc = q.next())
    orders.push_back({order.type, order.number, q.num(0), q.d(1), q.d(2), q.d(3), q.d(4)});
}

// An order closes when every line is invoiced in full, and a closed one
// reopens when a line is not.
int settleOrder(const OrderLine& order) {
  auto& db = db::Default();
  auto& h = db.stmt("PaPedi4:10",
      "SELECT DocuStatus, DocuPend, DocuTotal FROM DOCUME WHERE DocuTip = ? AND DocuNro = ? FOR UPDATE");
  if (const int rc = h.exec(order.type, order.number); rc != db::kOk) {
    h.close();
    return rc == db::kNoMoreRows ? db::kOk : rc;
  }
  const int status = h.num(0);
  const Decimal total = h.d(2);
  h.close();
  int n = 0, m = 0;
  auto& l = db.stmt("PaPedi4:11", "SELECT DocuCantid, DocuCantFa FROM DOCULI WHERE DocuTip = ? AND DocuNro = ?");
  for (int rc = l.exec(order.type, order.number); rc == db::kOk; rc = l.next()) {
    ++n;
    if (l.d(0) <= l.d(1)) ++m;
  }
  // Delivered whole, the order closes; one line short again, it opens
  // with its total pending; otherwise it stays as it is.
  if (status < documents::kSalesClosed && m == n)
    return documents::settleOrder(order.type, order.number, documents::kSalesClosed, Decimal(0));
  if (status >= documents::kSalesClosed && m < n)
    return documents::settleOrder(order.type, order.number, documents::kSalesConfirmed, total);
  return db::kOk;
}

// What the matching adds to the delivery record of one order line.
struct Delivery {
  int order = 0;  // index in the order lines
  Decimal delivered, invoiced;
};

// A line that moves stock: the quantity, and the unit costs it is stamped
// with.
struct Moving {
  MatchLine* line;
  Decimal quantity, national, dollars;
};

// The statement of `n` rows has an id of its own, built from the one-row id.
db::Statement& rowsStatement(const char* id, const std::string& sql, std::size_t n) {
  return db::Default().stmt(std::string(id) + "/" + std::to_string(n), sql);
}

// The delivery records, in multi-row inserts; a record already stored
// under its key (of this document on that order line and date) grows by
// what the matching adds.
int writeDeliveries(const std::string& type, int number, const Date& issued, const std::vector<OrderLine>& orders,
                    const std::vector<Delivery>& deliveries) {
  for (std::size_t from = 0; from < deliveries.size(); from += db::kRowsPerStatement) {
    const std::size_t n = std::min(db::kRowsPerStatement, deliveries.size() - from);
    auto& ins = rowsStatement(
        "PaPedi4:7",
        "INSERT INTO ENTREG (DocuTip, DocuNro, DocuNroLin, EntrFecha, EntrAsoTip, EntrAsoNro, EntrCantPr, EntrCantRe, "
        "EntrCantFa, EntrProd) VALUES " +
            db::repeated("(?, ?, ?, ?, ?, ?, 0, ?, ?, ?)", n, ", ") +
            " ON CONFLICT (DocuTip, DocuNro, DocuNroLin, EntrFecha, EntrAsoTip, EntrAsoNro) DO UPDATE SET "
            "EntrCantFa = ENTREG.EntrCantFa + excluded.EntrCantFa, EntrCantRe = ENTREG.EntrCantRe + excluded.EntrCantRe",
        n);
    std::vector<db::Value> values;
    values.reserve(n * 9);
    for (std::size_t i = from; i < from + n; ++i) {
      const Delivery& e = deliveries[i];
      const OrderLine& k = orders[e.order];
      for (db::Value v : {db::toValue(k.type), db::toValue(k.number), db::toValue(k.line), db::toValue(issued),
                          db::toValue(type), db::toValue(number), db::toValue(e.delivered), db::toValue(e.invoiced),
                          db::toValue(k.product)})
        values.push_back(std::move(v));
    }
    if (const int rc = ins.execValues(values); rc != db::kOk) return rc;
  }
  return db::kOk;
}

// The invoiced quantity of the order lines reached, one statement per
// order (and 128 of its lines).
int writeInvoiced(const std::vector<OrderLine>& orders, std::vector<int> reached) {
  std::stable_sort(reached.begin(), reached.end(), [&](int a, int b) {
    return std::tie(orders[a].type, orders[a].number) < std::tie(orders[b].type, orders[b].number);
  });
  for (std::size_t from = 0; from < reached.size();) {
    const OrderLine& first = orders[reached[from]];
    std::size_t n = 0;
    while (from + n < reached.size() && n < db::kRowsPerStatement && orders[reached[from + n]].type == first.type &&
           orders[reached[from + n]].number == first.number)
      ++n;
    auto& w = rowsStatement("PaPedi4:9",
                            "UPDATE DOCULI SET DocuCantFa = CASE DocuNroLin " + db::repeated("WHEN ? THEN ?", n, " ") +
                                " ELSE DocuCantFa END WHERE DocuTip = ? AND DocuNro = ? AND DocuNroLin IN (" +
                                db::repeated("?", n, ", ") + ")",
                            n);
    std::vector<db::Value> values;
    for (std::size_t i = from; i < from + n; ++i) {
      values.push_back(db::toValue(orders[reached[i]].line));
      values.push_back(db::toValue(orders[reached[i]].invoiced));
    }
    values.push_back(db::toValue(first.type));
    values.push_back(db::toValue(first.number));
    for (std::size_t i = from; i < from + n; ++i) values.push_back(db::toValue(orders[reached[i]].line));
    if (const int rc = w.execValues(values); rc != db::kOk) return rc;
    from += n;
  }
  return db::kOk;
}

// The logistic columns of the lines that moved stock: the quantity (as
// the document counts it), the criterion and the unit costs.
int stampLines(const std::string& type, int number, const std::string& criterion, const std::vector<Moving>& moving) {
  const bool note = typeIs(type, "N");
  for (std::size_t from = 0; from < moving.size(); from += db::kRowsPerStatement) {
    const std::size_t n = std::min(db::kRowsPerStatement, moving.size() - from);
    const std::string cases = db::repeated("WHEN ? THEN ?", n, " ");
    auto& w = rowsStatement("PaPedi4:14",
                            "UPDATE DOCULI SET LogCantida = CASE DocuNroLin " + cases +
                                " ELSE LogCantida END, LogCriteri = ?, LogCosMN = CASE DocuNroLin " + cases +
                                " ELSE LogCosMN END, LogCosUS = CASE DocuNroLin " + cases +
                                " ELSE LogCosUS END WHERE DocuTip = ? AND DocuNro = ? AND DocuNroLin IN (" +
                                db::repeated("?", n, ", ") + ")",
                            n);
    std::vector<db::Value> values;
    values.reserve(n * 8 + 3);
    auto column = [&](auto value) {
      for (std::size_t i = from; i < from + n; ++i) {
        values.push_back(db::toValue(moving[i].line->line));
        values.push_back(db::toValue(value(moving[i])));
      }
    };
    column([&](const Moving& m) { return note ? m.quantity : -m.quantity; });
    values.push_back(db::toValue(criterion));
    column([](const Moving& m) { return m.national; });
    column([](const Moving& m) { return m.dollars; });
    values.push_back(db::toValue(type));
    values.push_back(db::toValue(number));
    for (std::size_t i = from; i < from + n; ++i) values.push_back(db::toValue(moving[i].line->line));
    if (const int rc = w.execValues(values); rc != db::kOk) return rc;
  }
  return db::kOk;
}

}  // namespace

void weighDeliveries(const std::string& fam, std::vector<MatchLine>& lines, std::vector<OrderLine>& orders) {
  const bool fc = fam == "FC", re = fam == "RE", nc = fam == "NC", nd = fam == "ND";
  if (!fc && !re && !nc && !nd) return;
  const Decimal zero(0);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    MatchLine& d = lines[i];
    if (d.quantity <= zero) continue;
    MatchLine* later = nullptr;
    for (std::size_t j = i + 1; j < lines.size() && !later; ++j)
      if (lines[j].quantity > zero && lines[j].product == d.product) later = &lines[j];

    Decimal best = kNone, leastExcess = kNone;
    int fitting = -1, exceeded = -1;
    for (std::size_t k = 0; k < orders.size(); ++k) {
      const OrderLine& o = orders[k];
      if (!(o.product > zero) || o.product != d.product) continue;
      Decimal fit = fc ? o.foreseen - (o.invoiced + d.quantity)
                  : re ? o.foreseen - (o.delivered + d.quantity)
                  : nc ? o.invoiced - d.quantity
                       : o.delivered - d.quantity;
      if (fit >= zero) {
        if (fit < best) best = fit, fitting = static_cast<int>(k);
      } else if ((fc || re) && -fit < leastExcess) {
        leastExcess = -fit, exceeded = static_cast<int>(k);
      }
    }

    auto takeWhole = [&](OrderLine& o) {
      if (fc) {
        o.invoiced += d.quantity;
        if (o.invoiced > o.delivered) d.delivery = o.invoiced - o.delivered, o.delivered = o.invoiced;
      } else if (re) {
        o.delivered += d.quantity;
        d.delivery = d.quantity;
      } else if (nc) {
        o.invoiced -= d.quantity;
        o.delivered -= d.quantity;
        d.delivery = -d.quantity;
      } else {
        o.delivered -= d.quantity;
        d.delivery = -d.quantity;
      }
    };
    if (fitting >= 0) {
      d.orderLine = fitting;
      takeWhole(orders[fitting]);
    } else if (exceeded >= 0) {
      OrderLine& q = orders[exceeded];
      d.orderLine = exceeded;
      if (!later) {
        takeWhole(q);
      } else {
        // The excess goes on to the later line of the product; this one
        // takes what the order line still lacked.
        later->quantity += leastExcess;
        d.quantity -= leastExcess;
        if (fc) {
          q.invoiced = q.foreseen;
          if (q.foreseen > q.delivered) d.delivery = q.foreseen - q.delivered, q.delivered = q.foreseen;
        } else {
          d.delivery = q.foreseen - q.delivered;
          q.delivered = q.foreseen;
        }
      }
    }
  }
}

int PaPedi4(const std::string& type, int number, int& done, const std::string& stockSwitch) {
  auto& db = db::Default();
  done = 0;
  // A lock not granted, a write given up or refused: nothing of the
  // matching stays pending and the caller stops before the confirmation.
  auto stop = [&db, &done](int rc) {
    db.rollback();
    done = 1;
    return rc;
  };
  std::string criterion = "    ";
  common::PGetCrit(criterion);
  const std::string fam = family(type);
  std::string costFlag;
  auto& p = db.stmt("PaPedi4:1", "SELECT SPrfAbrDsc FROM SPRF WHERE SPrfCod = 0");
  if (p.exec() == db::kOk) costFlag = p.s(0);
  p.close();

  // The header under its lock: a second station confirming the document
  // waits here, and then finds the matching done.
  auto& hq = db.stmt("PaPedi4:2",
      "SELECT DocuFchEmi, DocuMoneda, DocuDto1, DocuDto2, Nro_deudor, DocuAfcTip, DocuAfcNro FROM DOCUME "
      "WHERE DocuTip = ? AND DocuNro = ? FOR UPDATE");
  if (const int rc = hq.exec(type, number); rc != db::kOk) {
    hq.close();
    done = 1;
    return rc == db::kNoMoreRows ? db::kOk : stop(rc);
  }
  const Date issued = hq.date(0);
  const int currency = hq.num(1);
  const Decimal factor = discountFactor(hq.d(2), hq.d(3));
  const int account = hq.num(4);
  const DocKey affected{hq.s(5), hq.num(6)};
  hq.close();
  auto& once = db.stmt("PaPedi4:13", "SELECT DocuTip FROM ENTREG WHERE EntrAsoTip = ? AND EntrAsoNro = ? LIMIT 1");
  int matchedBefore = once.exec(type, number);
  once.close();
  if (matchedBefore == db::kOk) {
    done = 1;
    return db::kOk;
  }
  const DocKey costSource = typeIs(type, "N") ? affected : DocKey{};

  std::vector<MatchLine> lines;
  auto& lq = db.stmt("PaPedi4:6",
      "SELECT DocuNroLin, Cod_prod, DocuCantid, DocuNetoLi, DocuCantBl, Cod_deposi FROM DOCULI "
      "WHERE DocuTip = ? AND DocuNro = ? ORDER BY DocuNroLin");
  for (int rc = lq.exec(type, number); rc == db::kOk; rc = lq.next())
    lines.push_back({lq.num(0), lq.d(1), lq.d(2), lq.d(3), lq.num(4), lq.num(5)});

  // The order list: the affected document, then the links, each resolved
  // to the order it comes from. It grows as the links need.
  const DocKey matched{type, number};
  std::vector<ListEntry> list{{affected, -1, 0, {}}};
  Circle circle;
  appendLinks(matched, matched, list, -1, circle);
  for (std::size_t k = 0; k < list.size() && list[k].key.number > 0 && !circle.found; ++k)
    resolve(list, static_cast<int>(k), matched, circle);
  if (circle.found) {
    // Stored links that lead back where they started: a walk along them
    // never ends, so nothing is matched and the person is told which
    // records to mend once nothing of the run is pending.
    const int rc = stop(db::kReferential);
    messages().exclaim("Nax Ventas", circleText(type, number, circle));
    return rc;
  }

  done = 1;
  std::vector<OrderLine> orders;
  for (std::size_t i = 0; i < list.size() && typeIs(list[i].key.type, "P"); ++i) {
    bool seen = false;
    for (std::size_t j = 0; j < i && !seen; ++j) seen = sameKey(list[j].key, list[i].key);
    if (!seen) loadOrder(list[i].key, orders);
  }
  if (!orders.empty()) weighDeliveries(fam, lines, orders);

  // What the lines write, worked out first: the delivery record of each
  // order line reached (two lines on one order line add up in one record),
  // the order lines whose invoiced quantity moves, and the stock each line
  // moves. Then the stock, and the records and lines, each table in a few
  // statements; nothing of it commits here (the lots of a lot product
  // neither: they stand or fall with the confirmation's commit).
  const Decimal zero(0);
  const bool fc = fam == "FC", nc = fam == "NC";
  std::vector<Delivery> deliveries;
  std::vector<int> invoicedLines;  // indexes in `orders`, as first reached
  std::vector<Moving> moving;
  for (MatchLine& d : lines) {
    if (d.quantity <= zero) continue;
    Decimal stockQty;
    if (d.orderLine >= 0) {
      const Decimal invoiced = fc ? d.quantity : nc ? -d.quantity : zero;
      stockQty = -d.delivery;
      auto e = std::find_if(deliveries.begin(), deliveries.end(), [&](const Delivery& x) { return x.order == d.orderLine; });
      if (e == deliveries.end()) e = deliveries.insert(deliveries.end(), Delivery{d.orderLine, zero, zero});
      e->delivered += d.delivery;
      e->invoiced += invoiced;
      if ((fc || nc) && std::find(invoicedLines.begin(), invoicedLines.end(), d.orderLine) == invoicedLines.end())
        invoicedLines.push_back(d.orderLine);
    } else {
      stockQty = nc ? d.quantity : fc ? -d.quantity : zero;
    }
    if (stockSwitch != "S" || stockQty == zero) continue;
    moving.push_back({&d, stockQty, zero, zero});
  }

  stock::MovementBatch batch;
  if (!moving.empty()) {
    std::vector<Decimal> products;
    for (const Moving& m : moving) products.push_back(m.line->product);
    if (const int rc = batch.lockProducts(products); rc != db::kOk) return stop(rc);
  }
  for (Moving& m : moving) {
    const MatchLine& d = *m.line;
    Decimal unitCost = typeIs(type, "F") ? zero : d.net / d.quantity * factor;
    Decimal origin;
    if (costFlag != "X" && typeIs(type, "N"))
      costing::PGetCost(costSource.type, costSource.number, d.product, m.national, origin, m.dollars);
    int packages = m.quantity < zero && d.packages > 0 ? -d.packages : d.packages;
    Decimal product = d.product;
    if (const int rc = stock::PStock(d.line, "VEN", criterion, product, unitCost, currency, issued, d.depot, m.quantity,
                                     packages, type, number, account, m.national, origin, m.dollars);
        rc != db::kOk)
      return stop(rc);
  }
  if (const int rc = batch.write(); rc != db::kOk) return stop(rc);
  if (const int rc = writeDeliveries(type, number, issued, orders, deliveries); rc != db::kOk) return stop(rc);
  if (const int rc = writeInvoiced(orders, invoicedLines); rc != db::kOk) return stop(rc);
  if (const int rc = stampLines(type, number, criterion, moving); rc != db::kOk) return stop(rc);

  const OrderLine* handled = nullptr;
  for (const MatchLine& d : lines) {
    if (d.orderLine < 0 || d.quantity <= zero) continue;
    const OrderLine& k = orders[d.orderLine];
    if (handled && handled->type == k.type && handled->number == k.number) continue;
    if (const int rc = settleOrder(k); rc != db::kOk) return stop(rc);
    handled = &k;
  }
  done = 1;
  return db::kOk;
}

}  // namespace nax::sales::confirm
