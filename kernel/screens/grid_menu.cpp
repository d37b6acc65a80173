// A grid goes to the export cursor straight from the rows it holds: one
// column per grid column in display order, named after its caption. No SQL
// is built from captions.
#include "kernel/screens/grid_menu.h"

#include <sys/stat.h>

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>

#include <set>

#include "kernel/desktop.h"
#include "kernel/export_cursor.h"
#include "kernel/text.h"
#include "kernel/text_codec.h"
#include "platform/core/session.h"
#include "platform/screens/fields.h"
#include "platform/screens/form.h"
#include "platform/screens/grid.h"

namespace nax {
namespace {

using screens::Cell;
using screens::Picture;

Value valueOf(const Cell& c) {
  if (auto* i = std::get_if<long long>(&c)) return Decimal(*i);
  if (auto* d = std::get_if<Decimal>(&c)) return *d;
  if (auto* s = std::get_if<std::string>(&c)) return *s;
  if (auto* t = std::get_if<db::Text>(&c)) return t->value;
  if (auto* d = std::get_if<Date>(&c)) return *d;
  if (auto* t = std::get_if<DateTime>(&c)) return *t;
  return Value();
}

bool fileExists(const std::string& p) {
  struct stat st{};
  return stat(p.c_str(), &st) == 0;
}

struct FormatEntry {
  const char* code;
  const char* description;
};
const FormatEntry kFormats[] = {
    {"XLS", "Microsoft Excel worksheet"},
    {"XL5", "Microsoft Excel version 5.0 worksheet "},
    {"WK1", "Lotus 1-2-3 revision 2.x spreadsheet "},
    {"WKS", "Lotus 1-2-3 spreadsheet"},
    {"TXT", "Texto delimitado por tabulaciones"},
    {"DBF", "DBF (dBASE)"},
    {"DAT", "Texto (DAT) sin delimitadores"},
};

// The export panel.
class ExportPanel : public screens::Dialog {
 public:
  ExportPanel(std::string& archivo, std::string& formato)
      : Dialog("WExpXLS", "Exportación a un archivo"), archivo_(archivo), formato_(formato), preset_(formato) {
    setHelpTopic(262693);
    auto* fields = new QFormLayout;
    name_ = new screens::TextField(40, false, body());
    name_->setObjectName("archivo");
    format_ = new QComboBox(body());
    format_->setObjectName("formato");
    for (const auto& f : kFormats)
      format_->addItem(QString::fromStdString(std::string(f.code) + "  " + f.description), QString(f.code));
    fields->addRow("Ingrese el nombre completo del archivo", name_);
    fields->addRow("Formato de exportación", format_);
    bodyLayout()->addLayout(fields);
    addButton("Seleccionar", "Seleccionar", [this] { select(); });
    addMenuAction(Menu::Acciones, "Seleccionar", QKeySequence(Qt::Key_F4), [this] { select(); });
    // Leaving the format field with Tab or Enter confirms.
    format_->installEventFilter(this);
    QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
      if (now == name_) lastField_ = name_;
      else if (now == format_) lastField_ = format_;
    });
    lastField_ = name_;
  }

  std::string filter() const { return filter_; }
  screens::TextField* nameField() const { return name_; }
  QComboBox* formatField() const { return format_; }

 protected:
  void onStart() override {
    if (panelIdShown()) togglePanelId();
    archivo_.clear();
    std::string preset = trimBlanks(preset_);
    if (!preset.empty()) {
      std::string code;
      for (char c : preset) code += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (code == "RTF") {
        format_->addItem("RTF  Riched Text Format (RTF)", QString("RTF"));
        filter_ = "Riched Text Format:RTF";
      } else {
        filter_ = "";
      }
      int at = format_->findData(QString::fromStdString(code));
      if (at < 0) {
        format_->addItem(QString::fromStdString(code), QString::fromStdString(code));
        at = format_->count() - 1;
      }
      format_->setCurrentIndex(at);
      format_->setEnabled(false);
      format_->setStyleSheet("QComboBox:disabled { color: white; }");
    } else {
      format_->setCurrentIndex(0);  // "XLS" at start
    }
    name_->setFocus();
  }

