#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "cfe/model/sdt.h"
#include "cfe/model/sdt_schema.h"
#include "cfe/model/testing/cfe_fixtures.h"
#include "kernel/text.h"
#include "kernel/xml_text.h"
#include "platform/pki/pki.h"
#include "platform/pki/testing/xmlsec_tool.h"
#include "platform/pki/xml.h"
#include "platform/testing/golden.h"
#include "platform/testing/headless_session.h"

namespace nax::cfe::model {
namespace {

namespace fs = std::filesystem;
using testing::allKinds;
using testing::makeCfe;
using testing::makeEnvelope;

class Sdt : public ::testing::Test {
 protected:
  void SetUp() override { testing::useRepositoryTable(); }
};

// The pinned schemas, samples and certificates are the authority's files,
// byte for byte and under the same names.
TEST(SdtSchema, PinnedFilesAreTheAuthoritys) {
  EXPECT_EQ(pki::readFile(testing::pinnedXsdDir() + "/version.txt").substr(0, 15), "version: 1.44.1");
  std::string shared = testing::authorityDir();
  if (shared.empty()) GTEST_SKIP() << "the authority's published folder is not on this machine";
  struct Pinned {
    std::string theirs, ours;
  };
  for (const Pinned& p : {Pinned{shared + "/xsd", testing::pinnedXsdDir()},
                          Pinned{shared + "/samples", testing::samplesDir()},
                          Pinned{shared + "/certs", testing::samplesDir() + "/../certs"}}) {
    std::set<std::string> theirs, ours;
    for (auto& e : fs::directory_iterator(p.theirs)) theirs.insert(e.path().filename().string());
    for (auto& e : fs::directory_iterator(p.ours)) ours.insert(e.path().filename().string());
    EXPECT_EQ(theirs, ours) << p.ours;
    for (const auto& f : theirs)
      EXPECT_EQ(pki::readFile(p.theirs + "/" + f), pki::readFile(p.ours + "/" + f)) << f;
  }
}

// The committed table is what the generator makes from the pinned schemas
// now: a schema change without a new table fails here.
TEST(SdtSchema, TableIsRegeneratedFromThePinnedSchemas) {
  pki::testing::ScratchDir dir;
  std::string error;
  auto rows = generateSdtRows(testing::pinnedXsdDir(), &error);
  ASSERT_FALSE(rows.empty()) << error;
  ASSERT_TRUE(writeSdtData(dir.file("_sdtdata.dbf"), rows));
  // Bytes 1 to 3 of a table's header are the day it was written.
  const auto undated = [](std::string table) {
    if (table.size() > 3) table.replace(1, 3, 3, '\0');
    return table;
  };
  EXPECT_EQ(undated(pki::readFile(dir.file("_sdtdata.dbf"))),
            undated(pki::readFile(nax::testing::sourceDir() + "/cfe/model/data/_sdtdata.dbf")))
      << "run nax-gen-sdtdata cfe/model/xsd cfe/model/data/_sdtdata.dbf";
}

// Where the names differ the schema wins, in full and in its letter case.
TEST_F(Sdt, ElementNamesAreTheSchemas) {
  struct Case {
    const char* cls;
    const char* property;
    const char* element;
  };
  for (Case c : {Case{"dgi_Totales", "mntnetoivatasabasica", "MntNetoIVATasaBasica"},
                 Case{"dgi_ReferenciaReferencia", "mntcferef", "MntCFEref"},
                 Case{"dgi_ReferenciaReferencia", "fechacferef", "FechaCFEref"},
                 Case{"dgi_ReporteDefType", "rsmn_tck_ctaaj_cont_nota_credito", "Rsmn_Tck_CtaAj_Cont_Nota_Credito"},
                 Case{"dgi_ReporteDefType", "rsmn_fac_ctaaj_cont_nota_debito", "Rsmn_Fac_CtaAj_Cont_Nota_Debito"},
                 Case{"dgi_EnvioCFECaratula", "idemisor", "Idemisor"},
                 Case{"dgi_CFEDefTypeeFact", "compl_fiscal", "Compl_Fiscal"}}) {
    const SdtClass* k = xObjIndex::get().find(c.cls);
    ASSERT_NE(k, nullptr) << c.cls;
    auto it = k->byName.find(c.property);
    ASSERT_NE(it, k->byName.end()) << c.cls << "." << c.property;
    EXPECT_EQ(k->rows[static_cast<size_t>(it->second)].element, c.element);
  }
}

// Every class is made complete: each nested member exists and each list's
// item class is known to the index.
TEST_F(Sdt, EveryClassIsMadeCompleteWithItsMembersAndItemClasses) {
  auto& idx = xObjIndex::get();
  EXPECT_GT(idx.classNames().size(), 150u);
  for (const auto& name : idx.classNames()) {
    auto o = xsdt::create(name);
    ASSERT_NE(o, nullptr) << name;
    EXPECT_TRUE(o->esNulo()) << name;
    for (const auto& r : o->sdtClass().rows) {
      if (r.kind == 'O') { EXPECT_NO_THROW(o->obj(r.property)) << name << "." << r.property; }
      if (r.kind == 'L' && r.itemClass != "txt") {
        EXPECT_NE(o->list(r.property).newItem(), nullptr) << name << "." << r.property;
      }
    }
  }
}

TEST_F(Sdt, WritingFollowsTheRowsAndTheirFlags) {
  auto tot = xsdt::create("dgi_Totales");
  tot->set("tpomoneda", "UYU");
  // Zero amounts are left out unless the schema requires the element.
  EXPECT_EQ(tot->toString(),
            "<Totales>\n<TpoMoneda>UYU</TpoMoneda>\n<MntTotal>0</MntTotal>\n<CantLinDet>0</CantLinDet>\n"
            "<MntPagar>0</MntPagar>\n</Totales>\n");
  // An amount is written from its exact decimal, rounded to the schema's places.
  tot->set("mnttotal", Decimal("1234.565"));
  tot->set("tpocambio", Decimal("38.9"));
  std::string s = tot->toString();
  EXPECT_NE(s.find("<MntTotal>1234.57</MntTotal>"), std::string::npos) << s;
  EXPECT_NE(s.find("<TpoCambio>38.9</TpoCambio>"), std::string::npos) << s;

  // Escaping complete and in the canonical form: & first, > too, CR as &#xD;.
  auto em = xsdt::create("dgi_Emisor");
  em->set("rznsoc", "A&B <x> ]]> \"q\"\r");
  EXPECT_NE(em->toString().find("<RznSoc>A&amp;B &lt;x&gt; ]]&gt; \"q\"&#xD;</RznSoc>"), std::string::npos);
  // A list of no items writes nothing; the issuer without phones has no Telefono.
  EXPECT_EQ(em->toString().find("Telefono"), std::string::npos);

  // Dates go as the schema's xs:date, whether set as a date or as its text.
  auto cae = xsdt::create("dgi_CAEDataType");
  cae->set("fecvenc", Date::ymd(2027, 12, 31));
  EXPECT_NE(cae->toString().find("<FecVenc>2027-12-31</FecVenc>"), std::string::npos) << cae->toString();
  cae->set("fecvenc", "2027-11-30");
  EXPECT_NE(cae->toString().find("<FecVenc>2027-11-30</FecVenc>"), std::string::npos);

  // Lists: items straight in the owner, in slot order; an emptied inner
  // slot is passed over and still counted.
  auto det = xsdt::create("eFactDetalle");
  auto& items = det->list("items");
  for (int i = 1; i <= 3; ++i) {
    auto it = items.newItem();
    it->set("nrolindet", i);
    items.add(it);
  }
  items.remove(2);
  EXPECT_EQ(items.count, 3);
  std::string d = det->toString();
  EXPECT_EQ(d.find("<NroLinDet>2<"), std::string::npos);
  EXPECT_LT(d.find("<NroLinDet>1<"), d.find("<NroLinDet>3<"));
  EXPECT_EQ(d.rfind("<Detalle>\n<Item>", 0), 0u) << d;
  items.remove();  // the last slot
  EXPECT_EQ(items.count, 2);
}

// The web services' payload carries the XML as the text of xmlData, in
// their own namespace; the general message types write their lists' items
// straight under the element their owner gives them and read them back.
TEST_F(Sdt, TheServicePayloadAndTheMessageTypes) {
  auto data = xsdt::create("WS_eFacturaData");
  ASSERT_NE(data, nullptr);
  data->set("xmldata", "<ACKSobre version=\"1.0\">");
  EXPECT_EQ(data->toXml(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Data xmlns=\"http://dgi.gub.uy\">\n"
                           "<xmlData>&lt;ACKSobre version=\"1.0\"&gt;</xmlData>\n</Data>");
  auto reply = xsdt::create("WS_eFacturaData");
  ASSERT_TRUE(reply->FromText("<Dataout xmlns=\"http://dgi.gub.uy\"><xmlData><![CDATA[<ACKSobre/>]]></xmlData></Dataout>"));
  EXPECT_EQ(reply->text("xmldata"), "<ACKSobre/>");

  struct Case {
    const char *cls, *list, *item, *first, *second, *written;
  };
  for (Case c : {Case{"Messages", "messages", "MessagesMessage", "id", "description",
                      "<M>\n<Message>\n<Id>7</Id>\n<Description>Sin CAE</Description>\n</Message>\n</M>\n"},
                 Case{"LinkList", "linklist", "LinkListLinkItem", "caption", "url",
                      "<M>\n<LinkItem>\n<Caption>7</Caption>\n<Url>Sin CAE</Url>\n</LinkItem>\n</M>\n"},
                 Case{"LoginExternalAdditionalParameters", "properties", "LoginExternalAdditionalParametersProperty",
                      "id", "value", "<M>\n<Property>\n<Id>7</Id>\n<Value>Sin CAE</Value>\n</Property>\n</M>\n"}}) {
    SCOPED_TRACE(c.cls);
    auto owner = xsdt::create(c.cls);
    ASSERT_NE(owner, nullptr);
    owner->_xmlname = "M";
    auto item = owner->list(c.list).newItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->className(), c.item);
    item->set(c.first, "7");
    item->set(c.second, "Sin CAE");
    owner->list(c.list).add(item);
    EXPECT_EQ(owner->toString(), c.written);
    auto back = xsdt::create(c.cls);
    ASSERT_TRUE(back->FromText(owner->toString()));
    ASSERT_EQ(back->list(c.list).count, 1);
    EXPECT_EQ(back->list(c.list).Item(1).objectAs<xsdt>()->text(c.second), "Sin CAE");
  }
  EXPECT_EQ(xsdt::create("Messages")->_xmlnspace, kMessagesNs);
  auto sdt1 = xsdt::create("SDT1");
  ASSERT_NE(sdt1, nullptr);
  sdt1->_xmlname = "SDT1";
  sdt1->set("att1", Decimal(12));
  sdt1->set("att2", "doce");
  EXPECT_EQ(sdt1->toString(), "<SDT1>\n<Att1>12</Att1>\n<Att2>doce</Att2>\n</SDT1>\n");
}

// The general messages declare the namespace word of the installation's
// setting, the system's own word when it names none.
TEST_F(Sdt, TheMessagesNamespaceWordIsASetting) {
  for (const char* word : {"", "urn:cooperativa", "  Caja  "}) {
    SCOPED_TRACE(word);
    nax::testing::HeadlessSession hs;
    hs.session.settings.set(kMessagesNsSetting, word);
    xObjIndex::release();
    const std::string expected = std::string(word).empty() ? kMessagesNs : trimBlanks(word);
    EXPECT_EQ(xsdt::create("Messages")->_xmlnspace, expected);
    EXPECT_EQ(xsdt::create("LinkList")->_xmlnspace, "") << "only the messages declare it";
  }
  xObjIndex::release();
}

TEST_F(Sdt, TheThousandAndFirstAddGrowsTheCapacity) {
  auto det = xsdt::create("eTckDetalle");
  auto& items = det->list("items");
  EXPECT_EQ(items._tope, 1000);
  auto proto = items.newItem();
  for (int i = 1; i <= 1001; ++i) items.add(proto->New());
  EXPECT_EQ(items._tope, 2000);
  EXPECT_EQ(items.count, 1001);
  EXPECT_NE(items.Item(1001).objectAs<xsdt>(), nullptr);
  EXPECT_TRUE(items.Item(1002).isFalse());
  EXPECT_EQ(items.Item(1001).objectAs<xsdt>()->_xmlname, "Item");
}

TEST_F(Sdt, CloneCopiesDeeplyAndEsNuloAndClearAgree) {
  auto cfe = makeCfe(allKinds()[1], 2);
  auto copy = cfe->clone();
  EXPECT_EQ(copy->toString(), cfe->toString());
  auto first = copy->obj("efact").obj("detalle").list("items").Item(1).objectAs<xsdt>();
  first->set("nomitem", "Otro");
  EXPECT_NE(copy->toString(), cfe->toString());
  EXPECT_EQ(cfe->obj("efact").obj("detalle").list("items").Item(1).objectAs<xsdt>()->text("nomitem"),
            testing::DocumentText{}.item);
  EXPECT_FALSE(cfe->esNulo());
  cfe->Clear();
  EXPECT_TRUE(cfe->obj("efact").esNulo());
  auto zeros = xsdt::create("dgi_Totales");
  zeros->set("mnttotal", Decimal("0.00"));
  EXPECT_TRUE(zeros->esNulo());
}

// Reading: a prefixed Nro fills Nro, NroInterno does not; a missing file
// leaves the object as it was.
TEST_F(Sdt, ReadingMatchesLocalNamesExactly) {
  auto id = xsdt::create("dgi_IdDoc_Fact");
  id->set("serie", "B");
  ASSERT_TRUE(id->FromText("<x:IdDoc xmlns:x=\"urn:x\"><x:Nro>77</x:Nro><NroInterno>9</NroInterno><nro>5</nro>"
                           "<TipoCFE>111abc</TipoCFE><Serie> </Serie></x:IdDoc>"));
  EXPECT_EQ(id->get("nro").number(), Decimal(77));
  EXPECT_EQ(id->get("tipocfe").number(), Decimal(111));
  EXPECT_EQ(id->text("serie"), "B");  // a blank child leaves the value
  EXPECT_EQ(id->text("nrointerno"), "9");
  EXPECT_FALSE(id->FromXml("/nonexistent/file.xml"));
  EXPECT_EQ(id->get("nro").number(), Decimal(77));
}

// The envelope of an e-Factura: declaration and CR LF, EnvioCFE with its
// version before xmlns, Caratula, one CFE with its one filled kind, no
// trailing line break; compared whole with its golden text.
TEST_F(Sdt, EnvelopeIsWrittenAsItsGoldenText) {
  auto env = makeEnvelope(makeCfe(allKinds()[1], 2), "MIIB");
  std::string xml = env->toXml();
  EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<EnvioCFE version=\"1.0\" xmlns=\"http://cfe.dgi.gub.uy\">", 0), 0u);
  EXPECT_EQ(xml.substr(xml.size() - 11), "</EnvioCFE>");
  EXPECT_EQ(xml.find("<eTck>"), std::string::npos);
  EXPECT_EQ(xml.find("Signature"), std::string::npos);
  EXPECT_TRUE(nax::testing::matchesGolden(xml, "cfe/model/tests/golden/envelope_efact.txt"));
}

