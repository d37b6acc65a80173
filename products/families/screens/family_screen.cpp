// TFamipa, "Familia Parametrizada": the widgets of the family transaction
// bound to what FamipaForm decides. Every cursor move into a control goes
// through the form's sweep first, so each level's row is written before the
// cursor leaves it and a refusing field takes the cursor back.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTimer>

#include <iterator>
#include <map>

#include "platform/core/session.h"
#include "platform/screens/application.h"
#include "platform/screens/fields.h"
#include "platform/screens/form.h"
#include "products/families/family_transaction.h"
#include "products/families/screens/families_screens.h"
#include "products/families/subfamily_fields.h"
#include "products/form/screens/frame_screen.h"
#include "products/selection/screens/selection_screens.h"
#include "products/viewer/screens/viewer_screens.h"

namespace nax::products::families::screens {

using namespace nax::screens;
using namespace famipa;

namespace {

// The index k of the account rows ties this list to kAccountRows, account(k) and the arrays
// account_, group_ and groupName_. The entries must stay in the order purchases, sales, cost,
// consumption, or an amount typed in one row would be stored in another's column.
const char* const kAccounts[] = {kPurchases, kSales, kCost, kConsumption};
const char* const kAccountRows[] = {"Compras/Stock", "Ventas", "Costo de Ventas", "Consumos"};

std::string numberText(long long v) { return std::to_string(v); }

// "9,9,99,99,999": an account group in groups of 1, 1, 2, 2 and 3 digits.
std::string groupText(long long group) {
  // The sign is dropped and the digits are padded with zeros on the left to nine: 11410 becomes
  // 000011410 and is shown as 0,0,00,11,410. A number longer than nine digits is not cut; its
  // surplus digits lengthen the last part.
  std::string d = std::to_string(group < 0 ? -group : group);
  d = std::string(d.size() < 9 ? 9 - d.size() : 0, '0') + d;
  return d.substr(0, 1) + "," + d.substr(1, 1) + "," + d.substr(2, 2) + "," + d.substr(4, 2) + "," + d.substr(6);
}

// Keeps the widgets, while the rows, the level and the cursor live in form_. Typing writes
// straight into form_'s family or subfamily and then reports the control's name through changed;
// redraw copies the rows back into the widgets; eventFilter turns a focus change into form_.enter.
// Level 1 is the subfamily level.
class TFamipaForm : public form::screens::FrameScreen<FamipaForm> {
 public:
  explicit TFamipaForm(int& family) : FrameScreen("TFamipa", "Familia Parametrizada", family), family_(family) {
    setHelpTopic(216);
    auto* g = new QGridLayout;
    int row = 0;
    auto at = [&](QWidget* w, int r, int c, int span = 1) { g->addWidget(w, r, c, 1, span); };

    auto* banner = new QHBoxLayout;
    // The moves and the selection stand on the banner's left.
    const std::pair<const char*, const char*> moves[] = {{"|<", "Va al Primer Registro"},
                                                         {"<", "Va al Registro Anterior"},
                                                         {">", "Va al Siguiente Registro"},
                                                         {">|", "Va al Ultimo Registro"}};
    for (int i = 0; i < 4; ++i) {
      auto* b = new QPushButton(qs(moves[i].first), body());
      b->setToolTip(qs(moves[i].second));
      // Without focus a click leaves the cursor in its field, so no FocusIn reaches eventFilter
      // and form_ makes the move from the cursor position it already had.
      b->setFocusPolicy(Qt::NoFocus);
      b->setFixedWidth(32);
      connect(b, &QPushButton::clicked, this, [this, i] {
        const MoveResult r = i == 0 ? form_.first() : i == 1 ? form_.previous() : i == 2 ? form_.next() : form_.last();
        act(r);
      });
      banner->addWidget(b);
    }
    addStationFields(banner);
    g->addLayout(banner, row++, 0, 1, 6);

    at(caption("Familia", body()), row, 0);
    at(familyCode_ = valueField(body(), kFamily, Picture::text(3), 3), row, 1);
    at(familyName_ = valueField(body(), kFamilyName, Picture::text(30), 30), row++, 2, 2);
    at(caption("Porcentaje  Comisión Centro Comercial", body()), row, 0, 4);
    percent_ = new DecimalField(2, body());
    percent_->setObjectName(QString::fromUtf8(kPercent));
    percent_->setPictureLimits(2, false);
    percent_->setCaption("Porcentaje Comisión Centro Comercial");
    // textEdited comes from typing and not from a programmatic change, so redraw does not write
    // back through this handler. Text that gives no value leaves FamiPct as it was, yet the field
    // is still reported as changed.
    connect(percent_, &QLineEdit::textEdited, this, [this] {
      if (auto v = percent_->value()) form_.family().FamiPct = *v;
      form_.changed(kPercent);
    });
    watch(percent_, kPercent);
    at(percent_, row++, 4);

    at(caption("Sub Familias:", body()), row++, 0);
    at(caption("Código", body()), row, 0);
    at(caption("Abrev", body()), row, 2);
    at(caption("Descripción", body()), row, 3);
    at(caption("Medida", body()), row++, 4);
    code_ = number(kSubfamily, 6);
    at(code_, row, 0);
    arrow_ = new QPushButton(style()->standardIcon(QStyle::SP_ArrowDown), QString(), body());
    arrow_->setObjectName(QStringLiteral("flechita"));
    arrow_->setToolTip(QStringLiteral("Seleccionar SubFamilia"));
    arrow_->setFocusPolicy(Qt::NoFocus);
    connect(arrow_, &QPushButton::clicked, this, [this] { subfamilyList(); });
    at(arrow_, row, 1);
    abbreviation_ = text(kAbbreviation, 6, false);
    at(abbreviation_, row, 2);
    description_ = text(kDescription, 30, true);
    at(description_, row, 3);
    unit_ = number(kUnit, 3);
    at(unit_, row, 4);
    at(unitName_ = valueField(body(), kUnitName, Picture::text(10, true), 10), row++, 5);

    auto* behaviour = new QGroupBox(QStringLiteral("Comportamiento"), body());
    auto* boxes = new QGridLayout(behaviour);
    // Captions pair with famipaBoxes() by position, so both lists must keep the same order and the
    // box list may not grow past these nine entries.
    static const char* const captions[] = {" Compras", " Producción", " Costos", " Stock", " Ventas",
                                           " Lotes", " Ubicación", " Orden de Compra", " Pedido de Precios"};
    for (size_t i = 0; i < famipaBoxes().size(); ++i) {
      const std::string column = famipaBoxes()[i];
      auto* b = new QCheckBox(qs(captions[i]), behaviour);
      b->setObjectName(qs(column));
      // clicked is emitted for the person's click and not when redraw sets the state, so drawing a
      // row does not alter it.
      connect(b, &QCheckBox::clicked, this, [this, b, column](bool on) {
        // An unticked Ubicación is stored blank, while the other boxes store "N".
        form_.subfamily().box(column) = on ? "S" : (column == "PiezActua" ? "" : "N");
        form_.changed(column);
        // A box left tristate by redraw steps from unticked to partly ticked, which Qt reports as
        // on. Setting the state here turns that into the full tick that matches the "S" just
        // stored.
        b->setCheckState(on ? Qt::Checked : Qt::Unchecked);
      });
      watch(b, column.c_str());
      boxes_[column] = b;
      boxes->addWidget(b, static_cast<int>(i) / 5, static_cast<int>(i) % 5);
    }
    g->addWidget(behaviour, row++, 0, 1, 6);

    at(caption("Impuesto Ventas Predeterminado", body()), row, 0, 2);
    vat_ = number(kVat, 3);
    at(vat_, row, 2);
    at(caption("% Reintegro Exportación", body()), row, 3);
    refund_ = new DecimalField(3, body());
    refund_->setObjectName(QString::fromUtf8(kRefund));
    refund_->setPictureLimits(3, false);
    refund_->setCaption("% Reintegro Exportación");
    connect(refund_, &QLineEdit::textEdited, this, [this] {
      if (auto v = refund_->value()) form_.subfamily().SFamReinE = *v;
      form_.changed(kRefund);
    });
    watch(refund_, kRefund);
    at(refund_, row, 4);
    priority_ = text(kPriority, 1, true);
    at(caption("Prioridad", body()), row + 1, 3);
    at(priority_, row + 1, 4);
    row += 2;

    at(caption("Elaboración / Sección", body()), row, 0, 2);
    elaboration_ = number(kElaboration, 3);
    at(elaboration_, row, 2);
    at(caption("Empaque", body()), row, 3);
    packaging_ = number(kPackaging, 3);
    at(packaging_, row++, 4);
    at(caption("Tipo", body()), row, 0);
    type_ = new QComboBox(body());
    type_->setObjectName(QString::fromUtf8(kType));
    // Items go in with the index they have in subfamilyTypes(), which lets the handler below turn
    // the chosen index back into a code.
    for (const SubfamilyType& t : subfamilyTypes()) type_->addItem(qs(t.text), qs(t.code));
    connect(type_, QOverload<int>::of(&QComboBox::activated), this, [this](int i) {
      if (i < 0) return;
      form_.subfamily().SFamTipo = subfamilyTypes()[static_cast<size_t>(i)].code;
      form_.changed(kType);
    });
    watch(type_, kType);
    at(type_, row++, 2, 2);

    auto* accounts = new QGroupBox(QStringLiteral("Imputaciones"), body());
    auto* ag = new QGridLayout(accounts);
    for (int k = 0; k < 4; ++k) {
      ag->addWidget(caption(kAccountRows[k], accounts), k, 0);
      auto* f = new DecimalField(3, accounts);
      f->setObjectName(QString::fromUtf8(kAccounts[k]));
      f->setPictureLimits(4, false);
      f->setCaption(kAccountRows[k]);
      connect(f, &QLineEdit::textEdited, this, [this, f, k] {
        if (auto v = f->value()) account(k) = *v;
        form_.changed(kAccounts[k]);
      });
      watch(f, kAccounts[k]);
      account_[k] = f;
      ag->addWidget(f, k, 1);
      const std::string a(kAccounts[k]);
      ag->addWidget(group_[k] = valueField(accounts, (a + "Rubro").c_str(), Picture::text(13), 13), k, 2);
      ag->addWidget(groupName_[k] = valueField(accounts, (a + "NRubro").c_str(), Picture::text(30, true), 30), k, 3);
    }
    g->addWidget(accounts, row++, 0, 1, 6);
    g->setColumnStretch(6, 1);
    bodyLayout()->addLayout(g);

    QWidget* order[] = {percent_, code_, abbreviation_, description_, unit_};
    for (size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);
    QWidget* last = unit_;
    for (const std::string& b : famipaBoxes()) {
      setTabOrder(last, boxes_[b]);
      last = boxes_[b];
    }
    for (QWidget* w : std::initializer_list<QWidget*>{vat_, refund_, priority_, elaboration_, packaging_, type_,
                                                      account_[0], account_[1], account_[2], account_[3]}) {
      setTabOrder(last, w);
      last = w;
    }

    // The buttons show their pictures only.
    QPushButton* ok = button(Button::Confirm);
    ok->setToolTip(QStringLiteral("Confirma la Información Ingresada"));
    button(Button::Refresh)->setVisible(false);
    command(Command::Refresh)->setVisible(false);
    QPushButton* out = button(Button::Close);
    out->setToolTip(QStringLiteral("Vuelve al Dialogo Anterior"));
    // Salir closes at either level; Esc and "Cerrar" leave the subfamilies first.
    disconnect(out, &QPushButton::clicked, this, nullptr);
    // The flag has to be set before the close is triggered, because canClose reads it: at level 1
    // without it, the request would step out of the subfamilies and leave the screen open.
    connect(out, &QPushButton::clicked, this, [this] {
      forceClose_ = true;
      trigger(Command::Close);
    });
    button(Button::Help)->setToolTip(QStringLiteral("Ayuda sobre este Dialogo"));
    remove_ = addButton("", "Elimina Información", [this] { act(form_.remove()); });
    remove_->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    QPushButton* select = addButton("", "Panel de Selección", [this] { selectRequest(); });
    select->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    const std::pair<QPushButton*, const char*> pictures[] = {
        {ok, "confirmar"}, {out, "salir"}, {button(Button::Help), "ayuda"}, {remove_, "eliminar"}, {select, "seleccionar"}};
    for (const auto& [b, name] : pictures) {
      b->setText(QString());
      b->setObjectName(QString::fromUtf8(name));
      b->setFocusPolicy(Qt::NoFocus);
    }
    // F1 opens the focused field's topic; no field has one of its own, so
    // each opens the screen's.
    setContextHelp(nullptr);

    bindKey(QKeySequence(Qt::ALT | Qt::Key_C), [this] { confirm(); });
    addMenuAction(Menu::Acciones, "Eliminar", QKeySequence(), [this] { act(form_.remove()); });
    QAction* listEntry = addMenuAction(Menu::Acciones, "Selsfam", QKeySequence(), [this] { subfamilyList(); });
    // "Acciones": Confirmar, Cerrar, Eliminar, Panel Id On/Off, Selsfam.
    menu(Menu::Acciones)->removeAction(command(Command::PanelId));
    // removeAction detaches the command without deleting it, so the same action can be put back in
    // front of Selsfam.
    menu(Menu::Acciones)->insertAction(listEntry, command(Command::PanelId));
    addMenuAction(Menu::Ver, "Seleccionar", QKeySequence(), [this] { selectRequest(); });
    bindKey(QKeySequence(Qt::Key_F4), [this] { prompt(); });
    // An empty action leaves F5 without effect, in line with the Refresh button and command hidden
    // above.
    bindKey(QKeySequence(Qt::Key_F5), [] {});
    setFixedSize(900, 640);
  }

