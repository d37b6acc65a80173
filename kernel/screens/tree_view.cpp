/*
 * Wraps a Qt tree widget so that a program works with node numbers instead of item pointers. Each
 * item carries its number as data and nodes_ maps the number back to the item; 0 stands for no
 * node, or for the top level when adding. The inner control turns mouse, key and drag events into
 * state such as lastclick, lastbutton and dropdata, and that state is set before the matching hook
 * runs, because the hooks take no arguments. Changes to check boxes made by code are kept apart
 * from the user's by programCheck_. Methods that need an existing node report a missing one
 * through the session's messages instead of throwing to the caller.
 */
#include "kernel/screens/tree_view.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include <stdexcept>

#include "kernel/screens/image_list.h"
#include "platform/core/session.h"

namespace nax {
namespace {

constexpr int kIndexRole = Qt::UserRole;
constexpr int kTagRole = Qt::UserRole + 1;
constexpr int kImageRole = Qt::UserRole + 2;
constexpr int kCheckRole = Qt::UserRole + 3;  // the check state last seen

std::string us(const QString& s) { return s.toStdString(); }
QString qs(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// The tree control: the mouse, key and drag events of the container.
class treeview::Control : public QTreeWidget {
 public:
  explicit Control(treeview* owner) : QTreeWidget(owner), owner_(owner) {}

 protected:
  // The clicked node and button are recorded before the base class runs, since its handling may
  // expand, collapse or check a node and so reach a hook that reads them. Every button but the
  // right one counts as 1.
  void mousePressEvent(QMouseEvent* e) override {
    owner_->lastclick = itemAt(e->position().toPoint());
    owner_->lastbutton = e->button() == Qt::RightButton ? 2 : 1;
    pressed_ = owner_->lastclick;
    QTreeWidget::mousePressEvent(e);
  }
  // A click counts only when press and release fall on the same node, so pressing on one and
  // letting go on another selects nothing.
  void mouseReleaseEvent(QMouseEvent* e) override {
    QTreeWidgetItem* item = itemAt(e->position().toPoint());
    bool onCheck = false;
    if (item && owner_->checkboxes_) {
      QRect r = visualItemRect(item);
      // The first 20 pixels of the row are taken as the check box: with r.left() at 40, a release
      // at x = 55 only toggles the box, while one at x = 60 is a click on the node.
      onCheck = e->position().x() < r.left() + 20;  // the check box, not the label
    }
    QTreeWidget::mouseReleaseEvent(e);
    if (item && item == pressed_ && !onCheck) owner_->nodeClicked(item);
    pressed_ = nullptr;
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    QTreeWidget::mouseDoubleClickEvent(e);
    if (owner_->nodedblclick) owner_->nodedblclick();
  }
  // Resets the button so that a hook run after a key press doesn't see the 2 left by an earlier
  // right click.
  void keyPressEvent(QKeyEvent* e) override {
    owner_->lastbutton = 1;
    QTreeWidget::keyPressEvent(e);
    // The key goes on to the form that holds the tree view.
    e->ignore();
  }
  // The drag carries the tag of the node last pressed, not the items Qt passes in. The caller
  // takes ownership of the returned object.
  QMimeData* mimeData(const QList<QTreeWidgetItem*>&) const override {
    auto* m = new QMimeData;
    m->setText(owner_->lastclick ? owner_->lastclick->data(0, kTagRole).toString() : QString());
    return m;
  }
  QStringList mimeTypes() const override { return {"text/plain"}; }
  void dragEnterEvent(QDragEnterEvent* e) override {
    if (owner_->dnddest && e->mimeData()->hasText()) e->acceptProposedAction();
    else e->ignore();
  }
  // Moves the highlight along with the pointer but leaves selected alone, which is how the
  // highlight can return to the selected node over empty space and when the drag ends.
  void dragMoveEvent(QDragMoveEvent* e) override {
    if (!owner_->dnddest) {
      e->ignore();
      return;
    }
    QTreeWidgetItem* item = itemAt(e->position().toPoint());
    owner_->highlight(item ? item : owner_->node(owner_->selected));
    e->acceptProposedAction();
  }
  // The base class is not called, so the widget moves no items itself; what a drop does is up to
  // the drop hook. dropnode is 0 when the drop lands below the last node.
  void dropEvent(QDropEvent* e) override {
    if (!owner_->dnddest) {
      e->ignore();
      return;
    }
    QTreeWidgetItem* item = itemAt(e->position().toPoint());
    owner_->highlight(item ? item : owner_->node(owner_->selected));
    owner_->dropnode = item ? owner_->indexOf(item) : 0;
    owner_->timer1->stop();
    owner_->timer1->setInterval(0);
    owner_->dropdata = us(e->mimeData()->text());
    e->acceptProposedAction();
    if (owner_->drop) owner_->drop();
  }
  void startDrag(Qt::DropActions actions) override {
    // This call returns only when the drag is over, so the lines after it run after any drop on
    // this same tree.
    QTreeWidget::startDrag(actions);
    // End of the drag: the selected node again, the scrolling stopped.
    owner_->highlight(owner_->node(owner_->selected));
    owner_->timer1->stop();
    owner_->timer1->setInterval(0);
  }

 private:
  treeview* owner_;
  QTreeWidgetItem* pressed_ = nullptr;
};

treeview::treeview(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* control = new Control(this);
  tree = control;
  tree->setHeaderHidden(true);
  tree->setFont(QFont("Arial", 10));
  tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tree->setIconSize(QSize(ImageList::kSize, ImageList::kSize));
  layout->addWidget(tree);
  timer1 = new QTimer(this);
  timer1->setInterval(0);
  // An interval of 0 means that scrolling is off, hence the early return: a Qt timer with interval
  // 0 would otherwise fire continuously. Each tick moves the bar one unit, up when scrolldir is -1
  // and down for any other value.
  QObject::connect(timer1, &QTimer::timeout, this, [this] {
    if (timer1->interval() <= 0) return;
    QScrollBar* bar = tree->verticalScrollBar();
    bar->setValue(bar->value() + (scrolldir == -1 ? -1 : 1));
  });
  QObject::connect(tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
    expanded = indexOf(item);
    if (open) open();
  });
  // Collapsing the selected node counts as a click on it; collapsing another node does nothing
  // here.
  QObject::connect(tree, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
    if (indexOf(item) == selected && selected != 0) {
      selected = indexOf(item);
      if (nodeclick) nodeclick();
    }
  });
  // Qt sends itemChanged for text, icon, font and data changes as well as for checks. The state
  // kept under kCheckRole tells them apart: only a difference from it is a check by the user.
  QObject::connect(tree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) {
    if (programCheck_ || !checkboxes_) return;
    bool on = item->checkState(0) == Qt::Checked;
    if (item->data(0, kCheckRole).toBool() == on) return;  // another change than the check
    // This write sends itemChanged again; the nested call finds both states equal and returns, so
    // the recursion ends there.
    item->setData(0, kCheckRole, on);
    // A check by the user.
    lastclick = item;
    // check() works quietly, so spreading to a whole subtree still leads to a single nodecheck
    // call.
    if (checkauto == 1) check(indexOf(item), on, 1, 1);
    if (nodecheck) nodecheck();
  });
}

