// The tree view component: nodes named by their index (their number in
// order of creation), each with a text, an image and a selected image from
// the program-wide image list, a tag the program attaches, bold and checked
// flags; subtree copies, check spreading, drag and drop of tags, and hooks
// the holding screen fills. `goto` is a word of the language, so that method
// is goto_.
#pragma once

#include <functional>
#include <map>
#include <string>

#include <QTimer>
#include <QTreeWidget>
#include <QWidget>

#include "kernel/class_library.h"
#include "kernel/value.h"

namespace nax {

class treeview : public QWidget {
 public:
  explicit treeview(QWidget* parent = nullptr);
  ~treeview() override;

  void clear();
  // A node with that text as the last child of padre (a top-level node when
  // padre is 0); clave is not used. The new node's index.
  int add(int padre, const std::string& clave, const std::string& texto, const std::string& icono,
          const std::string& extra = "", const Value& bold = Value());
  // Copies the subtree of origen under destino; the copy's top node when
  // raiz is "S", else destino.
  int replicate(int origen, int destino, const std::string& raiz = "", const Value& ind = Value());
  void expand(int n);
  void collapse(int n);
  void goto_(int n);
  QTreeWidgetItem* node(int n) const;
  std::string extra(int n) const;
  void setextra(int n, const std::string& v);
  std::string getnodetext(int n) const;
  void setnodetext(int n, const std::string& texto);
  std::string getnodeimage(int n) const;
  int nparent(int n) const;
  int children(int n) const;
  int firstchild(int n) const;
  void remove(int n);
  bool ischecked(int n) const;
  void check(int n, bool checked, const Value& down = Value(), const Value& up = Value());
  void setdragdrop(const Value& origen, const Value& destino);
  virtual void loadobj(const Value&) {}
  virtual void initlevel(const Value&) {}

  // Hooks the holding screen fills.
  std::function<void()> nodeclick, noderightclick, nodedblclick, nodecheck, open, drop;

  QTreeWidget* tree = nullptr;
  stack pila1, pila2;
  QTimer* timer1 = nullptr;
  int selected = 0;
  int expanded = 0;
  QTreeWidgetItem* lastclick = nullptr;
  int lastbutton = 1;
  int replications = 0;
  bool dndsource = false;
  bool dnddest = false;
  int checkauto = 0;
  int dropnode = 0;
  std::string dropdata;
  int scrolldir = 0;

  int lastclicked() const { return indexOf(lastclick); }
  bool checkboxes() const { return checkboxes_; }
  void setCheckboxes(int on);
  int count() const { return static_cast<int>(nodes_.size()); }
  int listcount() const { return count(); }
  int indexOf(const QTreeWidgetItem* item) const;

 private:
  class Control;
  friend class Control;
  QTreeWidgetItem* require(int n, const char* method) const;
  void report(const char* method, const std::string& message) const;
  void applyIcon(QTreeWidgetItem* item, const std::string& key);
  int copyOf(int source, int destination);
  void setCheckQuiet(QTreeWidgetItem* item, bool on);
  void highlight(QTreeWidgetItem* item);
  void nodeClicked(QTreeWidgetItem* item);

  std::map<int, QTreeWidgetItem*> nodes_;
  int nextIndex_ = 1;
  bool checkboxes_ = false;
  bool programCheck_ = false;
};

}  // namespace nax