  void confirm() override {
    std::string code = format_->currentData().toString().toStdString();
    std::string ext = code == "XL5" ? "XLS" : code;
    std::string full = xgetFullName(name_->value(), ext);
    if (fileExists(full)) {
      bool yes = hasSession() && messages().ask("NAX", "El archivo " + full + " ya existe, ¿ desea sobreescribirlo ?");
      if (!yes) {
        name_->setValue(full);
        return;
      }
    }
    archivo_ = full;
    formato_ = code;
    closeForm(1);
  }

  bool eventFilter(QObject* o, QEvent* e) override {
    if (o == format_ && e->type() == QEvent::KeyPress) {
      int k = static_cast<QKeyEvent*>(e)->key();
      if (k == Qt::Key_Tab || k == Qt::Key_Return || k == Qt::Key_Enter) {
        confirm();
        return true;
      }
    }
    return Dialog::eventFilter(o, e);
  }

 private:
  void select() {
    if (lastField_ != name_) return;
    name_->setValue(xgetFile(filter_));  // a cancelled dialog leaves the field empty
  }

  std::string& archivo_;
  std::string& formato_;
  std::string preset_;
  std::string filter_;
  screens::TextField* name_ = nullptr;
  QComboBox* format_ = nullptr;
  QWidget* lastField_ = nullptr;
};

}  // namespace

void fillGridMenu(QMenu& menu) {
  menu.addAction("Listar por impresora", [] { xSubfile("PRN"); });
  menu.addAction("Exportar a un archivo", [] { xSubfile(""); });
  menu.addAction("Abrir en Microsoft Excel", [] { xSubfile("MSE"); });
}

void gridmenu(const QPoint& posicion) {
  QMenu menu(screens::Form::active());
  fillGridMenu(menu);
  menu.exec(posicion);
}

void gridmenu() { gridmenu(QCursor::pos()); }

void xSubfile(const std::string& opcion) {
  screens::Form* form = screens::Form::active();
  if (!form) return;
  auto grids = form->ownGrids();
  if (grids.empty()) return;
  screens::Grid& grid = *grids.front();

  std::string archivo, formato = trimBlanks(opcion);
  if (formato.empty()) {
    WExpXLS(archivo, formato);
    if (formato.empty()) return;  // closed without confirming
  }

  // One column per grid column, in the order they show; two captions that
  // make the same name get a number so neither column is lost.
  xbegin();
  std::vector<int> order = grid.displayOrder();
  std::vector<std::string> names;
  std::set<std::string> used;
  for (int c : order) {
    const auto& col = grid.column(c);
    std::string name = xvalatt(col.caption);
    for (int k = 2; used.count(name); ++k) name = xvalatt(col.caption) + "_" + std::to_string(k);
    used.insert(name);
    names.push_back(name);
    const Picture& p = col.picture;
    switch (p.kind) {
      case Picture::Kind::Integer: xnewatt(name, "N", p.width > 0 ? p.width : 12, 0); break;
      case Picture::Kind::Decimal: xnewatt(name, "N", p.width > 0 ? p.width : 16, p.decimals); break;
      case Picture::Kind::Date: xnewatt(name, "D", 8); break;
      case Picture::Kind::DateTime: xnewatt(name, "T", 8); break;
      default: {
        int width = p.width;
        if (width == 0)
          for (int r = 0; r < grid.rowCount(); ++r) width = std::max<int>(width, static_cast<int>(utf8Length(grid.text(r, c))));
        xnewatt(name, "C", std::max(width, 1));
      }
    }
  }
  xend();
  for (int r = 0; r < grid.rowCount(); ++r) {
    xappe();
    for (size_t k = 0; k < order.size(); ++k) {
      int c = order[k];
      Value v = valueOf(grid.cell(r, c));
      if (grid.column(c).picture.kind == Picture::Kind::Text && !v.isText()) v = grid.text(r, c);
      xreplace(names[k], v);
    }
  }
  xexport(archivo, formato);
  xuse();
}

void WExpXLS(std::string& archivo, std::string& formato) {
  ExportPanel panel(archivo, formato);
  panel.run();
}

}  // namespace nax
