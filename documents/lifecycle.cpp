// The moves of a document's life, each with its statement.
#include "documents/lifecycle.h"

#include <stdexcept>

#include "platform/db/connection.h"

namespace nax::documents {

// Built on the first call and kept until the program ends, so the references ruleOf hands out stay
// valid. The functions below do not consult the table: a change to a statement's status, flag or
// WHERE clause needs the same change in its row here.
const std::vector<MoveRule>& moves() {
  static const std::vector<MoveRule> table = {
      {Move::KeepUnconfirmed, true, "keepUnconfirmed", From::Unconfirmed, {kSalesKeptUnconfirmed}},
      {Move::ConfirmSale, true, "confirmSale", From::Any, {kSalesConfirmed}},
      {Move::SettleOrder, true, "settleOrder", From::Any, {kSalesConfirmed, kSalesClosed}},
      {Move::CloseSale, true, "closeSale", From::Any, {kSalesClosed}},
      {Move::OpenCollectionOrder, true, "openCollectionOrder", From::Nothing, {kSalesConfirmed}},
      {Move::OpenSalesCancellation, true, "openSalesCancellation", From::Nothing, {kSalesClosed, kSalesNotConfirmed}},
      {Move::ClaimPurchase, false, "claimPurchase", From::Unclaimed, {}, kPurchaseClaimed},
      {Move::ConfirmPurchase, false, "confirmPurchase", From::Any, {kPurchaseFullyPending}, kPurchaseClaimed},
      {Move::RestatePurchase, false, "restatePurchase", From::Any,
       {kPurchaseFullyPending, kPurchasePartlyPending, kPurchaseSettled}},
      {Move::InvoiceOrder, false, "invoiceOrder", From::Any,
       {kPurchaseFullyPending, kPurchasePartlyPending, kPurchaseSettled}},
      {Move::SettlePurchase, false, "settlePurchase", From::Any, {kPurchaseSettled}},
      {Move::CloseDeliveryNote, false, "closeDeliveryNote", From::Any, {kPurchaseSettled}},
      {Move::AnnulPurchase, false, "annulPurchase", From::Any, {kPurchaseSettled}},
      {Move::CreatePurchase, false, "createPurchase", From::Nothing,
       {kPurchaseNotConfirmed, kPurchaseFullyPending, kPurchaseSettled}, kPurchaseFree},
      {Move::OpenPurchaseCancellation, false, "openPurchaseCancellation", From::Nothing, {kPurchaseSettled},
       kPurchaseFree},
  };
  return table;
}

const MoveRule& ruleOf(Move move) {
  for (const MoveRule& r : moves())
    if (r.move == move) return r;
  // A Move added to the enum without a row compiles and throws only when its rule is looked up.
  throw std::logic_error("a move without its rule");
}

// ---- Sales documents

bool readDocume(const std::string& type, int number, DocumeRow& out) {
  // Cleared before the query so that nothing of an earlier document survives a read that finds no
  // row. The default DocuStatus is 0, the same value as kSalesConfirmed, so the return value has
  // to be tested before the status is used.
  out = DocumeRow{};
  // The positions read below, 0 to 35, follow this column list; a column inserted in the middle
  // shifts each index after it, while one added at the end shifts none.
  auto& q = db::Default().stmt("readDocume:1",
      "SELECT DocuTip, DocuNro, DocuFchEmi, DocuAfcTip, DocuAfcNro, DocuAfcFch, DocuMoneda, Nro_deudor, "
      "DocuStatus, DocuComent, SucuCod, DocuMerca, DocuPend, DocuTotal, DocuCorr, DocuDeposi, DocuForm, "
      "DocuDto1, DocuDto2, DocuNeto, DocuIva, DocuRecarg, DocuSCli, Cod_sector, Cod_seccio, CarpTipo, CarpNro, "
      "DocuRango, DocuDUA, DocuNAsie, DocuStatDG, DocuCodIva, DocuPorIva, DocuCotiza, PediFch, PediNro "
      "FROM DOCUME WHERE DocuTip = ? AND DocuNro = ?");
  // A failed query answers false just as a missing row does.
  if (q.exec(type, number) != db::kOk) return false;
  out.DocuTip = q.s(0);
  out.DocuNro = q.num(1);
  out.DocuFchEmi = q.date(2);
  out.DocuAfcTip = q.s(3);
  out.DocuAfcNro = q.num(4);
  out.DocuAfcFch = q.date(5);
  out.DocuMoneda = q.num(6);
  out.Nro_deudor = q.num(7);
  out.DocuStatus = q.num(8);
  out.DocuComent = q.s(9);
  out.SucuCod = q.num(10);
  out.DocuMerca = q.d(11);
  out.DocuPend = q.d(12);
  out.DocuTotal = q.d(13);
  out.DocuCorr = q.num(14);
  out.DocuDeposi = q.num(15);
  out.DocuForm = q.num(16);
  out.DocuDto1 = q.d(17);
  out.DocuDto2 = q.d(18);
  out.DocuNeto = q.d(19);
  out.DocuIva = q.d(20);
  out.DocuRecarg = q.d(21);
  out.DocuSCli = q.num(22);
  out.Cod_sector = q.num(23);
  out.Cod_seccio = q.num(24);
  out.CarpTipo = q.s(25);
  out.CarpNro = q.num(26);
  out.DocuRango = q.s(27);
  out.DocuDUA = q.s(28);
  out.DocuNAsie = q.num(29);
  out.DocuStatDG = q.num(30);
  out.DocuCodIva = q.num(31);
  out.DocuPorIva = q.d(32);
  out.DocuCotiza = q.d(33);
  out.PediFch = q.date(34);
  out.PediNro = q.num(35);
  return true;
}

int keepUnconfirmed(const std::string& type, int number, bool& kept) {
  // The update takes the row's lock; a confirmed document stays as it is.
  auto& w = db::Default().stmt("PVPrint:5",
                               "UPDATE DOCUME SET DocuStatus = ? WHERE DocuTip = ? AND DocuNro = ? AND DocuStatus < 0");
  const int rc = w.exec(kSalesKeptUnconfirmed, type, number);
  // A document at -1 or -9 matches the update and goes to -8; one at 0 or 2 does not match, so
  // `kept` stays false whatever code comes back. The caller needs both results: the code for a
  // failure, `kept` for a document that was confirmed already.
  kept = rc == db::kOk && w.affected() == 1;
  return rc;
}

// The WHERE clause holds the key alone, so a document at 2 goes back to 0 as readily as one at -1.
// DocuPend is not in the SET list and keeps the amount it had.
int confirmSale(const std::string& type, int number, const SaleConfirmation& c, bool& confirmed) {
  auto& w = db::Default().stmt("PPutZero:7",
      "UPDATE DOCUME SET DocuStatus = ?, DocuStatDG = ?, DocuForm = ?, SucuCod = ?, DocuCorr = ? "
      "WHERE DocuTip = ? AND DocuNro = ?");
  const int rc = w.exec(kSalesConfirmed, c.statDG, c.form, c.branch, c.salesman, type, number);
  confirmed = rc == db::kOk && w.affected() > 0;
  return rc;
}

// Status and pending amount are stored as given, with no test that they agree, so the caller must
// pass a matching pair: an order of 1200 delivered whole comes as 2 and 0, and opened again as 0
// and 1200.
int settleOrder(const std::string& type, int number, int status, const Decimal& pending) {
  auto& w = db::Default().stmt("PaPedi4:12",
                               "UPDATE DOCUME SET DocuStatus = ?, DocuPend = ? WHERE DocuTip = ? AND DocuNro = ?");
  return w.exec(status, pending, type, number);
}

// One statement writes both columns, so the row cannot be closed while still showing an amount
// pending.
int closeSale(const std::string& type, int number) {
  auto& w = db::Default().stmt("PCCDO:4", "UPDATE DOCUME SET DocuPend = 0, DocuStatus = ? WHERE DocuTip = ? AND DocuNro = ?");
  return w.exec(kSalesClosed, type, number);
}

// The columns are listed by the kind of value they take: 18 bound ones, then those set to '', then
// those set to 0. A new column must go into the group that matches its value, or the ones after it
// receive the wrong constants.
int openCollectionOrder(const NewCollectionOrder& o) {
  auto& ins = db::Default().stmt("PNewOCOB:3",
      "INSERT INTO DOCUME (DocuTip, DocuNro, DocuFchEmi, DocuAfcTip, DocuAfcNro, DocuAfcFch, DocuMoneda, "
      "Nro_deudor, DocuStatus, DocuComent, SucuCod, DocuNeto, DocuMerca, DocuTotal, DocuAdenda, DocuXML, "
      "PediFch, DocuFirmaF, DocuEntrDi, CarpTipo, DocuRango, DocuDUA, DocuBROU, DocuCedula, DocuFirmaT, "
      "DocuSobre, DocuDigest, DocuUltLin, DocuIva, DocuAtados, DocuPaquet, DocuCajas, DocuCotiza, PediNro, "
      "DocuDeposi, DocuForm, DocuDto1, DocuDto2, DocuPend, DocuRecarg, LinTUltNro, DocuCorr, DocuSCli, "
      "Cod_sector, Cod_seccio, CarpNro, DocuNAsie, DocuStatDG, DocuTipoRe, DocuIdResp, DocuFmaPag, DocuViaTra, "
      "DocuModVen, DocuDepoDe, DocuSector, DocuSeccD, DocuProvee, DocuCodIva, DocuPorIva) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', '', '', '', '', '', '', '', '', "
      "0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)");
  // The amount is bound three times, for DocuNeto, DocuMerca and DocuTotal, while DocuIva and
  // DocuPend are among the zeros: an order of 500 is stored with net, goods and total 500, no VAT
  // and nothing pending.
  return ins.exec(o.type, o.number, o.issued, o.assocType, o.assocNumber, o.assocDate, o.currency, o.account,
                  kSalesConfirmed, o.comment, o.branch, o.amount, o.amount, o.amount, o.refusal, db::Text{""}, Date(),
                  Date());
}

// Writes the new document only; the cancelled one is closed by closeSale, a separate move.
int openSalesCancellation(const NewSalesCancellation& c) {
  auto& ins = db::Default().stmt("PCCDO:3",
      "INSERT INTO DOCUME (DocuTip, DocuNro, DocuFchEmi, DocuAfcTip, DocuAfcNro, DocuAfcFch, DocuMoneda, "
      "Nro_deudor, DocuStatus, DocuComent, SucuCod, DocuMerca, DocuPend, DocuTotal, DocuCorr, DocuAdenda, "
      "DocuXML, PediFch, DocuFirmaF, DocuEntrDi, CarpTipo, DocuRango, DocuDUA, DocuBROU, DocuFirmaT, "
      "DocuDigest, DocuCotiza, PediNro, DocuDeposi, DocuForm, DocuDto1, DocuDto2, DocuNeto, DocuIva, "
      "DocuRecarg, DocuSCli, Cod_sector, Cod_seccio, CarpNro, DocuNAsie, DocuStatDG, DocuIdResp, "
      "DocuProvee, DocuCodIva, DocuPorIva, DocuCedula, DocuSobre, DocuAtados, DocuPaquet, DocuCajas, "
      "DocuUltLin, LinTUltNro, DocuTipoRe, DocuFmaPag, DocuViaTra, DocuModVen, DocuDepoDe, DocuSector, "
      "DocuSeccD) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', ?, ?, "
      "?, '', '', '', '', '', '', '', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', '', 0, "
      "0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)");
  // The issue date is bound twice: DocuAfcFch, next to the cancelled document's type and number,
  // takes the cancellation's own date. For an amount of 300, `closed` gives status 2 with 0
  // pending, and otherwise -1 with 300 pending; the total is 300 in both cases.
  return ins.exec(c.type, c.number, c.issued, c.cancelledType, c.cancelledNumber, c.issued, c.currency, c.customer,
                  c.closed ? kSalesClosed : kSalesNotConfirmed, c.comment, c.branch, c.amount,
                  c.closed ? Decimal(0) : c.amount, c.amount, c.salesman, db::Text{""}, Date(), Date());
}

// ---- Purchase documents

int readPurchaseHead(const std::string& type, int number, int supplier, bool lock, PurchaseHead& out) {
  // After any code but kOk this holds defaults, whose status 0 equals kPurchaseFullyPending, so
  // the code must be tested before the fields are.
  out = PurchaseHead{};
  auto& db = db::Default();
  // The two texts differ only in FOR UPDATE and need a statement name each. Their column lists
  // must stay identical, because one block reads both by position. With the lock, the row stays
  // held until the caller's transaction ends.
  auto& q = lock ? db.stmt("PcPutZer:3",
                           "SELECT CarpTipo, CarpNro, CDocuFchEm, CDocuDepos, CDocuAfcTi, CDocuAfcNr, CDocuMoned, "
                           "CDocuVale, CDocuStatu, CDocuFlag, CDocuPend FROM CDOCUM WHERE CDocuTip = ? "
                           "AND CDocuNro = ? AND Nro_acreed = ? FOR UPDATE")
                 : db.stmt("PcPutZer:12",
                           "SELECT CarpTipo, CarpNro, CDocuFchEm, CDocuDepos, CDocuAfcTi, CDocuAfcNr, CDocuMoned, "
                           "CDocuVale, CDocuStatu, CDocuFlag, CDocuPend FROM CDOCUM WHERE CDocuTip = ? "
                           "AND CDocuNro = ? AND Nro_acreed = ?");
  const int rc = q.exec(type, number, supplier);
  if (rc == db::kOk) {
    out.folderType = q.s(0);
    out.folderNumber = q.num(1);
    out.issueDate = q.date(2);
    out.depot = q.num(3);
    out.affectedType = q.s(4);
    out.affectedNumber = q.num(5);
    out.currency = q.num(6);
    out.vale = q.s(7);
    out.status = q.num(8);
    out.flag = q.num(9);
    out.pending = q.d(10);
  }
  // Reached on failure as well as success, after the values have been taken out of the cursor.
  q.close();
  return rc;
}

// Only a look ahead: another session can take the document between this answer and the claim, so
// claimPurchase's own result decides. Both use the same condition and must change together. A null
// flag counts as free.
bool purchaseClaimable(const std::string& type, int number, int supplier) {
  auto& open = db::Default().stmt("PcPrint:8",
                                  "SELECT COUNT(*) FROM CDOCUM WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ? "
                                  "AND COALESCE(CDocuFlag, 0) = 0 AND CDocuStatu < 0");
  // COUNT(*) returns a row even when nothing matches, so the number has to be tested as well as
  // the code.
  const bool claimable = open.exec(type, number, supplier) == db::kOk && open.num(0) > 0;
  open.close();
  return claimable;
}

// Test and write are one statement, so of two sessions after the same document the second finds
// the flag at 1 and changes nothing. The status stays below 0 until confirmPurchase, and a
// rollback by the caller gives the claim back.
int claimPurchase(const std::string& type, int number, int supplier, bool& claimed) {
  auto& take = db::Default().stmt("PcPrint:4",
                                  "UPDATE CDOCUM SET CDocuFlag = 1 WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ? "
                                  "AND COALESCE(CDocuFlag, 0) = 0 AND CDocuStatu < 0");
  const int rc = take.exec(type, number, supplier);
  claimed = rc == db::kOk && take.affected() == 1;
  return rc;
}

// Does not test that the claim was taken; the caller must have seen `claimed` true first. The 0
// and 1 are written in the SQL text, so changing kPurchaseFullyPending or kPurchaseClaimed would
// not change this statement.
int confirmPurchase(const std::string& type, int number, int supplier, const std::string& vale) {
  auto& confirmed = db::Default().stmt("PcPutZer:10",
                                       "UPDATE CDOCUM SET CDocuStatu = 0, CDocuFlag = 1, CDocuVale = ? "
                                       "WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ?");
  return confirmed.exec(vale, type, number, supplier);
}

int restatePurchase(const std::string& type, int number, int supplier, const Decimal& pending, int status,
                    const Decimal& total) {
  auto& store = db::Default().stmt("PCAjust:9",
                                   "UPDATE CDOCUM SET CDocuPend = ?, CDocuStatu = ?, CDocuTotal = ? "
                                   "WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ?");
  // The new values bind before the key, the reverse of the parameter order. The status is not
  // worked out from the amounts here: 400 pending of 1000 is stored as partly pending only if the
  // caller passes 1.
  return store.exec(pending, status, total, type, number, supplier);
}

// Moves the status alone; CDocuPend and the totals keep their values, unlike in restatePurchase.
int invoiceOrder(const std::string& type, int number, int supplier, int status) {
  auto& store = db::Default().stmt(
      "PCantFact:5", "UPDATE CDOCUM SET CDocuStatu = ? WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ?");
  return store.exec(status, type, number, supplier);
}

// The goods, VAT and total stay as they were, so the row still shows what the document was worth.
// The 2 is kPurchaseSettled written out in the SQL.
int settlePurchase(const std::string& type, int number, int supplier) {
  auto& settle = db::Default().stmt("PCCCDO:3",
                                    "UPDATE CDOCUM SET CDocuPend = 0, CDocuStatu = 2 "
                                    "WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ?");
  return settle.exec(type, number, supplier);
}

// Leaves CDocuPend as it is, which is what separates this move from settlePurchase.
int closeDeliveryNote(const std::string& type, int number, int supplier) {
  auto& up = db::Default().stmt(
      "PCancelaRemi:3", "UPDATE CDOCUM SET CDocuStatu = 2 WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ?");
  return up.exec(type, number, supplier);
}

// The row is kept rather than deleted, so its type, number and supplier remain taken and can still
// be read.
int annulPurchase(const std::string& type, int number, int supplier) {
  auto& header = db::Default().stmt("PDelORDC:14",
                                    "UPDATE CDOCUM SET CDocuStatu = ?, CDocuMerca = 0, CDocuIva = 0, CDocuTotal = 0 "
                                    "WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ?");
  return header.exec(kPurchaseSettled, type, number, supplier);
}

// CDocuFlag is among the trailing zeros, so a document created at -1 can be claimed by
// claimPurchase straight away; one created at 0 or 2 cannot, because the claim also asks for a
// status below 0.
int createPurchase(const NewPurchase& p) {
  auto& insert = db::Default().stmt(
      "PnewCDoc:1",
      "INSERT INTO CDOCUM (CDocuTip, CDocuNro, Nro_acreed, CDocuFchEm, CDocuStatu, CDocuAfcTi, CDocuAfcNr, "
      "CDocuAfcFc, CDocuMoned, CDocuDepos, CDocuDto1, CDocuDto2, CDocuNeto, CDocuIva, CDocuMerca, CDocuComen, "
      "CDocuPend, CDocuTotal, SucuCod, Cod_sector, Cod_seccio, CarpTipo, CarpNro, CDocuCrUsu, CDocuCrFec, "
      "CDocuVale, cOrdPerfil, CDocuCodIv, cDocuAdend, CDocuAfFcC, CDocuFcCot, CDocuCoFec, CDocuFcCon, "
      "CDocuApFec, DORD_ENTRE, cDocuNotAf, CDocuUltLi, C_NCRF_Des, CDocuComet, CLinTUltNr, CDocuStatD, "
      "DORD_MINI, CDocuCoUsu, DREL_Inver, CDocuFlag, CDocuApUsu, C_NCRF_Nro, DORD_MESES, DORD_PERFI, "
      "cDocuNCNro, cDocuPreSt, CDocuSeq, cOrdMargen, CDocuPorIv, CDocuCom2, cOrdMModo, cDocuDeven) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, "
      "?, ?, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', '', '')");
  const DateTime empty{};
  // `goods` is bound for both CDocuMerca and CDocuTotal, and CDocuIva is a constant 0: goods of
  // 800 give a total of 800, whatever `net` holds. CDocuCoFec and CDocuApFec take the empty
  // DateTime, the other unset dates an empty Date, so the order of these last arguments matters.
  return insert.exec(p.type, p.number, p.supplier, p.issueDate, p.status, p.affectedType, p.affectedNumber,
                     p.affectedDate, p.currency, p.depot, p.discount1, p.discount2, p.net, p.goods, p.notes, p.pending,
                     p.goods, p.branch, p.sector, p.section, p.folderType, p.folderNumber, p.creator, p.created,
                     p.vale, p.orderProfile, db::Text{std::string(2500, ' ')}, Date(), Date(), empty, Date(), empty,
                     Date(), Date());
}

// Type, status and comment are constants in the SQL, so unlike its sales counterpart this document
// has no open variant. At status 2 it fails the claim's test even though its flag is 0. The
// document it cancels is not touched; settlePurchase does that.
int openPurchaseCancellation(const NewPurchaseCancellation& c) {
  auto& document = db::Default().stmt(
      "PCCCDO:4",
      "INSERT INTO CDOCUM (CDocuTip, CDocuNro, Nro_acreed, CDocuFchEm, CDocuStatu, CDocuAfcTi, CDocuAfcNr, "
      "CDocuMoned, CDocuMerca, CDocuTotal, CDocuComen, SucuCod, cDocuAdend, CDocuPend, CDocuNeto, CDocuIva, "
      "CDocuComet, CDocuDto1, CDocuDto2, C_NCRF_Des, CDocuPorIv, CDocuCodIv, CDocuDepos, CDocuUltLi, CLinTUltNr, "
      "Cod_sector, Cod_seccio, CarpNro, CDocuCrUsu, CDocuCoUsu, CDocuApUsu, C_NCRF_Nro, DREL_Inver, CDocuFlag, "
      "cDocuNCNro, cOrdPerfil, cOrdMargen, DORD_MESES, DORD_PERFI, DORD_MINI, CDocuStatD, cDocuPreSt, CDocuSeq, "
      "CarpTipo, CDocuVale, CDocuCom2, cOrdMModo, cDocuDeven, CDocuAfcFc, CDocuAfFcC, CDocuFcCot, CDocuCrFec, "
      "CDocuCoFec, CDocuApFec, CDocuFcCon, DORD_ENTRE, cDocuNotAf) "
      "VALUES ('CCDO', ?, ?, ?, 2, ?, ?, ?, ?, ?, 'CANCELACION AUTOMATICA', ?, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "
      "0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', '', '', '', '', ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  const DateTime empty{};
  // An amount of 450 goes to goods and total, with net, VAT and pending 0. The nine dates at the
  // end are bound empty, CDocuAfcFc among them, so the cancelled document is identified by its
  // type and number only. The three in the middle are DateTime values and must stay in line with
  // CDocuCrFec, CDocuCoFec and CDocuApFec.
  return document.exec(c.number, c.supplier, c.issued, c.cancelledType, c.cancelledNumber, c.currency, c.amount,
                       c.amount, c.branch, db::Text{std::string(2500, ' ')}, Date(), Date(), Date(), empty, empty,
                       empty, Date(), Date(), Date());
}

}  // namespace nax::documents
