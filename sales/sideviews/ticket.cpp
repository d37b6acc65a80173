/*
 * Reads a ticket's lines and its payment papers, handing them one row at a time to the caller's
 * function, which ends the reading by returning false. Both readers pad the ticket type to seven
 * characters for the key comparison, so "TICKVD" and "TICKVD " find the same ticket. A line's net
 * is worked out as its row is read, and the papers' type filter becomes a LIKE pattern first.
 */
#include "sales/sideviews/ticket.h"

#include "common/fixed_text.h"
#include "kernel/text.h"
#include "paydocs/payment_documents.h"
#include "platform/db/connection.h"

namespace nax::sales::sideviews {

// Each percentage applies to what the one before left, and only the final product is rounded: 100
// less 10 % is 90, less 5 % is 85.5, plus 2 % is 87.21, times 3 is 261.63.
Decimal lineNet(const Decimal& price, const Decimal& bonus, const Decimal& discount, const Decimal& surcharge,
                const Decimal& quantity) {
  const Decimal hundred(100);
  const Decimal one(1);
  return (price * (one - bonus / hundred) * (one - discount / hundred) * (one + surcharge / hundred) * quantity)
      .round(2);
}

void loadTicketLines(const std::string& kventip, int kvennro, const std::function<bool(const TicketLine&)>& add) {
  // The inner join drops lines that have no header; the left joins keep a line whose customer or
  // product row is missing.
  auto& q = db::Default().stmt(
      "WkVerTick:1",
      "SELECT L.kvennrolin, H.Nro_deudor, L.kvennro, L.kventip, H.kvenTimeSt, H.ksescod, C.Nom_deudor, H.kvenobs, "
      "L.kvenplazo, L.kPor_iva, L.kvenreclin, L.kvendtolin, L.kvenbonili, L.kvenprecio, L.klinmoneda, L.kvencantid, "
      "P.Des_prod, L.Cod_prod "
      "FROM KVENTA1 L JOIN KVENTA H ON H.kventip = L.kventip AND H.kvennro = L.kvennro "
      "LEFT JOIN DEUDOR C ON C.Nro_deudor = H.Nro_deudor "
      "LEFT JOIN PRODUC P ON P.Cod_prod = L.Cod_prod "
      "WHERE L.kventip = ? AND L.kvennro = ? "
      "ORDER BY L.kventip, L.kvennro, L.kvennrolin");
  for (int rc = q.exec(common::fixedWidth(kventip, 7), kvennro); rc == db::kOk; rc = q.next()) {
    // Columns are read by position, so these indexes must follow the SELECT list.
    TicketLine l;
    l.kvennrolin = q.num(0);
    l.Nro_deudor = q.num(1);
    l.kvennro = q.num(2);
    l.kventip = q.s(3);
    l.kvenTimeSt = q.timestamp(4);
    l.ksescod = q.s(5);
    l.Nom_deudor = q.s(6);
    l.kvenobs = q.s(7);
    l.kvenplazo = q.num(8);
    l.kPor_iva = q.d(9);
    l.kvenreclin = q.d(10);
    l.kvendtolin = q.d(11);
    l.kvenbonili = q.d(12);
    l.kvenprecio = q.d(13);
    l.klinmoneda = q.num(14);
    l.kvencantid = q.d(15);
    l.Des_prod = q.s(16);
    l.Cod_prod = q.d(17);
    l.net = lineNet(l.kvenprecio, l.kvenbonili, l.kvendtolin, l.kvenreclin, l.kvencantid);
    if (!add(l)) break;
  }
  q.close();
}

// "CH" gives "CH%%%%%", which also matches "CH" itself since % can match nothing; a blank filter
// matches every type. Length counts characters, not bytes.
std::string kpagoTypePattern(std::string_view filter) {
  std::string p(rtrimBlanks(filter));
  const std::size_t n = common::charCount(p);
  if (n < 7) p.append(7 - n, '%');
  return p;
}

// The sort covers only the ticket's key, so its papers come in no set order among themselves.
void loadTicketPapers(const std::string& kventip, int kvennro, const std::string& typeFilter,
                      const std::function<bool(const TicketPaper&)>& add) {
  // The type is compared padded to its seven characters, so that a full
  // seven-character filter names that type alone on both engines; a typed
  // backslash is a plain character.
  auto& q = db::Default().stmt(
      "WVerKPago:1",
      "SELECT kventip, kvennro, kOpFiVencF, kOpFiImpor, kCod_moned, kOpFiEmitN, kOpFiNro, OpFiTipo "
      "FROM KPAGO WHERE kventip = ? AND kvennro = ? "
      "AND SUBSTR(OpFiTipo || '       ', 1, 7) LIKE ? ESCAPE '\\' "
      "ORDER BY kventip, kvennro");
  // Only the filter is put in capitals, not the stored type.
  for (int rc = q.exec(common::fixedWidth(kventip, 7), kvennro,
                       paydocs::sqlLikePattern(kpagoTypePattern(toUpper(typeFilter))));
       rc == db::kOk; rc = q.next()) {
    TicketPaper p;
    p.kOpFiVencF = q.date(2);
    p.kOpFiImpor = q.d(3);
    p.kCod_moned = q.num(4);
    p.kOpFiEmitN = q.num(5);
    p.kOpFiNro = q.s(6);
    p.OpFiTipo = q.s(7);
    if (!add(p)) break;
  }
  q.close();
}

}  // namespace nax::sales::sideviews
