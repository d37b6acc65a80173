#include "kernel/screens/tools.h"

#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QMenu>
#include <QPushButton>
#include <QUrl>

#include <map>
#include <memory>

#include "kernel/basics.h"
#include "kernel/desktop.h"
#include "kernel/export_cursor.h"
#include "kernel/screens/grid_menu.h"
#include "kernel/table_reader.h"
#include "kernel/text.h"
#include "platform/core/session.h"
#include "platform/print/listing.h"
#include "platform/print/print_settings.h"
#include "platform/print/raw_printer.h"
#include "platform/screens/grid.h"
#include "platform/screens/qt_messages.h"
#include "platform/screens/tools.h"

namespace nax {
namespace {

std::vector<screens::Grid::Column> textColumns(const std::vector<std::string>& names) {
  std::vector<screens::Grid::Column> cols;
  for (const auto& n : names) cols.push_back({n, screens::Picture::text(), 0});
  return cols;
}

std::vector<screens::Grid::Row> textRows(const std::vector<std::vector<std::string>>& rows) {
  std::vector<screens::Grid::Row> out;
  for (const auto& r : rows) {
    screens::Grid::Row row;
    for (const auto& c : r) row.push_back(c);
    out.push_back(std::move(row));
  }
  return out;
}

void cannotFetch(const std::string& title) {
  if (hasSession() && session().messages) messages().error(title, "No se pudo traer la información");
}

// The template being edited and its dictionary.
struct TemplateSession {
  screens::TextEditorWindow* editor = nullptr;
  TableRows dictionary;
  std::string dictionaryName;
  bool picking = false;
};
TemplateSession*& editing() {
  static TemplateSession* s = nullptr;
  return s;
}

std::map<std::string, PopUpEntries>& popups() {
  static std::map<std::string, PopUpEntries> m;
  return m;
}

}  // namespace

void xbrowse(const std::string& tabla) {
  TableRows t;
  if (!readTable(trimBlanks(tabla), "", t)) {
    cannotFetch("xbrowse");
    return;
  }
  screens::BrowseOptions o;
  o.title = trimBlanks(tabla);
  screens::browse(textColumns(t.columns), textRows(t.rows), o);
}

void xEditFmt(const std::string& plantilla, const std::string& diccionario) {
  TemplateSession s;
  s.dictionaryName = trimBlanks(diccionario);
  if (!readTable(s.dictionaryName, "codigo", s.dictionary)) {
    cannotFetch("xEditFmt");
    return;
  }
  std::string file = trimBlanks(plantilla) + ".fmt";
  screens::TextEditorWindow editor(file, file);
  s.editor = &editor;
  TemplateSession* previous = editing();
  editing() = &s;
  editor.bindKey(QKeySequence(Qt::Key_F4), [] { selitem(); });
  editor.run();
  editing() = previous;
}

void selitem() {
  TemplateSession* s = editing();
  if (!s || s->picking) return;  // F4 does nothing while the picker runs
  s->picking = true;
  screens::BrowseOptions o;
  o.title = s->dictionaryName;
  o.enterAccepts = true;
  int row = screens::browse(textColumns(s->dictionary.columns), textRows(s->dictionary.rows), o);
  if (row >= 0) {
    char32_t answer = screens::promptKey("Siempre o sólo papel Blanco (S|B) -> ");
    const auto& r = s->dictionary.rows[static_cast<size_t>(row)];
    std::string code = r.empty() ? "" : trimBlanks(r[0]);
    int width = r.size() > 3 ? std::atoi(r[3].c_str()) : 0;
    bool always = answer == U'S' || answer == U's';
    std::string open = always ? "[" : "(", close = always ? "]" : ")";
    std::string ref;
    if (width >= 4) {
      std::string body = code.substr(0, static_cast<size_t>(width - 2));
      body.resize(static_cast<size_t>(width - 2), ' ');
      ref = open + body + close;
    } else {
      ref = open + code + close;
    }
    s->editor->insert(ref);
  }
  s->picking = false;
}

void registerPopUp(const std::string& nombre, PopUpEntries entradas) { popups()[trimBlanks(nombre)] = std::move(entradas); }

void xPopUp(const std::string& nombre) {
  auto it = popups().find(trimBlanks(nombre));
  if (it == popups().end()) return;
  QMenu menu(screens::QtMessages::frontWindow());
  for (const auto& [caption, handler] : it->second) {
    auto run = handler;
    menu.addAction(QString::fromStdString(caption), [run] {
      if (run) run();
    });
  }
  menu.exec(QCursor::pos());
}

bool xxprint(const std::string& texto) {
  std::string previous = print::PrintSettings::load().printer();
  if (!print::choosePrinter("Imprimir")) return false;
  bool ok = print::printLines("xxprint", {texto}, print::Output::Printer);
  print::PrintSettings::store("print.printer", previous);  // the default printer again
  return ok;
}

KernelLinks kernelScreens() {
  KernelLinks links;
  links.openWithDesktop = [](const std::string& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
  };
  links.chooseFile = [](const std::string& title, const std::string& types) {
    return screens::chooseFile(types, title, "Seleccionar");
  };
  links.printListing = [](const std::vector<std::string>& lines) {
    if (!print::choosePrinter("Imprimir")) return false;
    return print::printLines("Listado", lines, print::Output::Printer);
  };
  links.browseReport = [](const std::string& title, const std::vector<std::string>& columns,
                          const std::vector<std::vector<std::string>>& rows) {
    screens::BrowseOptions o;
    o.title = title;
    screens::browse(textColumns(columns), textRows(rows), o);
  };
  links.printRaw = [](const std::string& text) {
    print::RawPrinter prn("", kernelLinks().printerNotReady);
    if (!prn.open()) return false;
    prn.write(text);
    return prn.close();
  };
  return links;
}

void gridHeadingMenu(screens::Grid&, int, const QPoint& pos) { gridmenu(pos); }

}  // namespace nax
