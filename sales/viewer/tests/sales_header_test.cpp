// The sales header as its screen shows it: the status shown, the DGI
// status sentence, the folder captions, the sub-customer and both
// salesmen, and a load that starts from empty values every time.
#include "sales/viewer/sales_header.h"

#include "paydocs/testing/paydocs_fixture.h"

using namespace nax;
using namespace nax::sales::viewer;

namespace {

// The element named for the status goes into the sentence in words: its
// text without the tags (the status line once showed "<Motivos>...") and
// its escapes read back; a longer name that only begins with the sought
// one does not count; the XML's surrounding blanks do not matter.
TEST(DgiStatusText, EachStatusHasItsSentence) {
  const std::string motivos = "<Motivos>Faltan Datos del Cliente</Motivos>";
  struct Case { int status; std::string xml; std::string expected; };
  for (const Case& c : {
           Case{0, motivos + "\n2024-03-01T10:00:00", "Sin Firmar. Faltan Datos del Cliente"},
           Case{0, "<Motivos>RUT &amp; nombre\n  faltan</Motivos>", "Sin Firmar. RUT & nombre faltan"},
           Case{0, "", "Sin Firmar. "},
           Case{0, "<MotivosRechazo>X</MotivosRechazo>", "Sin Firmar. "},
           Case{1, "<CFE><Token>ABC</Token></CFE>", "Enviado. Aguardando Respuesta"},
           Case{1, "<Token id=\"7\">ABC</Token>", "Enviado. Aguardando Respuesta"},
           Case{1, "<Tokens>1</Tokens>", "Firmado. Sin Enviar"},
           Case{1, "", "Firmado. Sin Enviar"},
           Case{2, "<Glosa>x</Glosa>", "Comprobante Aceptado por DGI"},
           Case{-1, "  <Glosa>RUT inválido</Glosa>  ", "Comprobante RECHAZADO por DGI. RUT inválido"},
           Case{-1, "", "Comprobante RECHAZADO por DGI. "},
           Case{-2, "<MotivosRechazo><Motivo>S01</Motivo><Glosa>Firma inválida</Glosa></MotivosRechazo>",
                "Sobre RECHAZADO por DGI. S01 Firma inválida"},
           Case{-3, "", "Comprobante Rechazado y Clonado para Reenviar"},
           Case{5, motivos, ""},
       })
    EXPECT_EQ(dgiStatusText(c.status, c.xml), c.expected) << c.status << " " << c.xml;
}

// A confirmed document partly paid shows 1; every other status as it is.
TEST(StatusShown, AConfirmedDocumentPartlyPaidShowsOne) {
  struct Case { int status; const char* pending; const char* total; int shown; };
  for (const Case& c : {Case{0, "40.00", "100.00", 1}, Case{0, "100.00", "100.00", 0}, Case{-8, "40", "100", -8},
                        Case{-1, "40", "100", -1}, Case{2, "0", "100", 2}, Case{-9, "1", "2", -9}})
    EXPECT_EQ(statusShown(c.status, Decimal(c.pending), Decimal(c.total)), c.shown) << c.status;
}

class SalesHeaderLoad : public paydocs::testing::PaydocsTest {
 protected:
  void SetUp() override {
    PaydocsTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    run("INSERT INTO MONEDA (Cod_moneda, Nom_moneda, Simbolo_mo) VALUES (?, ?, ?)", 2, "DOLAR", "U$S");
    road::insert(db(), road::Corred{4, "BENITEZ, OSCAR"});
    road::insert(db(), road::Corred{12, "RAMIREZ, SUSANA"});
    road::Deudor d{.Nro_deudor = 12345, .Nom_deudor = "PEREZ, MARIA", .Ruc_deudor = "21234567", .Cod_corred = 4};
    road::insert(db(), d);
    d.Nro_deudor = 12346;
    d.Cod_corred = 30;  // no CORRED row
    road::insert(db(), d);
    run("INSERT INTO SUBCLI (Nro_deudor, SCliNro, SCliNom) VALUES (?, ?, ?)", 12345, 2, "PEREZ, JUANA");
    run("INSERT INTO USUARI (UsuaCod, UsuaNom) VALUES (?, ?)", 12, "MGOMEZ");
  }
  road::Docume doc(const std::string& type, int number) {
    road::Docume r{.DocuTip = type, .DocuNro = number, .DocuFchEmi = Date::ymd(2024, 3, 1), .DocuMoneda = 2,
                   .Nro_deudor = 12345, .DocuPend = Decimal(40), .DocuTotal = Decimal(100)};
    return r;
  }
};

// The header reads the document with its currency, account and the
// account's salesman now, and derives the status, names and captions.
TEST_P(SalesHeaderLoad, TheHeaderShowsTheDocumentAndWhatItDerives) {
  road::Docume r = doc("FCCRTA ", 77);
  r.DocuSCli = 2;
  r.DocuCorr = 12;
  r.CarpTipo = "CEXP";
  r.DocuStatDG = -1;
  r.DocuXML = "<Glosa>RUT <b>inválido</b></Glosa>";
  r.DocuComent = "Entregar de mañana";
  road::insert(db(), r);

  HeaderView v = loadSalesHeader("FCCRTA ", 77);
  ASSERT_TRUE(v.found);
  EXPECT_EQ(v.rec.DocuSimbMo, "U$S");
  EXPECT_EQ(v.rec.Nom_deudor, "PEREZ, MARIA");
  EXPECT_EQ(v.rec.Ruc_deudor, "21234567");
  EXPECT_EQ(v.rec.Cod_corred, 4);
  EXPECT_EQ(v.rec.Nom_corred, "BENITEZ, OSCAR") << "the account's salesman now";
  EXPECT_EQ(v.DocuCorNombre, "RAMIREZ, SUSANA") << "the salesman recorded on the document";
  EXPECT_EQ(v.SCliNom, "PEREZ, JUANA");
  EXPECT_EQ(v.stat, 1);
  EXPECT_EQ(v.rec.DocuComent, "Entregar de mañana");
  EXPECT_TRUE(v.duaShown);
  EXPECT_TRUE(v.brouShown);
  EXPECT_EQ(v.brouCaption, "País");
  EXPECT_TRUE(v.dgiShown);
  EXPECT_EQ(v.TextoDGI, "Comprobante RECHAZADO por DGI. RUT inválido") << "the reason in words, without tags";

  // On the 'PILU' site the recorded code names a user.
  road::insert(db(), road::Folder{.CarpTipo = "PILU", .CarpNro = 1});
  EXPECT_EQ(loadSalesHeader("FCCRTA ", 77).DocuCorNombre, "MGOMEZ");
}

// Folders, sub-customers, salesmen and the DGI block, each case loaded
// after another document so that nothing of the previous load survives.
TEST_P(SalesHeaderLoad, EveryLoadStartsFromEmptyValues) {
  road::Docume first = doc("FCCRTA ", 1);
  first.DocuSCli = 2;
  first.DocuCorr = 4;
  first.CarpTipo = "CEXP";
  first.DocuStatDG = 2;
  road::insert(db(), first);

  road::Docume paper = doc("FCCR   ", 2);
  paper.CarpTipo = "GEST";
  paper.DocuSCli = 3;       // no SUBCLI row
  paper.DocuCorr = 50;      // no CORRED row
  paper.DocuStatDG = 2;
  road::insert(db(), paper);

  road::Docume plain = doc("FCCRTA ", 3);
  plain.Nro_deudor = 12346;
  plain.DocuStatDG = 7;
  plain.DocuStatus = -8;
  road::insert(db(), plain);

  struct Case { const char* type; int number; bool dua, brou; const char* brouCaption; bool dgi; const char* dgiText;
                const char* sub; const char* corr; int stat; const char* why; };
  for (const Case& c : {
           Case{"FCCRTA ", 1, true, true, "País", true, "Comprobante Aceptado por DGI", "PEREZ, JUANA",
                "BENITEZ, OSCAR", 1, "export folder, electronic"},
           Case{"FCCR   ", 2, false, true, "Nro. gestión", false, "", "", "", 1,
                "management folder, paper type: no DGI block; missing names are blank, not the last ones"},
           Case{"FCCRTA ", 3, false, false, "B.R.O.U.", true, "", " ", "", -8,
                "no folder; a DGI status without sentence; no sub-customer is one blank"},
           Case{"FCCRTA ", 1, true, true, "País", true, "Comprobante Aceptado por DGI", "PEREZ, JUANA",
                "BENITEZ, OSCAR", 1, "the first document again"},
           Case{"FCCRTA ", 99, true, true, "B.R.O.U.", true, "", "", "", 0,
                "a document that does not exist: the empty view"},
       }) {
    HeaderView v = loadSalesHeader(c.type, c.number);
    EXPECT_EQ(v.duaShown, c.dua) << c.why;
    EXPECT_EQ(v.brouShown, c.brou) << c.why;
    EXPECT_EQ(v.brouCaption, c.brouCaption) << c.why;
    EXPECT_EQ(v.dgiShown, c.dgi) << c.why;
    EXPECT_EQ(v.TextoDGI, c.dgiText) << c.why;
    EXPECT_EQ(v.SCliNom, c.sub) << c.why;
    EXPECT_EQ(v.DocuCorNombre, c.corr) << c.why;
    EXPECT_EQ(v.stat, c.stat) << c.why;
    EXPECT_EQ(v.rec.DocuTip, c.type) << c.why;
    EXPECT_EQ(v.rec.DocuNro, c.number) << c.why;
  }
  HeaderView missing = loadSalesHeader("FCCRTA ", 99);
  EXPECT_FALSE(missing.found);
  EXPECT_EQ(missing.rec.DocuTotal, Decimal(0));
  EXPECT_TRUE(missing.rec.DocuFchEmi.empty());
  EXPECT_EQ(missing.rec.Nom_deudor, "");

  HeaderView noSalesman = loadSalesHeader("FCCRTA ", 3);
  EXPECT_EQ(noSalesman.rec.Cod_corred, 30);
  EXPECT_EQ(noSalesman.rec.Nom_corred, "") << "an account whose salesman has no CORRED row";
}

// PGetCorHis names a salesman, or a user on the 'PILU' site; an unknown
// code gives an empty name.
TEST_P(SalesHeaderLoad, TheRecordedSalesmanIsNamedBySite) {
  std::string name = "stale";
  PGetCorHis(12, name);
  EXPECT_EQ(name, "RAMIREZ, SUSANA");
  PGetCorHis(13, name);
  EXPECT_EQ(name, "");
  road::insert(db(), road::Folder{.CarpTipo = "PILU", .CarpNro = 1});
  PGetCorHis(12, name);
  EXPECT_EQ(name, "MGOMEZ");
  PGetCorHis(4, name);
  EXPECT_EQ(name, "");
}

NAX_DB_TEST_SUITE(SalesHeaderLoad);

}  // namespace
