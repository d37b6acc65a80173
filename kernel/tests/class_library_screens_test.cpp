// The class library's screen components on the offscreen platform: progress
// window, image list, tree view (copies, checks, clicks, drops), key timer
// and chart.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QTest>
#include <QVBoxLayout>

#include "kernel/screens/chart.h"
#include "kernel/screens/image_list.h"
#include "kernel/screens/key_timer.h"
#include "kernel/screens/progress_window.h"
#include "kernel/screens/tree_view.h"
#include "platform/core/session.h"
#include "platform/screens/testing/gui_test.h"
#include "platform/testing/headless_session.h"

namespace {

using nax::Value;

// A solid fill makes the image recognisable from one sampled pixel, which is how the overlay test
// below tells which icon ended up on top.
QPixmap filled(QColor c) {
  QPixmap p(16, 16);
  p.fill(c);
  return p;
}

class ScreenPieces : public ::testing::Test {
 protected:
  void SetUp() override {
    nax::iniciarIconos();
    nax::getImageList()->add("carpeta", filled(Qt::yellow));
    nax::getImageList()->add("candado", filled(Qt::red));
    // The third argument is the icon's tag. It keeps this icon out of getIconos unless the caller
    // passes "S", so the same list counts 3 or 4.
    nax::getImageList()->add("temporal", filled(Qt::blue), "tmp");
  }
  nax::testing::HeadlessSession headless_;
};

TEST_F(ScreenPieces, ProgressWindowShowsZeroAsOne) {
  nax::barra_de_progreso w;
  EXPECT_EQ(w.windowTitle(), "Form1");
  EXPECT_FALSE(w.windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(w.windowFlags() & Qt::WindowMinMaxButtonsHint);
  w.set_max(50);
  // Zero is raised to 1, while 25 is kept as given because it lies inside the maximum of 50 set
  // just before.
  w.set_progress(0);
  EXPECT_EQ(w.barra->value(), 1);
  w.set_progress(25);
  EXPECT_EQ(w.barra->value(), 25);
  w.set_title("Actualizando");
  EXPECT_EQ(w.windowTitle(), "Actualizando");
}

TEST_F(ScreenPieces, ImageListKeysTagsAndOverlays) {
  // Trailing blanks are not part of the key, so padded text finds the same icon.
  EXPECT_EQ(nax::existeIcono("carpeta   "), 1);
  EXPECT_EQ(nax::existeIcono("nada"), 0);
  nax::array keys;
  int n = 0;
  nax::getIconos(keys, n);
  EXPECT_EQ(n, 3);  // none, carpeta, candado: the tagged one is left out
  // The array has more rows than icons: 5 rows for 3 keys. A caller must loop up to n and not up
  // to rows().
  EXPECT_EQ(keys.rows(), 5);
  EXPECT_EQ(keys.getText(2, 1), "carpeta");
  nax::getIconos(keys, n, "S");
  EXPECT_EQ(n, 4);
  // The combined icon is stored under both keys joined by a point, after the trailing blank of the
  // first is dropped.
  nax::overlay("carpeta ", "candado");
  EXPECT_EQ(nax::existeIcono("carpeta.candado"), 1);
  // The centre pixel is red and not yellow, so the second icon is drawn over the first.
  EXPECT_EQ(nax::getIcono("carpeta.candado").toImage().pixelColor(8, 8), QColor(Qt::red));
  // An inch has 1440 twips. At 96 dots per inch, 96 pixels give 1440 * 96 / 96 = 1440; at 120 they
  // give 1152. The expected value rounds the screen's resolution before an integer division, so
  // convertPixelsToTwips has to agree with that order.
  long twips = nax::convertPixelsToTwips(96, 0);
  EXPECT_EQ(twips, 1440L * 96 / std::lround(QGuiApplication::primaryScreen()->logicalDotsPerInchX()));
}

// A subtree copy takes exactly the node's children, in order, with their
// own subtrees, whatever was added between them.
TEST_F(ScreenPieces, TreeCopiesASubtreeExactly) {
  nax::treeview t;
  // Parent 0 puts a node at the top level. The number returned by add is the handle that the other
  // calls take, and the final "S" makes the text bold, which the copy must keep.
  int a = t.add(0, "", "A", "carpeta", "tagA", "S");
  int a1 = t.add(a, "", "A1", "carpeta", "t1");
  int b = t.add(0, "", "B", "carpeta");
  // A2 is added after B on purpose: the children of A do not have consecutive handles, so a copy
  // that walked a range of handles would pick up B or miss A2.
  int a2 = t.add(a, "", "A2", "candado", "t2");
  t.add(a1, "", "A1x", "carpeta", "t1x");
  t.add(b, "", "B1", "carpeta");
  int dest = t.add(0, "", "Destino", "carpeta");
  EXPECT_EQ(t.count(), 7);
  // With "S" the node itself is copied as well, and the handle of the new top node is returned.
  // Four nodes are added (A, A1, A1x, A2), taking the count from 7 to 11.
  int top = t.replicate(a, dest, "S");
  EXPECT_EQ(t.replications, 1);
  EXPECT_EQ(t.nparent(top), dest);
  EXPECT_EQ(t.getnodetext(top), "A");
  EXPECT_EQ(t.extra(top), "tagA");
  EXPECT_TRUE(t.node(top)->font(0).bold());
  ASSERT_EQ(t.children(top), 2);
  int c1 = t.firstchild(top);
  EXPECT_EQ(t.getnodetext(c1), "A1");
  EXPECT_EQ(t.getnodetext(t.indexOf(t.node(top)->child(1))), "A2");
  EXPECT_EQ(t.getnodeimage(t.indexOf(t.node(top)->child(1))), "candado");
  ASSERT_EQ(t.children(c1), 1);
  EXPECT_EQ(t.getnodetext(t.firstchild(c1)), "A1x");
  EXPECT_EQ(t.count(), 11);
  // Without "S" the children go straight under the destination.
  EXPECT_EQ(t.replicate(a1, b, ""), b);
  // B held B1 and now also holds the copy of A1x, the only child of A1. That makes 12 nodes in the
  // tree before the removal below.
  EXPECT_EQ(t.children(b), 2);
  EXPECT_EQ(t.nparent(a2), a);
  t.remove(a);
  // Removing a node takes its descendants with it, and their handles then give a null node, so a
  // handle kept by a caller must be checked after a removal.
  EXPECT_EQ(t.node(a1), nullptr);
  EXPECT_EQ(t.count(), 8);  // A, A1, A1x and A2 went; the copies stay
  t.clear();
  EXPECT_EQ(t.count(), 0);
  EXPECT_EQ(t.replications, 0);
}

TEST_F(ScreenPieces, TreeIconsFallBackToOverlaysOrNone) {
  nax::treeview t;
  // The combined key is not registered yet, but both of its halves are, so add builds the overlay
  // and leaves it in the image list for later use.
  int n = t.add(0, "", "x", "carpeta.candado");
  EXPECT_EQ(t.getnodeimage(n), "carpeta.candado");
  EXPECT_EQ(nax::existeIcono("carpeta.candado"), 1);
  int m = t.add(0, "", "y", "inexistente");
  EXPECT_EQ(t.getnodeimage(m), "none");
  // An unknown parent creates nothing: add returns 0, the number that also means "no parent", and
  // reports the failure as a message. A caller that passes this 0 on as a parent would add at the
  // top level.
  EXPECT_EQ(t.add(99, "", "huérfano", "carpeta"), 0);
  EXPECT_TRUE(headless_.messages.saw("nax.treeview.add -> "));
}

// Unchecking a leaf with spreading up clears its ancestors; checking it
// leaves them as they were; spreading down takes the whole subtree.
TEST_F(ScreenPieces, TreeChecksSpread) {
  nax::treeview t;
  t.setCheckboxes(1);
  int root = t.add(0, "", "R", "carpeta");
  int mid = t.add(root, "", "M", "carpeta");
  int leaf = t.add(mid, "", "L", "carpeta");
  int other = t.add(mid, "", "O", "carpeta");
  // The third argument spreads the check down and the fourth spreads it up; an empty Value leaves
  // that direction off.
  t.check(root, true, 1);
  for (int n : {root, mid, leaf, other}) EXPECT_TRUE(t.ischecked(n)) << n;
  t.check(leaf, false, Value(), 1);
  EXPECT_FALSE(t.ischecked(leaf));
  EXPECT_FALSE(t.ischecked(mid));
  EXPECT_FALSE(t.ischecked(root));
  // Spreading up touches ancestors only, so the sibling of the leaf keeps its check.
  EXPECT_TRUE(t.ischecked(other));
  t.check(leaf, true, Value(), 1);
  EXPECT_FALSE(t.ischecked(mid));  // checking never checks ancestors

  // A check by the user spreads when checkauto is 1, then nodecheck runs.
  int checks = 0;
  t.nodecheck = [&] { ++checks; };
  t.checkauto = 1;
  // Changing the item directly, without t.check, takes the path of a user's click: the tree
  // notices the change, spreads it and then calls nodecheck.
  t.node(mid)->setCheckState(0, Qt::Checked);
  EXPECT_EQ(checks, 1);
  EXPECT_EQ(t.lastclicked(), mid);
  EXPECT_TRUE(t.ischecked(other));
  t.node(other)->setCheckState(0, Qt::Unchecked);
  EXPECT_FALSE(t.ischecked(mid));
  EXPECT_FALSE(t.ischecked(root));
  // Unchecking this node also changed mid and root, yet the count rose by one. Changes made by the
  // spreading must not call nodecheck again.
  EXPECT_EQ(checks, 2);
  // Qt announces a new text and a new check state through the same item change signal, so the
  // handler has to tell them apart.
  t.setnodetext(other, "otro");  // not a check
  EXPECT_EQ(checks, 2);
}

TEST_F(ScreenPieces, TreeClicksAndDrops) {
  QWidget holder;
  auto* layout = new QVBoxLayout(&holder);
  auto* t = new nax::treeview(&holder);
  layout->addWidget(t);
  holder.resize(300, 300);
  holder.show();
  int r = t->add(0, "", "Raíz", "carpeta", "RAIZ");
  int h = t->add(r, "", "Hijo", "carpeta", "HIJO");
  // A node inside a collapsed parent has no visible rectangle, so the parent is expanded before
  // the click position of the child is computed.
  t->expand(r);
  EXPECT_EQ(t->expanded, r);
  int clicks = 0, rights = 0, drops = 0;
  t->nodeclick = [&] { ++clicks; };
  t->noderightclick = [&] { ++rights; };
  t->drop = [&] { ++drops; };
  QRect rect = t->tree->visualItemRect(t->node(h));
  // Item rectangles are in viewport coordinates, so the mouse events go to the viewport and not to
  // the tree widget.
  QTest::mouseClick(t->tree->viewport(), Qt::LeftButton, {}, rect.center());
  EXPECT_EQ(t->selected, h);
  EXPECT_EQ(t->lastclicked(), h);
  EXPECT_EQ(clicks, 1);
  QTest::mouseClick(t->tree->viewport(), Qt::RightButton, {}, t->tree->visualItemRect(t->node(r)).center());
  EXPECT_EQ(t->lastbutton, 2);
  EXPECT_EQ(rights, 1);
  // The right button selects the node under it too, so a context menu acts on the node that was
  // pressed.
  EXPECT_EQ(t->selected, r);

  // A drag offers the tag of the node last pressed.
  auto* mime = t->tree->model()->mimeData({});
  delete mime;
  // The first argument makes the tree a source of drags and the second a target for drops; each is
  // switched by itself.
  t->setdragdrop("S", "S");
  EXPECT_TRUE(t->dndsource);
  EXPECT_TRUE(t->dnddest);
  QMimeData data;
  data.setText("PRODUCTO 42");
  // Qt delivers a drop only as the end of an enter, move, drop sequence, so all three events are
  // sent at the same point. They share the one QMimeData, which has to outlive them.
  auto dropAt = [&](QPoint at) {
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(t->tree->viewport(), &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(t->tree->viewport(), &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(t->tree->viewport(), &drop);
  };
  dropAt(t->tree->visualItemRect(t->node(h)).center());
  EXPECT_EQ(drops, 1);
  EXPECT_EQ(t->dropnode, h);
  EXPECT_EQ(t->dropdata, "PRODUCTO 42");
  // A drop on the empty area is still accepted and calls the handler, with dropnode at 0. Handlers
  // must allow for that value.
  dropAt(QPoint(5, t->tree->viewport()->height() - 5));  // below every node
  EXPECT_EQ(drops, 2);
  EXPECT_EQ(t->dropnode, 0);
  // Not a drop target: nothing is taken.
  t->setdragdrop("S", nax::Value());
  dropAt(t->tree->visualItemRect(t->node(h)).center());
  EXPECT_EQ(drops, 2);
  nax::screens::testing::saveScreenshot(&holder, "kernel_treeview");
}

TEST_F(ScreenPieces, KeyTimerTypesItsKeysOnce) {
  QWidget w;
  auto* edit = new QLineEdit(&w);
  w.show();
  w.activateWindow();
  edit->setFocus();
  // The keys go to whatever holds the focus, so pending events are processed first to let the
  // activation and the focus take effect.
  QApplication::processEvents();
  nax::naxtimer timer;
  // start only arms the timer. Nothing is typed until the event loop runs, which is why the edit
  // is still empty two lines below.
  timer.start("abc", 20);
  EXPECT_EQ(timer.estado, 1);
  EXPECT_EQ(edit->text(), "");
  // 200 ms covers several 20 ms intervals, so a timer that failed to stop after its first run
  // would leave "abc" repeated in the edit.
  nax::screens::testing::wait(200);
  EXPECT_EQ(timer.estado, 0);
  EXPECT_FALSE(timer.isActive());
  EXPECT_EQ(timer.interval(), 0);
  EXPECT_EQ(edit->text(), "abc");
}

// A chart fed from an array: labels, series, a missing value by the null
// flag, colours, the second axis, and a click on a point.
TEST_F(ScreenPieces, ChartTakesItsDataFromAnArray) {
  nax::naxGraph g;
  g.resize(480, 320);
  nax::array a = nax::xarray(3, 4);
  // Each row holds a label, one value for each series and, in the last column, the flag for
  // missing values.
  nax::xassign(a, 1, "Enero", nax::Decimal("100.5"), nax::Decimal(20), 0);
  nax::xassign(a, 2, "Febrero", nax::Decimal("80"), nax::Decimal(25), 2);  // series 2 missing
  nax::xassign(a, 3, "Marzo", nax::Decimal("120"), nax::Decimal(15), 0);
  g.setChartData(a, 3, 1, std::nullopt, "S");
  EXPECT_EQ(g.rowCount(), 3);
  EXPECT_EQ(g.seriesCount(), 2);
  EXPECT_EQ(g.rowLabel(2), "Febrero");
  EXPECT_EQ(g.value(1, 1), nax::Decimal("100.5"));
  // The array does hold 25 here. The flag of that row wins over the number, and the point has no
  // value at all, which is different from zero.
  EXPECT_FALSE(g.value(2, 2).has_value());
  // The colour number carries red in its lowest byte: 255 is pure red, while 256 * 255 = 65280
  // fills only the second byte.
  g.setSeriesAttributes(1, "Ventas", Value(), "S", 255);
  g.setSeriesAttributes(2, "Cuotas", "S", Value(), 256 * 255, Value(), "S");
  EXPECT_EQ(g.seriesAt(1).color, QColor(255, 0, 0));
  EXPECT_FALSE(g.seriesAt(1).markers);  // no marker asked and more than one point
  EXPECT_TRUE(g.seriesAt(1).line);
  EXPECT_TRUE(g.seriesAt(2).secondary);
  EXPECT_TRUE(g.seriesAt(2).markers);
  EXPECT_FALSE(g.seriesAt(2).line);
  g.setTitle("Flujo");
  g.setLegendVisible("S");
  g.setAxisTitle(1, "Pesos");
  g.show();
  QImage shot = g.grab().toImage();
  // The whole picture is searched for one exact pixel, as smoothing blends the edges of a line
  // with the background. Series 1 has no markers, so the red can come from its line.
  bool red = false;
  for (int y = 0; y < shot.height() && !red; ++y)
    for (int x = 0; x < shot.width() && !red; ++x) red = shot.pixelColor(x, y) == QColor(255, 0, 0);
  EXPECT_TRUE(red);
  nax::screens::testing::saveScreenshot(&g, "kernel_chart");

  int selected = 0, activated = 0;
  g.pointSelectedEvent = [&] { ++selected; };
  g.pointActivatedEvent = [&] { ++activated; };
  // pointPosition takes the series first and the point second, in widget coordinates that can be
  // clicked directly. Series 2 is missing at point 2, so point 3 is used.
  QPoint at = g.pointPosition(2, 3).toPoint();
  QTest::mouseClick(&g, Qt::LeftButton, {}, at);
  EXPECT_EQ(selected, 1);
  EXPECT_EQ(g.series, 2);
  EXPECT_EQ(g.point, 3);
  // A double click also sends ordinary presses, so only the activation count is checked here and
  // not the selection count.
  QTest::mouseDClick(&g, Qt::LeftButton, {}, g.pointPosition(1, 1).toPoint());
  EXPECT_EQ(activated, 1);
  EXPECT_EQ(g.series, 1);
  g.Init();
  EXPECT_EQ(g.rowCount(), 0);
}

TEST_F(ScreenPieces, FindsAFormByItsTag) {
  QWidget a, b;
  a.setProperty("tag", "VENTAS-01");
  b.setProperty("tag", "COMPRAS");
  a.show();
  b.show();
  // The beginning of a tag is enough: "VENTAS" finds the form tagged "VENTAS-01". With no match
  // the result is null, so callers must test it.
  EXPECT_EQ(nax::findFormByTag("VENTAS"), &a);
  EXPECT_EQ(nax::findFormByTag("COMPRAS"), &b);
  EXPECT_EQ(nax::findFormByTag("STOCK"), nullptr);
}

}  // namespace