 protected:
  // The family screen writes its mode after a blank: " Modificar".
  std::string modeLabel(form::FrameMode m) const override { return " " + form::modeText(m); }

  void onStart() override {
    form_.start();
    titleBand()->setToolTip(QStringLiteral("Nombre de la Empresa"));
    openWith(form_.context());
  }

  // A request to close at level 1 is turned into form_.escape and refused, so leaving the screen
  // takes a further request. With forceClose_ set, or at the family level, the form is closed and
  // the family code it holds is copied into the caller's variable.
  bool canClose() override {
    if (!forceClose_ && form_.level() == 1) {
      act(form_.escape());
      return false;
    }
    forceClose_ = false;
    form_.close();
    family_ = form_.family().Cod_famili;
    return true;
  }
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::FocusIn && !drawing_ && !isClosing()) {
      auto it = controls_.find(watched);
      // Returning true swallows the FocusIn, so when this check fails neither form_.enter nor the
      // box correction below runs.
      if (it != controls_.end() && !cursorFieldTakesItsText(watched)) return true;
      if (it != controls_.end()) {
        // The priority of a subfamily that is not sold passes the cursor on,
        // backwards when it came from the field after it.
        if (it->second == kPriority && form_.prioritySkipped()) {
          // form_ has not been told of the new focus yet, so cursorName still names the field
          // being left. Coming back from elaboration leads on to the refund; arriving from
          // elsewhere leads forward to elaboration.
          const bool back = form_.cursorName() == kElaboration;
          act(form_.enter(back ? kRefund : kElaboration));
          return Transaction::eventFilter(watched, e);
        }
        // Focus returning to the field where form_ already stands, as when the window is activated
        // again, must not count as a move and sweep the fields once more.
        if (form_.frame().index(it->second) != form_.cursor()) act(form_.enter(it->second));
        // Moving through a box takes what it shows: a value stored outside
        // "S" and "N" is refused only until the person passes the box.
        if (boxes_.count(it->second) && it->second != "PiezActua") {
          // v refers to the stored column, so a value such as a blank is replaced by "N" in the
          // subfamily itself, and the redraw removes the partial tick. PiezActua is left out since
          // blank is its valid unticked value.
          std::string& v = form_.subfamily().box(it->second);
          if (v != "S" && v != "N") {
            v = "N";
            redraw();
          }
        }
      }
      selectOnEntry(watched);
    }
    return Transaction::eventFilter(watched, e);
  }

