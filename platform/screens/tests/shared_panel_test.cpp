// What the panels share: header lines that keep their fields by name
// and in order, grid rows with the caption first, the note of an empty list
// that clears only itself, and the shared buttons' tips in either spelling.
#include <gtest/gtest.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/screens/application.h"
#include "platform/screens/field_lines.h"
#include "platform/screens/form.h"
#include "platform/screens/list_note.h"
#include "platform/testing/headless_session.h"

namespace nax::screens {
namespace {

// The widgets of a line, left to right, as their texts (a stretch as "~").
std::vector<std::string> shown(QLayout* line) {
  std::vector<std::string> out;
  for (int i = 0; i < line->count(); ++i) {
    QLayoutItem* item = line->itemAt(i);
    if (auto* l = qobject_cast<QLabel*>(item->widget()))
      out.push_back(us(l->text()));
    else if (auto* f = dynamic_cast<ValueField*>(item->widget()))
      out.push_back("[" + us(f->objectName()) + "]");
    else if (item->spacerItem())
      out.push_back("~");
  }
  return out;
}

TEST(SharedPanel, FieldLinesKeepTheirFieldsByNameAndInOrder) {
  QWidget w;
  auto* body = new QVBoxLayout(&w);
  FieldLines head(body, &w);
  QHBoxLayout* first = head.line();
  head.caption("Comprobante");
  head.field("DocuTip", Picture::text(7, true), 7);
  head.field("DocuNro", Picture::integer(false), 7);
  QHBoxLayout* second = head.line();
  head.caption("<b>Cliente</b>");
  head.field("Nom_deudor", Picture::text(30, true), 30);
  EXPECT_EQ(shown(first), (std::vector<std::string>{"Comprobante", "[DocuTip]", "[DocuNro]", "~"}));
  EXPECT_EQ(shown(second), (std::vector<std::string>{"<b>Cliente</b>", "[Nom_deudor]", "~"}));
  EXPECT_EQ(w.findChild<QLabel*>()->textFormat(), Qt::PlainText) << "a caption is never read as markup";

  head.set("DocuNro", 60);
  head.set("Nom_deudor", std::string("perez, maria"));
  EXPECT_EQ(us(head.at("DocuNro")->text()), "60");
  EXPECT_EQ(us(head.at("Nom_deudor")->text()), "PEREZ, MARIA");
  EXPECT_EQ(head.at("DocuTip")->minimumWidth(), head.at("DocuTip")->maximumWidth()) << "7 characters wide";
  EXPECT_THROW(head.at("DocuFchEmi"), std::out_of_range);
}

TEST(SharedPanel, FieldRowsPutTheCaptionFirstAndSpanTheLastField) {
  QWidget w;
  auto* g = new QGridLayout(&w);
  FieldRows rows(g, &w);
  auto* account = valueField(&w, "account", Picture::integer(true));
  auto* name = valueField(&w, "name", Picture::text(30));
  EXPECT_EQ(rows.add("Cliente", {account, name}, 3), 0);
  EXPECT_EQ(rows.add("Moneda", {valueField(&w, "currency", Picture::text(5))}), 1);
  EXPECT_EQ(us(qobject_cast<QLabel*>(g->itemAtPosition(0, 0)->widget())->text()), "Cliente");
  EXPECT_EQ(g->itemAtPosition(0, 1)->widget(), account);
  int row, col, rowSpan, colSpan;
  g->getItemPosition(g->indexOf(name), &row, &col, &rowSpan, &colSpan);
  EXPECT_EQ(col, 2);
  EXPECT_EQ(colSpan, 3);
  EXPECT_EQ(us(qobject_cast<QLabel*>(g->itemAtPosition(1, 0)->widget())->text()), "Moneda");
  EXPECT_EQ(rows.next(), 2);
}

// After a load with rows the note goes, but only while it is what the
// status line shows: a text another step put there stays.
TEST(SharedPanel, TheEmptyListNoteClearsOnlyItself) {
  nax::testing::HeadlessSession h;
  showEmptyListNote(true);
  EXPECT_EQ(h.messages.lastStatus(), kEmptyListText);
  showEmptyListNote(false);
  EXPECT_EQ(h.messages.lastStatus(), "");
  h.messages.status("Cuota 2/6");
  showEmptyListNote(false);
  EXPECT_EQ(h.messages.lastStatus(), "Cuota 2/6");
  EXPECT_EQ(h.messages.texts("status").size(), 3u) << "nothing written over another text";
}

TEST(SharedPanel, ButtonTipsKeepEachPanelsSpelling) {
  nax::testing::HeadlessSession h;
  struct Case {
    TipSpelling spelling;
    const char* close;
    const char* help;
  };
  const Case cases[] = {
      {TipSpelling::Plain, "Vuelve al Dialogo Anterior", "Ayuda sobre este Dialogo"},
      {TipSpelling::Accented, "Vuelve al Diálogo Anterior", "Ayuda sobre este Diálogo"},
  };
  for (const Case& c : cases) {
    Panel form("WDemo", "Demo");
    setButtonTips(form, c.spelling);
    EXPECT_EQ(us(form.button(Form::Button::Close)->toolTip()), c.close);
    EXPECT_EQ(us(form.button(Form::Button::Refresh)->toolTip()), "Refrescar Pantalla");
    EXPECT_EQ(us(form.button(Form::Button::Help)->toolTip()), c.help);
  }
}

}  // namespace
}  // namespace nax::screens
