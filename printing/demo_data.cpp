// Demo rows of the fiscal printouts: the company's resolution, the
// customer's own name for a product and a bold line text on the e-ticket
// FCCRTA 3, an export e-Factura on an export folder with two expense
// products, an e-Resguardo and its reversal, and a ticket-type document
// whose terminal sale carries goods, rounding, surcharge, capital and
// cancelled lines under two payment plans, each at its product's VAT rate,
// with its cashier's session.
#include "printing/demo_data.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/money/decimal.h"
#include "road/catalog.h"

namespace nax::printing {
namespace {

constexpr int kCustomer = 1001;
// The withholding the e-Resguardo certifies (its ProdDetAbr is the code).
constexpr long long kWithholdingProduct = 99200001;
// The e-Resguardo's reversal, first of the reversals' own range.
constexpr int kReversal = 500001;

// The demo's character-printer template, run on the e-ticket FCCRTA 3 by
// `nax-backoffice formato`: a frame on blank paper, the copy's name, the
// lines with the customer's own product names, and the foot's figures.
const char* const kDemoTemplateText =
    "Formato de demostracion: las lineas antes del cabezal no se imprimen\r\n"
    "[Cabezal]\r\n"
    "prncmd=\\27 E\r\n"
    "1=   [1                  ]  Nro. [2    ]          ####################\r\n"
    "2=   (Fecha:) [3     ]   (Cliente:) [4                           ]\r\n"
    "3=   [5         ]\r\n"
    "prncmd=\\27 F\r\n"
    "L=6\r\n"
    "T=  Cant.    Producto                                 Importe         .\r\n"
    "[Lineas]\r\n"
    "4= [6     ] [7                                     ] [8        ]\r\n"
    "[Pie]\r\n"
    "5=   (Total:) [9         ]   [10                                                        ]\r\n"
    "[End]\r\n";

struct DemoField {
  int codigo;
  const char* codeBlock;
  const char* descrip;
  int largo;
};
const DemoField kDemoFields[] = {
    {1, "padr(trim(docume.Nom_moneda), 20)", "Moneda", 20},
    {2, "str(docume.DocuNro, 7)", "Numero", 7},
    {3, "dtoc(docume.DocuFchEmi)", "Fecha", 8},
    {4, "padr(docume.Nom_deudor, 30)", "Cliente", 30},
    {5, "_ctx", "Tipo de cambio", 11},
    {6, "str(doculi.DocuCantid, 8, 2)", "Cantidad", 8},
    {7, "padr(prodSinon(), 40)", "Producto", 40},
    {8, "str(_neto, 11, 2)", "Importe de la linea", 11},
    {9, "str(docume.DocuTotal, 12, 2)", "Total", 12},
    {10, "padr(trim(_letra[1]), 60)", "Total en letras", 60}};

// `net` is what the lines add up to; `total` what the document is worth.
// A document the emission signs (the e-Resguardo and its reversal) waits at
// DGI status 1 with no envelope. The samples of the printouts alone are
// stored unsigned (DGI status 0), with their reason in the place a
// confirmation writes it, so that the header says what they are; their
// preset digest fills the printouts' security code and QR.
enum class Cfe { Emitted, SampleOnly };

void document(demo::Context& ctx, Cfe cfe, const char* tip, int nro, const Decimal& net, const Decimal& total,
              const char* adenda, const char* carpTipo = "", int carpNro = 0) {
  const Date day = ctx.today.addDays(-3);
  const bool sample = cfe == Cfe::SampleOnly;
  ctx.insert("demo14:doc",
             "INSERT INTO DOCUME (DocuTip, DocuNro, DocuFchEmi, DocuMoneda, Nro_deudor, DocuStatus, SucuCod, "
             "DocuMerca, DocuNeto, DocuTotal, DocuPend, DocuIva, DocuDto1, DocuDto2, DocuCotiza, DocuAdenda, "
             "DocuComent, CarpTipo, CarpNro, DocuStatDG, DocuXML, DocuFirmaF, DocuDigest, DocuAfcTip, DocuAfcNro) "
             "VALUES (?, ?, ?, 1, ?, 0, 1, ?, ?, ?, 0, 0, 0, 0, 0, ?, 'COPIA DE DEMOSTRACION', ?, ?, ?, ?, ?, ?, '', 0)",
             tip, nro, day, kCustomer, total, net, total, adenda, carpTipo, carpNro, sample ? 0 : 1,
             sample ? db::Value{db::Text{"<Motivos>Muestra de Impresión de la Demo</Motivos>"}} : db::Value{db::Null{}},
             day, "dEm0DiGeStDeLaCoPiAdEmO1234=");
}

void line(demo::Context& ctx, const char* tip, int nro, int lin, long long prod, const Decimal& qty,
          const Decimal& price, const Decimal& rate) {
  ctx.insert("demo14:line",
             "INSERT INTO DOCULI (DocuTip, DocuNro, DocuNroLin, Cod_prod, DocuCantid, Precio, DocuDescLi, DocuBoniLi, "
             "DocuNetoLi, Por_iva) VALUES (?, ?, ?, ?, ?, ?, 0, 0, ?, ?)",
             tip, nro, lin, Decimal(prod), qty, price, (qty * price).round(2), rate);
}

// A line of the ticket-type document's terminal sale, at its product's VAT
// rate.
void kline(demo::Context& ctx, int lin, long long prod, const char* price, const char* qty, const char* flag,
           int plan, const char* paidToday) {
  ctx.insert("demo14:kline",
             "INSERT INTO KVENTA1 (kventip, kvennro, kvennrolin, Cod_prod, kvenprecio, kvencantid, kvenbonili, "
             "kvendtolin, kPor_iva, klinPagoHo, kvenreclin, klinCapita, kvenplazo, kvenflag, klinFpor_i, klinFami) "
             "VALUES ('ECDTA', 1, ?, ?, ?, ?, 0, 0, ?, ?, 10, 2, ?, ?, 0, 10)",
             lin, Decimal(prod), Decimal(price), Decimal(qty),
             road::catalog::vatRate(road::catalog::product(prod).vat), Decimal(paidToday), plan, flag);
}

}  // namespace

const char* demoTemplate() { return kDemoTemplateText; }

void demo(demo::Context& ctx) {
  ctx.say("impresos fiscales");
  ctx.insert("demo14:1", "UPDATE EMPRES SET EmprResolD = 'Res. DGI 0123/2024' WHERE Cod_empres = 0");
  for (auto [tip, des, code] : {std::tuple{"FCEXP", "E-FACTURA EXPORT.", 121}, {"ERESG", "E-RESGUARDO", 182},
                                {"ERDEV", "E-RESGUARDO DEVOL.", 182}, {"ECDTA", "E-TICKET CAJA", 101}})
    ctx.insert("demo14:2", "INSERT INTO VDTIPO (VDTiTip, VDTiDes, VDocuDGI) VALUES (?, ?, ?)", tip, des, code);

  // The customer's name for the sunflower oil, and a bold text on the
  // first line of the e-ticket FCCRTA 3.
  ctx.insert("demo14:3", "INSERT INTO SINON (DeudNro, Cod_prod, ProdSinon) VALUES (?, ?, 'ACEITE GIRASOL (SOCIO)')",
             kCustomer, Decimal(10003000));
  ctx.insert("demo14:4",
             "INSERT INTO LINT (DocuTip, DocuNro, DocuNroLin, LinTNro, LinTexto) VALUES ('FCCRTA', 3, 1, 91, ?)",
             "[PROMOCION DEL MES");

  // An export e-Factura on the export folder CEXP 1: two of its lines are
  // the folder's freight and insurance.
  ctx.insert("demo14:5",
             "INSERT INTO FOLDER (CarpTipo, CarpNro, CarpDes1, CarpDes2, CarpDes3, CarpNro4, CarpViaTra) "
             "VALUES ('CEXP', 1, 'EXPORTACION DEMO', 'TOTAL CIF', 'TOTAL FOB', 'CIF', 1)");
  for (auto [rub, prod, name] : {std::tuple{9101, 99100001LL, "FLETE INTERNACIONAL"}, {9102, 99100002LL, "SEGURO DE CARGA"}}) {
    ctx.insert("demo14:6", "INSERT INTO PRODUC (Cod_prod, Des_prod, Cod_famili, SFamCod) VALUES (?, ?, 99, 1)",
               Decimal(prod), name);
    ctx.insert("demo14:7", "INSERT INTO PRRUBR (CRubCod, CRubProdCo) VALUES (?, ?)", rub, Decimal(prod));
    ctx.insert("demo14:8", "INSERT INTO FLDRUB (CarpTipo, CarpNro, CRubCod) VALUES ('CEXP', 1, ?)", rub);
  }
  document(ctx, Cfe::SampleOnly, "FCEXPA", 1, Decimal("1350.00"), Decimal("1350.00"), "EMBARQUE 01/2025", "CEXP", 1);
  line(ctx, "FCEXPA", 1, 1, 10003000, 100, Decimal("11.5"), 0);
  line(ctx, "FCEXPA", 1, 2, 99100001, 1, 150, 0);
  line(ctx, "FCEXPA", 1, 3, 99100002, 1, 50, 0);

  // An e-Resguardo and its reversal: 7 % of 1000.00, on the withholding
  // whose code the product carries. The reversal is of the same CFE type and
  // draws on an authorisation of its own, from 500001.
  ctx.insert("demo14:16",
             "INSERT INTO PRODUC (Cod_prod, Des_prod, Cod_famili, SFamCod, ProdDetAbr) VALUES (?, ?, 99, 1, ?)",
             Decimal(kWithholdingProduct), "RETENCION IRPF ARRENDAMIENTOS", "1146171");
  document(ctx, Cfe::Emitted, "ERESGA", 1, Decimal(1000), Decimal("70.00"), "RETENCION IRPF");
  line(ctx, "ERESGA", 1, 1, kWithholdingProduct, 1, 1000, 7);
  document(ctx, Cfe::Emitted, "ERDEVA", kReversal, Decimal(1000), Decimal("-70.00"), "DEVOLUCION DE RETENCION");
  line(ctx, "ERDEVA", kReversal, 1, kWithholdingProduct, 1, 1000, 7);
  ctx.insert("demo14:15",
             "UPDATE DOCUME SET DocuAfcTip = 'ERESGA', DocuAfcNro = 1, DocuAfcFch = DocuFchEmi "
             "WHERE DocuTip = 'ERDEVA' AND DocuNro = ?",
             kReversal);

  // A ticket-type document: its own key is the terminal sale's.
  document(ctx, Cfe::SampleOnly, "ECDTA", 1, Decimal(0), Decimal("1220.00"), "");
  ctx.insert("demo14:9", "INSERT INTO KSESION (ksescod, UsuaCod) VALUES ('CAJA1-0001', 2)");
  ctx.insert("demo14:10", "INSERT INTO KMPAG (MPagCod, MPagDocu, MPagTipo, MPagClase) VALUES (1, 'OCOB', 'C', 'C')");
  ctx.insert("demo14:11", "INSERT INTO KMPAG (MPagCod, MPagDocu, MPagTipo, MPagClase) VALUES (2, 'PAGO', 'E', 'R')");
  for (auto [plan, day, pct] : {std::tuple{3, 0, "10"}, {3, 30, "30"}, {999, 0, "100"}})
    ctx.insert("demo14:12", "INSERT INTO PLAZOS (PlazCod, PlazDias, PlazPorcen) VALUES (?, ?, ?)", plan, day,
               Decimal(pct));
  ctx.insert("demo14:13",
             "INSERT INTO KVENTA (kventip, kvennro, Nro_deudor, ksescod, kvenmoneda, kvenTimeSt, kvensucu, "
             "kvenCedula, kvenRznSoc, kvenDir, kvenRollSe, KvenDigest, kvenobs, kvenafctip, kvenafcnro) "
             "VALUES ('ECDTA', 1, ?, 'CAJA1-0001', 1, ?, 1, '12345672', '', '', 'CR', ?, 'VENTA EN CAJA', 'FCCRTA', 3)",
             kCustomer, DateTime{ctx.today.addDays(-3), 11, 15, 0}, "dEm0DiGeStDeLaCoPiAdEmO1234=");
  kline(ctx, 1, 10003000, "100", "4", "V", 3, "40");
  kline(ctx, 2, 10101000, "30", "1.5", "V", 999, "0");
  kline(ctx, 3, road::catalog::kRoundingProduct, "0.40", "1", "R", 999, "0");
  kline(ctx, 4, road::catalog::kInterestProduct, "12", "1", "F", 3, "0");
  kline(ctx, 5, road::catalog::kCapitalProduct, "8", "1", "K", 3, "0");
  kline(ctx, 6, 10003000, "100", "1", "A", 3, "0");

  // The field dictionary and copies of the character-printer template,
  // and the template itself in the working folder.
  for (const DemoField& f : kDemoFields)
    ctx.insert("demo14:naxdef",
               "INSERT INTO NAXDEF (codigo, code_block, descrip, largo, may_hide) VALUES (?, ?, ?, ?, 'F')", f.codigo,
               db::Text{f.codeBlock}, f.descrip, f.largo);
  ctx.insert("demo14:vias", "INSERT INTO VIAS (prefcod, vianro, viadesc) VALUES (0, 1, 'ORIGINAL')");
  ctx.insert("demo14:vias2", "INSERT INTO VIAS (prefcod, vianro, viadesc) VALUES (0, 2, 'COPIA CLIENTE')");
  ctx.insert("demo14:prefve", "UPDATE PREFVE SET prefcantma = 6, prefviauni = 'ORIGINAL' WHERE PrefCod = 0");
  if (!ctx.folder.empty()) {
    std::ofstream out(std::filesystem::path(ctx.folder) / "NAXDEF.FMT", std::ios::binary);
    out << kDemoTemplateText;
    if (!out) throw std::runtime_error("NAXDEF.FMT could not be written in " + ctx.folder);
  }
}

}  // namespace nax::printing
