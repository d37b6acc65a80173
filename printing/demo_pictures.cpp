// The demo's pictures of the printouts: the logo of each branch in the
// station's product-photo folder, which every A4 printout of the branch
// carries at its top left, and the ticket logo "logotick.jpg" of the
// working folder, which heads both ticket copies. Drawn here with shapes
// only (no text: the demo is loaded without a display), so the demo's
// printouts show a picture wherever they place one.
#include "printing/demo_pictures.h"

#include <unistd.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRect>
#include <filesystem>
#include <string>

#include "platform/db/connection.h"
#include "printing/print_lookups.h"

namespace nax::printing {
namespace {

namespace fs = std::filesystem;

const QColor kInk(20, 84, 150), kLeaf(46, 139, 87), kGround(255, 255, 255);

// Two rings joined under a roof: the cooperative's mark, in a square of
// `side` pixels at (x, y).
void drawMark(QPainter& p, int x, int y, int side) {
  p.setPen(QPen(kInk, side / 12.0));
  p.setBrush(Qt::NoBrush);
  const int ring = side * 5 / 12;
  p.drawEllipse(x + side / 12, y + side * 5 / 12, ring, ring);
  p.drawEllipse(x + side / 2, y + side * 5 / 12, ring, ring);
  QPainterPath roof;
  roof.moveTo(x + side / 12.0, y + side * 5 / 12.0);
  roof.lineTo(x + side / 2.0, y + side / 12.0);
  roof.lineTo(x + side * 11 / 12.0, y + side * 5 / 12.0);
  p.setPen(QPen(kLeaf, side / 12.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(roof);
}

// Bars in place of the company's name, `rows` of them under one another.
void drawBars(QPainter& p, int x, int y, int width, int height, int rows) {
  p.setPen(Qt::NoPen);
  const int step = height / rows;
  for (int i = 0; i < rows; ++i) {
    p.setBrush(i == 0 ? kInk : kLeaf);
    p.drawRoundedRect(x, y + i * step + step / 6, i == 0 ? width : width * 2 / 3, step * 2 / 3, step / 4, step / 4);
  }
}

// Written aside and renamed into place, so a printout reading the folder
// meanwhile never meets half a picture. A folder that cannot be written
// leaves the demo without the picture: the printouts then print without it.
void save(const QImage& picture, const fs::path& path, const char* format) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  if (ec) return;
  const fs::path aside = path.string() + "." + std::to_string(::getpid()) + ".tmp";
  if (!picture.save(QString::fromStdString(aside.string()), format)) return;
  fs::rename(aside, path, ec);
  if (ec) fs::remove(aside, ec);
}

// A white picture with the mark in the square `mark` and two bars in `bars`.
QImage picture(int width, int height, const QRect& mark, const QRect& bars) {
  QImage out(width, height, QImage::Format_RGB32);
  out.fill(kGround);
  QPainter p(&out);
  p.setRenderHint(QPainter::Antialiasing);
  drawMark(p, mark.x(), mark.y(), mark.width());
  drawBars(p, bars.x(), bars.y(), bars.width(), bars.height(), 2);
  return out;
}

QImage demoBranchLogo() {
  // The A4 printouts place it in a box of about 10 by 7.
  return picture(400, 280, {110, 20, 180, 180}, {60, 210, 280, 60});
}

QImage demoTicketLogo() {
  // The roll's heading, about four times as wide as high.
  return picture(480, 120, {10, 5, 110, 110}, {140, 20, 320, 80});
}

}  // namespace

void demoPictures(demo::Context& ctx) {
  if (ctx.folder.empty()) return;
  ctx.say("logos de los impresos");
  std::string photos;
  Ppathimag(kProductPhotos, photos);
  // A folder setting of the station is used as it stands; without one the
  // folder lies under the working folder, as the printouts look for it.
  const fs::path base(ctx.folder);
  auto& branches = ctx.db.stmt("demoPictures:1", "SELECT SucuCod FROM SUCU ORDER BY SucuCod");
  const QImage logo = demoBranchLogo();
  for (int rc = branches.exec(); rc == db::kOk; rc = branches.next())
    save(logo, base / photos / ("logo" + std::to_string(branches.num(0)) + ".bmp"), "BMP");
  branches.close();
  save(demoTicketLogo(), base / "logotick.jpg", "JPG");
}

}  // namespace nax::printing