treeview::~treeview() = default;

int treeview::indexOf(const QTreeWidgetItem* item) const { return item ? item->data(0, kIndexRole).toInt() : 0; }

QTreeWidgetItem* treeview::node(int n) const {
  auto it = nodes_.find(n);
  return it == nodes_.end() ? nullptr : it->second;
}

// For use inside a try block: the public methods catch the exception and pass its text to
// report().
QTreeWidgetItem* treeview::require(int n, const char* method) const {
  QTreeWidgetItem* item = node(n);
  if (!item) throw std::runtime_error(std::string(method) + ": no existe el nodo " + std::to_string(n));
  return item;
}

void treeview::report(const char* method, const std::string& message) const {
  if (hasSession() && session().messages) messages().error("NAX", std::string("nax.treeview.") + method + " -> " + message);
}

void treeview::highlight(QTreeWidgetItem* item) {
  if (item) tree->setCurrentItem(item);
}

// selected is updated before the hooks run, so they can read the new node from it.
void treeview::nodeClicked(QTreeWidgetItem* item) {
  highlight(item);
  selected = indexOf(item);
  if (lastbutton == 1 && nodeclick) nodeclick();
  if (lastbutton == 2 && noderightclick) noderightclick();
}

// Deletes the items and starts numbering again at 1, so an index kept from before may later name a
// different node.
void treeview::clear() {
  tree->clear();
  nodes_.clear();
  nextIndex_ = 1;
  selected = 0;
  replications = 0;
  lastclick = nullptr;
}