 private:
  // Gives a reference into the subfamily form_ holds now, so callers write the column directly. k
  // must be 0 to 3, in the order of kAccounts.
  Decimal& account(int k) {
    Subfamily& s = form_.subfamily();
    Decimal* a[] = {&s.Com_imputa, &s.Ven_Imputa, &s.Cst_Imputa, &s.Cmo_imputa};
    return *a[k];
  }
  // A name not listed falls through to EmpaCod, so a new numeric field needs its own line here
  // before number or prompt uses it.
  int* code(const std::string& control) {
    Subfamily& s = form_.subfamily();
    if (control == kSubfamily) return &s.SFamCod;
    if (control == kUnit) return &s.Cod_medida;
    if (control == kVat) return &s.ProdIva;
    if (control == kElaboration) return &s.ElabCod;
    return &s.EmpaCod;
  }
  TextField* number(const char* name, int width) {
    auto* f = new TextField(width, false, body());
    f->setObjectName(QString::fromUtf8(name));
    f->setMaxLength(width);
    // The pattern lets a minus sign through, so negative codes can be typed and it is left to the
    // range checks to refuse them.
    f->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*")), f));
    const std::string control(name);
    // An empty field or a lone minus does not convert and is stored as 0, so clearing a code while
    // typing gives the row a 0 rather than its former value.
    connect(f, &QLineEdit::textEdited, this, [this, control](const QString& t) {
      bool ok = false;
      const int v = t.trimmed().toInt(&ok);
      *code(control) = ok ? v : 0;
      form_.changed(control);
    });
    watch(f, name);
    return f;
  }
  // Serves three columns: a name other than kAbbreviation or kDescription is written to SFamPrior,
  // so a further text field would need its own case in the handler.
  TextField* text(const char* name, int width, bool upper) {
    auto* f = new TextField(width, upper, body());
    f->setObjectName(QString::fromUtf8(name));
    f->setMaxLength(width);
    const std::string control(name);
    connect(f, &QLineEdit::textEdited, this, [this, f, control](const QString&) {
      Subfamily& s = form_.subfamily();
      (control == kAbbreviation ? s.SFamAbrv : control == kDescription ? s.SFamDesc : s.SFamPrior) = f->value();
      form_.changed(control);
    });
    watch(f, name);
    return f;
  }

