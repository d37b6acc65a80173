// The national CFE as printed. The document and its lines are read again
// for every copy; the lines come in line order with their product, unit and
// the customer's own product name in one read, their texts in one more, so
// a copy costs the same few statements whatever its length.
#include "printing/national_cfe.h"

#include <map>
#include <optional>

#include "cfe/model/cfe_files.h"
#include "common/currency.h"
#include "common/fixed_text.h"
#include "common/vat_rates.h"
#include "kernel/amount_words.h"
#include "kernel/number_format.h"
#include "kernel/text.h"
#include "kernel/xml_text.h"
#include "platform/db/connection.h"
#include "printing/print_lookups.h"
#include "printing/signed_cfe.h"

namespace nax::printing {
namespace {

const char* const kCrLf = "\r\n";

std::string joined(std::initializer_list<std::string> parts, const std::string& sep) {
  std::string out;
  bool first = true;
  for (const std::string& p : parts) {
    if (!first) out += sep;
    out += trimBlanks(p);
    first = false;
  }
  return out;
}

std::string padded7(const std::string& s) {
  std::string t = s.substr(0, 7);
  t.resize(7, ' ');
  return t;
}

// The CFE's items as the document's lines claim them: a priced line takes
// the first item not yet taken with its product's internal code (or, for a
// product without one, the first item without a code); a line of no price
// or no quantity, or of no product, has no item in the CFE and takes none. The non-billable
// items are never a line's.
class CfeItems {
 public:
  explicit CfeItems(const std::vector<CfeItem>& items) : items_(items), taken_(items.size(), false) {}
  const CfeItem* take(const Decimal& codProd, const Decimal& quantity, const Decimal& price) {
    if (quantity.isZero() || price.isZero() || codProd <= Decimal(0)) return nullptr;
    const std::string code = codProd.round(0).str();
    for (bool byCode : {true, false})
      for (size_t i = 0; i < items_.size(); ++i)
        if (!taken_[i] && !items_[i].nonBillable() && (byCode ? items_[i].code == code : items_[i].code.empty())) {
          taken_[i] = true;
          return &items_[i];
        }
    return nullptr;
  }
  // The items no line took, in the CFE's order.
  std::vector<const CfeItem*> rest() const {
    std::vector<const CfeItem*> out;
    for (size_t i = 0; i < items_.size(); ++i)
      if (!taken_[i]) out.push_back(&items_[i]);
    return out;
  }