// The leaves of a document in order (element path and trimmed text), the
// signatures left out: what a read and rewrite must keep.
void leaves(const pki::XmlNode& n, const std::string& path, std::vector<std::string>& out) {
  if (n.localName() == "Signature") return;
  auto kids = n.children();
  std::string p = path + "/" + n.localName();
  if (kids.empty()) {
    std::string t = n.text();
    auto a = t.find_first_not_of(" \n\r\t"), b = t.find_last_not_of(" \n\r\t");
    std::string v = a == std::string::npos ? "" : t.substr(a, b - a + 1);
    // Numbers compare by value: "5540540.10" is written "5540540.1".
    if (auto d = Decimal::parse(v); d && v.find_first_not_of("0123456789.-") == std::string::npos) v = d->str();
    out.push_back(p + "=" + v);
  }
  for (auto& k : kids) leaves(k, p, out);
}

std::vector<std::string> leavesOf(const std::string& xml) {
  auto d = pki::XmlDocument::parse(xml);
  std::vector<std::string> out;
  if (d.valid()) leaves(d.root(), "", out);
  return out;
}

// Each CFE of the authority's samples and its report read and written
// again give the same elements, in the same order, with the same values.
TEST_F(Sdt, SamplesRoundTripWithTheirElementsOrderAndValues) {
  struct Case {
    const char* file;
    const char* cls;
    const char* cut;  // the element cut out and read alone; "" for the whole document
  };
  for (Case c : {Case{"Sob_219999830019_Ej_Mod_19072016.xml", "dgi_CFEDefType", "CFE"},
                 Case{"Sob_219999830019_fac-Cta_Ajena-no-enc.xml", "dgi_CFEDefType", "CFE"},
                 Case{"Rep_219000090011_20120511_01_Ej_Mod_27032014.xml", "dgi_ReporteDefType", ""}}) {
    std::string text = pki::readFile(testing::samplesDir() + "/" + c.file);
    ASSERT_FALSE(text.empty()) << c.file;
    auto doc = pki::XmlDocument::parse(text);
    ASSERT_TRUE(doc.valid()) << c.file;
    std::vector<pki::XmlNode> parts;
    if (std::string(c.cut).empty()) {
      parts.push_back(doc.root());
    } else {
      for (auto& n : doc.root().children())
        if (n.localName() == c.cut) parts.push_back(n);
    }
    ASSERT_FALSE(parts.empty()) << c.file;
    for (size_t i = 0; i < parts.size(); ++i) {
      SCOPED_TRACE(std::string(c.file) + " #" + std::to_string(i + 1));
      auto o = xsdt::create(c.cls);
      o->FromNode(parts[i]);
      std::vector<std::string> original;
      leaves(parts[i], "", original);
      // An optional amount of 0 is left out when written (the writing
      // rule); every other leaf comes back in place.
      std::vector<std::string> kept;
      for (auto& l : original)
        if (l.size() < 2 || l.substr(l.size() - 2) != "=0") kept.push_back(l);
      auto again = leavesOf(o->toXml());
      size_t at = 0;
      while (at < again.size() && at < kept.size() && again[at] == kept[at]) ++at;
      EXPECT_TRUE(at == again.size() && at == kept.size())
          << "first difference at leaf " << at << ": written " << (at < again.size() ? again[at] : "(end)")
          << ", read " << (at < kept.size() ? kept[at] : "(end)");
    }
  }
}