// With an image list present, an unknown key is split at its first dot and given to overlay, so
// "folder.lock" becomes "folder" and "lock"; without a dot it falls back to "none". The resulting
// key is stored, and that is what getnodeimage returns and replicate copies.
void treeview::applyIcon(QTreeWidgetItem* item, const std::string& key) {
  std::string k = key;
  if (getImageList() && !existeIcono(k)) {
    size_t dot = k.find('.');
    if (dot != std::string::npos) overlay(k.substr(0, dot), k.substr(dot + 1));  // "fondo.frente"
    else k = "none";
  }
  item->setData(0, kImageRole, qs(k));
  if (getImageList()) item->setIcon(0, QIcon(getIcono(k)));
}

// Returns 0 on failure. The parent is looked up before an item is created, so an unknown padre
// leaves the tree unchanged.
int treeview::add(int padre, const std::string&, const std::string& texto, const std::string& icono,
                  const std::string& extra, const Value& bold) {
  try {
    QTreeWidgetItem* parentItem = padre == 0 ? nullptr : require(padre, "add");
    auto* item = parentItem ? new QTreeWidgetItem(parentItem) : new QTreeWidgetItem(tree);
    // Numbers only grow until clear(), so the index of a removed node is not given to a new one.
    int index = nextIndex_++;
    nodes_[index] = item;
    programCheck_ = true;
    item->setText(0, qs(texto));
    item->setData(0, kIndexRole, index);
    item->setData(0, kTagRole, qs(extra));
    if (checkboxes_) setCheckQuiet(item, false);
    programCheck_ = false;
    applyIcon(item, icono);
    // Any value that isn't empty makes the text bold.
    if (!bold.empty()) {
      QFont f = item->font(0);
      f.setBold(true);
      item->setFont(0, f);
    }
    return index;
  } catch (const std::exception& e) {
    // The flag must not stay set after an error, or later checks by the user would be ignored.
    programCheck_ = false;
    report("add", e.what());
    return 0;
  }
}

// Copies text, image key, tag and bold, but not the check state: the copy starts unchecked.
int treeview::copyOf(int source, int destination) {
  QTreeWidgetItem* s = require(source, "replicate");
  return add(destination, "", us(s->text(0)), us(s->data(0, kImageRole).toString()), us(s->data(0, kTagRole).toString()),
             s->font(0).bold() ? Value(true) : Value());
}

// Walks the subtree with two stacks kept in step: pila1 holds a source node and pila2 the node
// that receives copies of its children. Say node 3 has children 4 and 5, the next index is 8, and
// 3 is copied under 1. With raiz "S", 3 becomes 8, its children become 9 and 10 under 8, and 8 is
// returned. Otherwise the children become 8 and 9 directly under 1, and 1 is returned.
int treeview::replicate(int origen, int destino, const std::string& raiz, const Value&) {
  try {
    ++replications;
    pila1.empty();
    pila2.empty();
    require(origen, "replicate");
    pila1.push(origen);
    int top = destino;
    if (raiz == "S") {
      top = copyOf(origen, destino);
      pila2.push(top);
    } else {
      pila2.push(destino);
    }
    while (!pila1.isempty()) {
      int src = static_cast<int>(pila1.pop().number().toInteger());
      int dst = static_cast<int>(pila2.pop().number().toInteger());
      QTreeWidgetItem* s = require(src, "replicate");
      // All children of a node are copied before any of them is descended into, which keeps
      // siblings in their order.
      for (int c = 0; c < s->childCount(); ++c) {
        int child = indexOf(s->child(c));
        int copy = copyOf(child, dst);
        pila1.push(child);
        pila2.push(copy);
      }
    }
    return raiz == "S" ? top : destino;
  } catch (const std::exception& e) {
    report("replicate", e.what());
    return 0;
  }
}

void treeview::expand(int n) {
  try {
    require(n, "expand")->setExpanded(true);
  } catch (const std::exception& e) {
    report("expand", e.what());
  }
}

void treeview::collapse(int n) {
  try {
    require(n, "collapse")->setExpanded(false);
  } catch (const std::exception& e) {
    report("collapse", e.what());
  }
}

// Opens the ancestors so the node can be seen; it neither selects nor expands the node itself.
void treeview::goto_(int n) {
  try {
    QTreeWidgetItem* item = require(n, "goto");
    for (QTreeWidgetItem* p = item->parent(); p; p = p->parent()) p->setExpanded(true);
    tree->scrollToItem(item);
  } catch (const std::exception& e) {
    report("goto", e.what());
  }
}