 private:
  const std::vector<CfeItem>& items_;
  std::vector<bool> taken_;
};

}  // namespace

std::string receiverDocument(const std::string& docuXml, const std::string& account) {
  const std::string cfe = gettoken(docuXml, "CFE");
  for (const char* name : {"DocRecep", "DocRecepExt"})
    if (std::string v = trimBlanks(getValue(gettoken(cfe, name))); !v.empty()) return v;
  return account;
}

Issuer readIssuer() {
  Issuer i;
  auto& st = db::Default().stmt("readIssuer:1",
      "SELECT E.Des_empres, E.Dir_empres, E.Ruc_empres, E.Tel_empres, E.EmprResolD, L.Des_loc, D.Des_dep, "
      "P.Des_pais FROM EMPRES E LEFT JOIN LOCALI L ON L.Cod_loc = E.Cod_loc "
      "LEFT JOIN DEPART D ON D.Cod_dep = E.Cod_dep LEFT JOIN PAISES P ON P.Cod_pais = E.Cod_pais "
      "WHERE E.Cod_empres = 0");
  if (st.exec() == db::kOk) {
    i.name = st.s(0);
    i.address = st.s(1);
    i.rut = st.s(2);
    i.phone = st.s(3);
    i.resolution = st.s(4);
    i.locality = st.s(5);
    i.department = st.s(6);
    i.country = st.s(7);
  }
  return i;
}

std::string exchangeRateText(const Decimal& docuCotiza, int currency, const Date& rateDate) {
  Decimal rate = docuCotiza;
  if (rate <= Decimal(0)) common::PXchange(Decimal(1), currency, 1, rateDate, "<=", rate);
  return formatField(rate, 10, 3);
}

Date rateDateOf(const std::string& docuTip, const Date& issued, const Date& afcDate) {
  return (docuTip.substr(0, 1) == "N" && !afcDate.empty()) ? afcDate : issued;
}

void readLineTexts(const std::string& docuTip, int docuNro, std::map<int, std::vector<std::string>>& texts) {
  auto& lt = db::Default().stmt("RImpCFE:4",
      "SELECT DocuNroLin, LinTexto FROM LINT WHERE DocuTip = ? AND DocuNro = ? ORDER BY DocuNroLin, LinTNro");
  for (int rc = lt.exec(docuTip, docuNro); rc == db::kOk; rc = lt.next()) texts[lt.num(0)].push_back(lt.s(1));
}

TableRow textRow(const std::string& text) {
  TableRow tr;
  if (!text.empty() && text[0] == '[') {
    tr.kind = TableRow::BoldText;
    tr.description = text.substr(1);
  } else {
    tr.kind = TableRow::PlainText;
    tr.description = text;
  }
  return tr;
}

void appendLineTexts(const std::map<int, std::vector<std::string>>& texts, int line, std::vector<TableRow>& rows,
                     int& count, PrintCancel& cancel) {
  auto t = texts.find(line);
  if (t == texts.end()) return;
  for (const std::string& text : t->second) {
    ++count;
    rows.push_back(textRow(text));
    if (cancel.check()) break;
  }
}

void endTableRows(std::vector<TableRow>& rows, int count, int minRows, PrintCancel& cancel) {
  while (count < minRows) {
    ++count;
    rows.push_back(TableRow{});
    if (cancel.cancelled()) break;
  }
  if (cancel.cancelled()) rows.push_back(TableRow{TableRow::Incomplete, "", kIncompleteMark});
}

FiscalFooter fiscalFooter(const Issuer& issuer, const cfe::model::CaeData& cae, const std::string& invoiceFolder,
                          const std::string& docuTip, int docuNro, const Decimal& amount, const Date& signedOn,
                          const std::string& digest, const std::string& docuXml) {
  FiscalFooter f;
  f.qrText = CfeQrText({issuer.rut, cae.cfeType, cae.series, docuNro, CfeQrAmount(cae.cfeType, docuXml, amount),
                        signedOn, digest});
  f.qrImage = writeQrImage(f.qrText, qrImageFile(invoiceFolder, docuTip, docuNro));
  f.qrModules = cfe::model::xQRModules(f.qrText);
  f.securityCode = CfeSecurityCode(digest);
  f.verify = CfeVerifyText(cae.cfeType);
  f.resolution = issuer.resolution;
  f.cae = caeLine(cae);
  return f;
}

Decimal headerDiscountFactor(const Decimal& dto1, const Decimal& dto2) {
  return Decimal(1) - (dto1 + dto2) / Decimal(100) + dto1 * dto2 / Decimal(10000);
}

void readNationalCfeRun(const std::string& docuTip, int docuNro, NationalCfeRun& run, PrintCancel& cancel) {
  run.docuTip = docuTip;
  run.docuNro = docuNro;
  Ppathimag(kInvoiceFiles, run.invoiceFolder);
  auto& pref = db::Default().stmt("RImpCFE:1", "SELECT PrefCPNoA FROM PREFVE WHERE PrefCod = 0");
  if (pref.exec() == db::kOk) run.prefCPNoA = pref.s(0);
  cancel.check();
  run.issuer = readIssuer();
  cancel.check();
  cfe::model::PgetCAE(docuTip, docuNro, run.cae);
}

void readNationalCfeCopy(const NationalCfeRun& run, const std::string& lastQrImage, NationalCfeCopy& c,
                         PrintCancel& cancel) {
  c = NationalCfeCopy{};
  const std::string& tip = run.docuTip;
  auto& st = db::Default().stmt("RImpCFE:2",
      "SELECT D.Nro_deudor, D.DocuFchEmi, D.DocuAfcTip, D.DocuAfcNro, D.DocuAfcFch, D.DocuSCli, D.DocuAdenda, "
      "D.DocuComent, D.DocuCodIva, D.DocuIva, D.DocuNeto, D.DocuMerca, D.DocuDto1, D.DocuDto2, D.DocuTotal, "
      "D.DocuMoneda, D.DocuCotiza, D.SucuCod, D.DocuFirmaF, D.DocuDigest, C.CateTip, C.DeuRazSoc, "
      "C.Nom_deudor, C.Ruc_deudor, C.Dir_deudor, L.Des_loc, P.Des_dep, S.Des_pais, M.Nom_moneda, M.Simbolo_mo, "
      "D.DocuXML FROM DOCUME D LEFT JOIN DEUDOR C ON C.Nro_deudor = D.Nro_deudor "
      "LEFT JOIN LOCALI L ON L.Cod_loc = C.Cod_loc LEFT JOIN DEPART P ON P.Cod_dep = C.Cod_dep "
      "LEFT JOIN PAISES S ON S.Cod_pais = C.Cod_pais LEFT JOIN MONEDA M ON M.Cod_moneda = D.DocuMoneda "
      "WHERE D.DocuTip = ? AND D.DocuNro = ?");
  if (st.exec(tip, run.docuNro) != db::kOk) return;
  c.exists = true;
  c.family = tip.substr(0, 2);
  const int account = st.num(0);
  const Date issued = st.date(1);
  const std::string afcTip = st.s(2);
  const int afcNro = st.num(3);
  const Date afcDate = st.date(4);
  const int subClient = st.num(5);
  const std::string adenda = st.s(6);
  c.comment = st.s(7);
  const int codIva = st.num(8);
  const Decimal docuIva = st.d(9), neto = st.d(10), merca = st.d(11), dto1 = st.d(12), dto2 = st.d(13),
                total = st.d(14);
  const int currency = st.num(15);
  const Decimal cotiza = st.d(16);
  const int branch = st.num(17);
  const Date signedOn = st.date(18);
  const std::string digest = st.s(19);
  const int category = st.num(20);
  std::string razSoc = st.s(21), nom = st.s(22);
  c.buyerRut = receiverDocument(st.text(30), st.s(23));
  c.buyerAddress = st.s(24);
  c.buyerPlace = joined({st.s(25), st.s(26), st.s(27)}, " ");
  c.currency = st.s(28);
  c.symbol = st.s(29);
  const std::string docuXml = st.text(30);
  // The copy of a signed CFE states what was signed: its amount to pay (the
  // total and the QR's amount) and its VAT, the same as the document's.
  const Decimal payable = signedCfeAmount(docuXml, "MntPagar").value_or(total);
  const SignedCfe cfe = readSignedCfe(docuXml);
  const int cfeType = cfe.present && cfe.type > 0 ? cfe.type : run.cae.cfeType;

  // The rate date drives the VAT rates and the exchange rate; the header
  // shows the issue date all the same.
  const Date rateDate = rateDateOf(tip, issued, afcDate);
  common::DecimalGrid vat(3, 2);
  vat.fill(Decimal(0));
  common::PCargar(vat, rateDate);
  const Decimal basicRate = vat(common::kVatBasicRow, 2), minimumRate = vat(common::kVatMinimumRow, 2);

  // The receiver box the printed representation asks of the CFE's type.
  c.buyerCaption = receiverCaption(cfeType, category == 1);
  c.buyerName = trimBlanks(razSoc).empty() ? nom : razSoc;
  std::string subName;
  if (subClient > 0) PGetSuCl(account, subClient, subName);

  int form = cfe::model::kPaymentCash;
  std::string instalments;
  cfe::model::PGetForma(tip, run.docuNro, form, instalments);
  const std::string formText = form == cfe::model::kPaymentCash ? "CONTADO" : "CREDITO";

  VatBreakdown vb, nets;
  const std::string& f = c.family;
  if (f == "FC" || f == "DC") {
    c.form = formText;
    c.adenda = trimBlanks(adenda) + kCrLf + "Vencimientos:" + kCrLf + instalments + kCrLf;
    if (afcNro > 0) c.adenda += "Documento Asociado: " + trimBlanks(afcTip) + " " + std::to_string(afcNro);
    if (f == "DC") {
      if (Decimal(codIva) == vat(common::kVatExemptRow, 1)) vb.exempt = docuIva;
      else if (Decimal(codIva) == vat(common::kVatBasicRow, 1)) vb.basic = docuIva;
      else if (Decimal(codIva) == vat(common::kVatMinimumRow, 1)) vb.minimum = docuIva;
      else vb.other = docuIva;
    }
  } else if (f == "NC" || f == "RE" || f == "ND") {
    c.form = f == "NC" ? formText : "VENTA";
    c.adenda = trimBlanks(adenda) + kCrLf + "Asociado a " + padded7(afcTip) + common::rightAligned(afcNro, 8);
    if (f != "NC") {
      std::string address(30, ' ');
      PgetDirEntr(afcTip, afcNro, address);
      c.adenda += std::string(kCrLf) + "Dirección de Entrega: " + std::string(rtrimBlanks(address));
    }
  } else {
    c.adenda = trimBlanks(adenda) + kCrLf + "Son:" + kCrLf + xLetra(total);
  }
  if (subClient > 0) {
    // On a line of its own: after "Documento Asociado: TICKVD 1" it would
    // read as part of the number.
    if (!c.adenda.empty() && !c.adenda.ends_with(kCrLf)) c.adenda += kCrLf;
    c.adenda += "SUBCLIENTE:" + std::string(kCrLf) + common::rightAligned(subClient, 3) + " " + subName + kCrLf;
  }

  PGetVDes(tip, c.typeDescription);
  std::string found;
  PBscoFS(branch, found, c.logo);
  c.rate = exchangeRateText(cotiza, currency, rateDate);
  c.series = run.cae.series;
  c.number = formatPicture(Decimal(run.docuNro), "9999999");
  c.date = issued.dmy();

  // The lines, each with its texts.
  std::map<int, std::vector<std::string>> texts;
  readLineTexts(tip, run.docuNro, texts);
  auto& li = db::Default().stmt("RImpCFE:3",
      "SELECT L.DocuNroLin, L.Cod_prod, L.DocuCantid, L.Precio, L.DocuDescLi, L.DocuBoniLi, L.DocuNetoLi, "
      "L.Por_iva, P.ProdCodAlt, P.Des_prod, M.Des_medida, S.ProdSinon FROM DOCULI L "
      "LEFT JOIN PRODUC P ON P.Cod_prod = L.Cod_prod "
      "LEFT JOIN SUBFAM F ON F.Cod_famili = P.Cod_famili AND F.SFamCod = P.SFamCod "
      "LEFT JOIN MEDIDA M ON M.Cod_medida = F.Cod_medida "
      "LEFT JOIN SINON S ON S.DeudNro = ? AND S.Cod_prod = L.Cod_prod "
      "WHERE L.DocuTip = ? AND L.DocuNro = ? ORDER BY L.DocuNroLin");
  // A debit note prints its goods or services as an invoice does; its VAT
  // stays the header's.
  const bool priced = f == "FC" || f == "NC" || f == "DC", quantities = f == "RE" || f == "ND";
  c.amountCaption = cfe.gross ? "Importe" : "Neto";
  CfeItems items(cfe.items);
  int count = 0;
  for (int rc = li.exec(account, tip, run.docuNro); rc == db::kOk && !cancel.cancelled(); rc = li.next()) {
    ++count;
    TableRow r;
    const Decimal codProd = li.d(1);
    const std::string alt = li.s(8);
    r.code = (trimBlanks(alt).empty() || run.prefCPNoA == "N") ? formatField(codProd, 15, 0) : alt;
    r.description = li.s(9);
    const std::string sinon = li.s(11);
    if (!sinon.empty()) r.description = sinon;
    cancel.check();
    r.unit = li.s(10).substr(0, 4);
    r.quantity = formatPicture(li.d(2), "9999999.99");
    if (priced) {
      const Decimal net = li.d(6), porIva = li.d(7);
      r.kind = TableRow::Priced;
      r.price = formatPicture(li.d(3), "99999999.999");
      r.discount = formatPicture(li.d(4), "99.99");
      r.bonus = formatPicture(li.d(5), "999.99");
      r.net = formatPicture(net, "9999999.99");
      // A signed line prints its item's unit and final price, as signed.
      if (const CfeItem* it = items.take(codProd, li.d(2), li.d(3))) {
        r.price = formatPicture(it->price, "99999999.999");
        r.net = formatPicture(it->signedAmount(), "9999999.99");
      }
      if (porIva == basicRate) nets.basic += net;
      else if (porIva == minimumRate) nets.minimum += net;
      if (f != "DC") {
        if (porIva.isZero()) vb.exempt += net;
        else if (porIva == basicRate) vb.basic += net * basicRate / Decimal(100);
        else if (porIva == minimumRate) vb.minimum += net * minimumRate / Decimal(100);
        else vb.other += net * porIva / Decimal(100);
      }
      c.rows.push_back(r);
    } else if (quantities) {
      r.kind = TableRow::Quantity;
      c.rows.push_back(r);
    }
    appendLineTexts(texts, li.num(0), c.rows, count, cancel);
    cancel.check();
  }
  // The CFE's items no line stands for (a document priced on its header)
  // as rows; its non-billable items (the rounding) part its total from the
  // amount to pay, and print between the two in the totals, with the sign
  // they add: the lines then add up to the total.
  std::vector<const CfeItem*> nonBillableItems;
  if (priced && !cancel.cancelled())
    for (const CfeItem* it : items.rest()) {
      if (it->nonBillable()) {
        nonBillableItems.push_back(it);
        continue;
      }
      ++count;
      TableRow r;
      r.kind = TableRow::Priced;
      r.code = it->code;
      r.description = it->name;
      r.quantity = formatPicture(it->quantity, "9999999.99");
      r.unit = it->unit.substr(0, 4);
      r.price = formatPicture(it->price, "99999999.999");
      r.net = formatPicture(it->signedAmount(), "9999999.99");
      c.rows.push_back(r);
    }
  // The CFE's references, each on a row of its own.
  if (!cancel.cancelled())
    for (const CfeReference& ref : cfe.references) {
      ++count;
      c.rows.push_back(TableRow{TableRow::BoldText, "", referenceText(ref)});
    }
  endTableRows(c.rows, count, kMinTableRows, cancel);

  // The fiscal footer of this copy.
  c.footer =
      fiscalFooter(run.issuer, run.cae, run.invoiceFolder, tip, run.docuNro, payable, signedOn, digest, docuXml);
  if (c.footer.qrImage.empty()) c.footer.qrImage = lastQrImage;

  const Decimal factor = headerDiscountFactor(dto1, dto2);
  auto amount = [](const Decimal& v) { return formatPicture(v, "999999999.99"); };
  c.totalsColumn = !quantities;
  c.neto = amount(neto);
  c.dto1 = formatPicture(dto1, "99.99");
  c.dto2 = formatPicture(dto2, "99.99");
  c.merca = amount(merca);
  c.exempt = amount(signedCfeAmount(docuXml, "MntNoGrv").value_or((vb.exempt * factor).round(2)));
  c.minimum = amount(signedCfeAmount(docuXml, "MntIVATasaMin").value_or((vb.minimum * factor).round(2)));
  c.basic = amount(signedCfeAmount(docuXml, "MntIVATasaBasica").value_or((vb.basic * factor).round(2)));
  c.other = amount((vb.other * factor).round(2));
  c.minimumNet = amount(signedCfeAmount(docuXml, "MntNetoIvaTasaMin").value_or((nets.minimum * factor).round(2)));
  c.basicNet = amount(signedCfeAmount(docuXml, "MntNetoIVATasaBasica").value_or((nets.basic * factor).round(2)));
  c.total = amount(payable);
  // One total stands for both only when the CFE's total is its amount to
  // pay.
  if (const auto cfeTotal = separateCfeTotal(docuXml, payable, !nonBillableItems.empty())) {
    c.twoTotals = true;
    c.grossTotal = amount(*cfeTotal);
    c.nonBillable = amount(signedCfeAmount(docuXml, "MontoNF").value_or(payable - *cfeTotal));
    if (!nonBillableItems.empty() && nonBillableItems.size() <= kNamedNonBillable)
      for (const CfeItem* it : nonBillableItems) c.nonBillableItems.emplace_back(it->name, amount(it->signedAmount()));
  }
}

}  // namespace nax::printing