TEST_F(Sdt, AcknowledgementsAreRead) {
  auto sobre = xsdt::create("dgi_ACKSobredefType");
  ASSERT_TRUE(sobre->FromText(
      "<ACKSobre xmlns=\"http://cfe.dgi.gub.uy\" version=\"1.0\"><Caratula><RUCReceptor>219999830019</RUCReceptor>"
      "<RUCEmisor>214844360018</RUCEmisor><IDRespuesta>77</IDRespuesta><NomArch>s.xml</NomArch>"
      "<FecHRecibido>2026-12-26T10:00:00-03:00</FecHRecibido><IDEmisor>1</IDEmisor><IDReceptor>2</IDReceptor>"
      "<CantidadCFE>1</CantidadCFE><Tmst>2026-12-26T10:00:01-03:00</Tmst></Caratula><Detalle><Estado>BS</Estado>"
      "<MotivosRechazo><Motivo>S02</Motivo><Glosa>No coincide</Glosa></MotivosRechazo></Detalle></ACKSobre>"));
  EXPECT_EQ(sobre->text("version"), "1.0");
  EXPECT_EQ(sobre->obj("caratula").get("idrespuesta").number(), Decimal(77));
  EXPECT_EQ(sobre->obj("detalle").text("estado"), "BS");
  auto& motivos = sobre->obj("detalle").list("motivosrechazos");
  ASSERT_EQ(motivos.count, 1);
  EXPECT_EQ(motivos.Item(1).objectAs<xsdt>()->text("motivo"), "S02");

  auto ack = xsdt::create("dgi_ACKCFEdefType");
  ASSERT_TRUE(ack->FromText(
      "<ACKCFE xmlns=\"http://cfe.dgi.gub.uy\" version=\"1.0\"><Caratula><RUCReceptor>1</RUCReceptor>"
      "<CantCFEAceptados>1</CantCFEAceptados></Caratula><ACKCFE_Det><Nro_ordinal>1</Nro_ordinal><TipoCFE>111</TipoCFE>"
      "<Serie>A</Serie><NroCFE>12</NroCFE><Estado>AE</Estado></ACKCFE_Det></ACKCFE>"));
  auto& dets = ack->list("ackcfe_dets");
  ASSERT_EQ(dets.count, 1);
  EXPECT_EQ(dets.Item(1).objectAs<xsdt>()->get("nrocfe").number(), Decimal(12));
  EXPECT_EQ(dets.Item(1).objectAs<xsdt>()->text("estado"), "AE");
}

}  // namespace
}  // namespace nax::cfe::model