// The reading methods answer an unknown node with an empty or zero result and report nothing,
// unlike those that change a node.
std::string treeview::extra(int n) const {
  if (n == 0) return "";
  QTreeWidgetItem* item = node(n);
  return item ? us(item->data(0, kTagRole).toString()) : "";
}

void treeview::setextra(int n, const std::string& v) {
  try {
    require(n, "setextra")->setData(0, kTagRole, qs(v));
  } catch (const std::exception& e) {
    report("setextra", e.what());
  }
}

std::string treeview::getnodetext(int n) const {
  QTreeWidgetItem* item = node(n);
  return item ? us(item->text(0)) : "";
}

void treeview::setnodetext(int n, const std::string& texto) {
  try {
    require(n, "setnodetext")->setText(0, qs(texto));
  } catch (const std::exception& e) {
    report("setnodetext", e.what());
  }
}

std::string treeview::getnodeimage(int n) const {
  QTreeWidgetItem* item = node(n);
  return item ? us(item->data(0, kImageRole).toString()) : "";
}

// 0 both for a top-level node and for an unknown one.
int treeview::nparent(int n) const {
  QTreeWidgetItem* item = node(n);
  return item ? indexOf(item->parent()) : 0;
}

int treeview::children(int n) const {
  QTreeWidgetItem* item = node(n);
  return item ? item->childCount() : 0;
}

int treeview::firstchild(int n) const {
  QTreeWidgetItem* item = node(n);
  return item && item->childCount() ? indexOf(item->child(0)) : 0;
}

// Deleting an item also destroys its descendants, so the whole subtree is first taken out of
// nodes_, and lastclick and selected are cleared if they pointed into it. Doing this after the
// delete would read freed items.
void treeview::remove(int n) {
  try {
    QTreeWidgetItem* item = require(n, "remove");
    std::vector<QTreeWidgetItem*> todo{item};
    while (!todo.empty()) {
      QTreeWidgetItem* i = todo.back();
      todo.pop_back();
      nodes_.erase(indexOf(i));
      if (lastclick == i) lastclick = nullptr;
      for (int c = 0; c < i->childCount(); ++c) todo.push_back(i->child(c));
    }
    if (!node(selected)) selected = 0;
    delete item;
  } catch (const std::exception& e) {
    report("remove", e.what());
  }
}

bool treeview::ischecked(int n) const {
  QTreeWidgetItem* item = node(n);
  return item && item->checkState(0) == Qt::Checked;
}

// Sets the box and the remembered state together, with the signal handler muted. The former flag
// is restored rather than cleared because add() calls this while it has the flag set itself.
void treeview::setCheckQuiet(QTreeWidgetItem* item, bool on) {
  bool was = programCheck_;
  programCheck_ = true;
  item->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
  item->setData(0, kCheckRole, on);
  programCheck_ = was;
}

// down and up are switches: any value that isn't empty turns them on. The recursion passes an
// empty up, since the ancestors need clearing only once, from the node where the call began.
void treeview::check(int n, bool checked, const Value& down, const Value& up) {
  try {
    QTreeWidgetItem* item = require(n, "check");
    setCheckQuiet(item, checked);
    if (!down.empty())
      for (int c = 0; c < item->childCount(); ++c) check(indexOf(item->child(c)), checked, down, Value());
    // Unchecking clears every ancestor; checking never checks them.
    if (!up.empty() && !checked)
      for (QTreeWidgetItem* p = item->parent(); p; p = p->parent()) setCheckQuiet(p, false);
  } catch (const std::exception& e) {
    report("check", e.what());
  }
}

// Qt draws a box only for items that have a check state, so switching on gives every node one and
// switching off removes it.
void treeview::setCheckboxes(int on) {
  checkboxes_ = on == 1;
  for (auto& [i, item] : nodes_) {
    if (checkboxes_) setCheckQuiet(item, item->checkState(0) == Qt::Checked);
    else item->setData(0, Qt::CheckStateRole, QVariant());
  }
}

void treeview::setdragdrop(const Value& origen, const Value& destino) {
  dndsource = !origen.empty();
  dnddest = !destino.empty();
  tree->setDragEnabled(dndsource);
  tree->setAcceptDrops(dnddest);
  tree->viewport()->setAcceptDrops(dnddest);
  tree->setDropIndicatorShown(dnddest);
  tree->setDragDropMode(dndsource && dnddest ? QAbstractItemView::DragDrop
                        : dndsource          ? QAbstractItemView::DragOnly
                        : dnddest            ? QAbstractItemView::DropOnly
                                             : QAbstractItemView::NoDragDrop);
}

}  // namespace nax