  // Leaves at once: unlike canClose it does not look at the level, but it hands the family code
  // back in the same way.
  void closeNow() override {
    form_.close();
    family_ = form_.family().Cod_famili;
    closeForm(0);
  }

  // Copies the state of form_ into the widgets. drawing_ stays true meanwhile, so a focus change
  // set off by the drawing is not taken by eventFilter as a move of the cursor; it must be cleared
  // at the end or later moves would go unnoticed.
  void redraw() override {
    drawing_ = true;
    const Family& f = form_.family();
    const Subfamily& s = form_.subfamily();
    const SubfamilyNames& n = form_.names();
    date_->setValue(form_.date().empty() ? std::string() : form_.date().dmy2());
    familyCode_->setValue(numberText(f.Cod_famili));
    familyName_->setValue(f.Des_famili);
    percent_->setValue(f.FamiPct);
    code_->setValue(numberText(s.SFamCod));
    abbreviation_->setValue(s.SFamAbrv);
    description_->setValue(s.SFamDesc);
    unit_->setValue(numberText(s.Cod_medida));
    unitName_->setValue(n.unit);
    for (const std::string& b : famipaBoxes()) {
      // A stored value that is neither of the box's two shows partly ticked.
      const std::string v = form_.subfamily().box(b);
      // With "X" stored the box becomes tristate and shows partly ticked; a blank does the same
      // except in PiezActua, where blank means unticked and a stored "N" is the odd value. This
      // line has to come first, as the next one reads isTristate.
      boxes_[b]->setTristate(v != "S" && v != "N" && !(b == "PiezActua" && v.empty()));
      boxes_[b]->setCheckState(v == "S" ? Qt::Checked : boxes_[b]->isTristate() ? Qt::PartiallyChecked : Qt::Unchecked);
    }
    vat_->setValue(numberText(s.ProdIva));
    refund_->setValue(s.SFamReinE);
    priority_->setValue(s.SFamPrior);
    elaboration_->setValue(numberText(s.ElabCod));
    elaboration_->setToolTip(qs(n.elaboration));
    packaging_->setValue(numberText(s.EmpaCod));
    packaging_->setToolTip(qs(n.packaging));
    // findData gives -1 for a code outside the list, which leaves the combo box with nothing
    // selected while SFamTipo keeps its stored code.
    type_->setCurrentIndex(type_->findData(qs(s.SFamTipo)));
    const Decimal* a[] = {&s.Com_imputa, &s.Ven_Imputa, &s.Cst_Imputa, &s.Cmo_imputa};
    for (int k = 0; k < 4; ++k) {
      account_[k]->setValue(*a[k]);
      // A group of 0 stands for none and is left blank instead of showing 0,0,00,00,000.
      group_[k]->setValue(n.group[k] == 0 ? std::string() : groupText(n.group[k]));
      groupName_[k]->setValue(n.groupName[k]);
    }
    showMode(modeLabel(form_.mode()));
    drawing_ = false;
  }

