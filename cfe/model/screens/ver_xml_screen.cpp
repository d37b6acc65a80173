// "Ver XML": shows the CFE of a sales document as stored and runs its status
// query. The stored XML shows as plain text in a fixed-pitch read-only box:
// it is the authority's and the customer's text, never markup to render.
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "cfe/model/dgi_services.h"
#include "cfe/model/screens/cfe_screens.h"
#include "cfe/model/ver_xml.h"
#include "common/station_context.h"
#include "platform/screens/application.h"
#include "platform/screens/field_lines.h"
#include "platform/screens/form.h"

namespace nax::cfe::model::screens {
namespace {

using nax::screens::FieldLines;
using nax::screens::Picture;

class WVerXMLForm : public nax::screens::Panel {
 public:
  WVerXMLForm(const std::string& docuTip, int docuNro)
      : Panel("WVerXML", "Ver XML"), docuTip_(docuTip), docuNro_(docuNro), head_(bodyLayout(), this) {
    setHelpTopic(264024);
    resize(900, 620);
    head_.line();
    head_.field("DocuTip", Picture::text(7, true), 7)->setProperty("helpTopic", 328064);
    head_.field("DocuNro", Picture::integer(false), 7)->setProperty("helpTopic", 328065);
    head_.caption("Emisión");
    head_.field("DocuFchEmi", Picture::date(), 10)->setProperty("helpTopic", 328050);
    head_.line();
    head_.caption("Cliente");
    head_.field("Nom_deudor", Picture::text(30, true), 30);
    head_.line();
    head_.caption("Status DGI");
    head_.field("DocuStatDG", Picture::integer(false), 2)->setProperty("helpTopic", 329211);
    head_.field("DocuIdResp", Picture::integer(false), 10);
    head_.field("DocuFirmaT", Picture::text(25), 25);
    xml_ = new QPlainTextEdit(this);
    xml_->setObjectName(QStringLiteral("DocuXML"));
    xml_->setReadOnly(true);
    xml_->setLineWrapMode(QPlainTextEdit::NoWrap);
    xml_->setFont(nax::screens::fixedPitchFont());
    bodyLayout()->addWidget(xml_, 1);
    consulta_ = addButton("Consulta", "consulta", [this] { consulta(); });
    consulta_->setObjectName(QStringLiteral("consulta"));
    addMenuAction(Menu::Acciones, "consulta", QKeySequence(), [this] { consulta(); });
  }

 protected:
  void onStart() override {
    nax::screens::setButtonTips(*this);
    titleBand()->setToolTip(QStringLiteral("Nombre de la Empresa"));
    // The menu entry stays: on a station without the services it runs the
    // query, which then tells that no answer came.
    if (xHayWS() == 0) consulta_->setEnabled(false);
    display();
  }
  void refresh() override { display(); }
  void first() override {}
  void previous() override {}
  void next() override {}
  void last() override {}

 private:
  void display() {
    shown_ = loadVerXml(docuTip_, docuNro_);
    std::string company;
    if (shown_.found) common::PGetNemp(company);
    setCompanyName(company);
    head_.set("DocuTip", shown_.DocuTip);
    head_.set("DocuNro", shown_.DocuNro);
    if (shown_.found) {
      head_.set("DocuFchEmi", shown_.DocuFchEmi);
      head_.set("Nom_deudor", shown_.Nom_deudor);
      head_.set("DocuStatDG", shown_.DocuStatDG);
      head_.set("DocuIdResp", shown_.DocuIdResp);
      head_.set("DocuFirmaT", shown_.DocuFirmaT);
    } else {
      for (const char* f : {"DocuFchEmi", "Nom_deudor", "DocuStatDG", "DocuIdResp", "DocuFirmaT"})
        head_.set(f, std::string());
    }
    xml_->setPlainText(QString::fromStdString(shown_.DocuXML));
  }

  void consulta() {
    // The state and stamp decided on are the ones shown.
    consultaVerXml(docuTip_, docuNro_, shown_.DocuStatDG, shown_.DocuFirmaT);
    display();
  }

  std::string docuTip_;
  int docuNro_;
  FieldLines head_;
  QPlainTextEdit* xml_ = nullptr;
  QPushButton* consulta_ = nullptr;
  VerXmlRecord shown_;
};

}  // namespace

void WVerXML(const std::string& docuTip, int docuNro) { nax::screens::runForm<WVerXMLForm>(docuTip, docuNro); }

}  // namespace nax::cfe::model::screens