  // F4: the list of the field under the cursor, at the subfamily level.
  void prompt() {
    if (form_.level() != 1) return;
    const std::string field = form_.cursorName();
    // The accounts are Decimal columns, so they are handled apart from the integer codes that
    // share the list pointer below.
    for (int k = 0; k < 4; ++k)
      if (field == kAccounts[k]) {
        selection::screens::WSelImpu(account(k));
        form_.changed(field);
        return act(MoveResult::Moved);
      }
    int* value = nullptr;
    void (*list)(int&) = nullptr;
    if (field == kVat) list = selection::screens::WSelIva;
    if (field == kElaboration) list = selection::screens::WSelElab;
    if (field == kPackaging) list = selection::screens::WSelEmpa;
    if (field == kUnit) list = selection::screens::WSelMedi;
    // Fields without a list must leave here, because code would answer an unknown name with
    // EmpaCod. The subfamily code is among them: F4 opens nothing on it.
    if (!list) return;
    value = code(field);
    list(*value);
    form_.changed(field);
    act(MoveResult::Moved);
  }
  // The list works on local copies, and of those only the subfamily is handed on to form_, so a
  // change the list makes to family has no effect here.
  void subfamilyList() {
    int family = form_.family().Cod_famili, subfamily = form_.subfamily().SFamCod;
    viewer::screens::WSelSFam(family, subfamily);
    form_.subfamilyChosen(subfamily);
    redraw();
    placeCursor();
  }
  // At the family level no list opens and form_.select gets 0; at the subfamily level the number
  // the list leaves in the local copy is passed on.
  void selectRequest() {
    if (form_.level() != 1) return act(form_.select(0));
    int family = form_.family().Cod_famili, subfamily = form_.subfamily().SFamCod;
    viewer::screens::WSelSFam(family, subfamily);
    act(form_.select(subfamily));
  }

  // Refers to the variable of TFamipa's caller and is written in canClose and closeNow, so that
  // variable must outlive the form.
  int& family_;
  std::map<std::string, QCheckBox*> boxes_;

  ValueField *familyCode_, *familyName_;
  ValueField *unitName_, *group_[4], *groupName_[4];
  DecimalField *percent_, *refund_, *account_[4];
  TextField *code_, *abbreviation_, *description_, *unit_, *vat_, *priority_, *elaboration_, *packaging_;
  QComboBox* type_;
  QPushButton *arrow_, *remove_;
};

// The one screen of the program: a call while it is open returns at once.
bool open_ = false;

}  // namespace

// The flag is set before runForm, whose modal loop may lead back to this function through a
// subfamily list. In that nested call family is left unchanged.
void TFamipa(int& family) {
  if (open_) return;
  open_ = true;
  // Clearing the flag in a destructor covers an exception out of runForm as well; otherwise one
  // failure would keep the screen from opening again.
  struct Release {
    ~Release() { open_ = false; }
  } release;
  runForm<TFamipaForm>(family);
}

}  // namespace nax::products::families::screens
