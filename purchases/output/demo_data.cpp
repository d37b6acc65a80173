/*
 * Fills a demo database in one straight pass of inserts and updates through the context. The
 * updates of preferences, company, user and suppliers need rows that are already there, while
 * documents, events and subscriptions are new rows. Each document's head goes in before its lines,
 * and the last-line and last-text numbers in the head have to agree with the rows that follow.
 * Document dates are reckoned from the context's today, so the data does not age. The last step
 * works on the disk, and only when the context names a folder.
 */
#include "purchases/output/demo_data.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/db/demo.h"
#include "platform/money/decimal.h"

namespace nax::purchases::output {

namespace {
// Supplier numbers that must already exist in ACREED: this step only updates their addresses. The
// documents below all belong to kLocal.
constexpr int kLocal = 502, kSouth = 504, kDollar = 503;
constexpr int kOrder = 20, kShipment = 1, kCreditNote = 60;
// Beside the programs' working folder, which the demo's is.
constexpr const char* kRepairFolder = "remitos";
}  // namespace

void demo(demo::Context& ctx) {
  ctx.say("compras: vías, correo al proveedor, eventos y log de reparaciones");
  for (const auto& [n, name] : {std::pair{1, "ORIGINAL"}, std::pair{2, "DUPLICADO"}, std::pair{3, "TRIPLICADO"}})
    ctx.insert("demo20:1", "INSERT INTO CVIAS (CPrefCod, CViaNro, CViaDesc) VALUES (0, ?, ?)", n, name);
  for (const auto& [n, name] : {std::pair{1, "Compras"}, std::pair{2, "Administración"}})
    ctx.insert("demo20:2", "INSERT INTO SECTOR (Cod_sector, Des_sector) VALUES (?, ?)", n, name);
  // The footer is one value of two lines, parted by the newline inside the text.
  ctx.insert("demo20:3", "UPDATE PREFCO SET CPrefPieMa = ?, CPrefTexto = 'S' WHERE CPrefCod = 0",
             "Cooperativa Nax de Consumo - Compras\nAv. 18 de Julio 1234 - Tel. 2900 1234");
  // The mail goes to a local mailbox: a server on localhost:2525.
  ctx.insert("demo20:4", "UPDATE EMPRES SET Email_empr = ?, EmprWeb = ? WHERE Cod_empres = 0", "compras@coop.local",
             "localhost:2525");
  // User 1 needs an address for the subscriptions below to have an effect: notifyEvent passes over
  // subscribers whose address is blank.
  ctx.insert("demo20:5", "UPDATE USUARI SET UsuaeMail = ? WHERE UsuaCod = 1", "admin@coop.local");
  // The three supplier updates share one statement name, so their SQL text has to stay the same;
  // only the values differ.
  ctx.insert("demo20:6", "UPDATE ACREED SET ProeMail = ?, ProvEMail2 = ? WHERE Nro_acreed = ?",
             "ventas@mayorista.local", "notas@mayorista.local", kLocal);
  // One supplier confirms each mail by hand; one has no second address.
  ctx.insert("demo20:6", "UPDATE ACREED SET ProeMail = ?, ProvEMail2 = ? WHERE Nro_acreed = ?",
             ".pedidos@frigorifico.local", "", kSouth);
  ctx.insert("demo20:6", "UPDATE ACREED SET ProeMail = ?, ProvEMail2 = ? WHERE Nro_acreed = ?",
             "compras@rivera.local", "", kDollar);

  // The events, ADMIN subscribed to both.
  ctx.insert("demo20:7", "INSERT INTO EVENTOS (EvenCod, EvenNom, EvenUlt) VALUES (?, ?, 0)", "C-NCRE",
             "Nota de Crédito Confirmada");
  // EvenUlt starts at 0 and raiseEvent takes the number after it, so the first instance of each
  // event is 1.
  ctx.insert("demo20:7", "INSERT INTO EVENTOS (EvenCod, EvenNom, EvenUlt) VALUES (?, ?, 0)", "DEMONIO",
             "Reinicio de Demonio");
  for (const char* code : {"C-NCRE", "DEMONIO"})
    ctx.insert("demo20:8", "INSERT INTO SUSCRIP (EvenCod, UsuaCod) VALUES (?, 1)", code);

  // An unconfirmed order with texts, margins and deliveries.
  const Date issued = ctx.today.addDays(-1);
  // The amounts agree with the lines below: 950.00 and 500.00 make 1450.00, 22% of it is 319.00,
  // and the total is 1769.00. CDocuUltLi 2 and CLinTUltNr 4 are the last line and last text number
  // written, so a further line or text here has to move them too.
  ctx.insert("demo20:9",
             "INSERT INTO CDOCUM (CDocuTip, CDocuNro, Nro_acreed, CDocuFchEm, CDocuStatu, CDocuMoned, SucuCod, "
             "CDocuDepos, Cod_sector, Cod_seccio, CDocuMerca, CDocuIva, CDocuTotal, CDocuNeto, CDocuPend, CDocuDto1, "
             "CDocuDto2, CDocuComen, CDocuCom2, cOrdMModo, cOrdMargen, DORD_MESES, DORD_ENTRE, CDocuUltLi, "
             "CLinTUltNr, CDocuVale) "
             "VALUES ('ORDC', ?, ?, ?, -1, 1, 1, 1, 1, 1, ?, ?, ?, ?, ?, 0, 0, ?, ?, 'O', ?, 2, ?, 2, 4, ' ')",
             kOrder, kLocal, issued, Decimal("1450.00"), Decimal("319.00"), Decimal("1769.00"), Decimal("1450.00"),
             Decimal("1769.00"), "Entregar en depósito central", "Horario de recepción 8 a 12", Decimal(25),
             ctx.today.addDays(10));
  // Figures are kept as text so that Decimal receives them exactly, without passing through a
  // binary floating-point value. Each net is quantity by price: 10 at 95.00 is 950.00, 12.5 at
  // 40.00 is 500.00.
  struct Line { int n; long long product; const char* qty; const char* price; const char* net; const char* margin; };
  for (const Line& l : {Line{1, 10005000, "10", "95.00", "950.00", "30"}, Line{2, 10003000, "12.5", "40.00", "500.00", "22"}}) {
    ctx.insert("demo20:10",
               "INSERT INTO CDOCUL (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, CLinFlag, Cod_prod, CDocuCanti, "
               "CPrecio, CPor_iva, CDocuIvaLi, CDocuNetoL, CDocuDescL, CDocuBoniL, cLinMargen, cLinMModo, Cod_deposi) "
               "VALUES ('ORDC', ?, ?, ?, 0, ?, ?, ?, 22, 3, ?, 0, 0, ?, 'O', 1)",
               kOrder, kLocal, l.n, Decimal(l.product), Decimal(l.qty), Decimal(l.price), Decimal(l.net),
               Decimal(l.margin));
    for (int t = 1; t <= 2; ++t)
      ctx.insert("demo20:11",
                 "INSERT INTO CLTX (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, CLinTNro, CLinTexto) "
                 "VALUES ('ORDC', ?, ?, ?, ?, ?)",
                 kOrder, kLocal, l.n, 2 * (l.n - 1) + t,
                 t == 1 ? "Embalaje original, sin abrir" : "Vencimiento mínimo de seis meses");
    for (int d = 0; d < 2; ++d)
      ctx.insert("demo20:12",
                 "INSERT INTO CENTRELE (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, CEntrFecha, CEntrAsoTi, CEntrAsoNr, "
                 "CEntrAsoLi, CEntrPrevi, CEntrRemit, CEntrFactu, CEntrStatu) "
                 "VALUES ('ORDC', ?, ?, ?, ?, ' ', 0, 0, ?, 0, 0, 0)",
                 kOrder, kLocal, l.n, ctx.today.addDays(10 + 15 * d), Decimal(l.qty) / Decimal(2));
  }

  // An unconfirmed credit note that asks for its mail: confirming it mails
  // it to the supplier's second address and raises "C-NCRE".
  ctx.insert("demo20:17",
             "INSERT INTO CDOCUM (CDocuTip, CDocuNro, Nro_acreed, CDocuFchEm, CDocuStatu, CDocuFlag, CDocuMoned, "
             "SucuCod, CDocuDepos, CDocuNeto, CDocuMerca, CDocuIva, CDocuTotal, CDocuPend, CDocuDto1, CDocuDto2, "
             "CDocuAfcTi, CDocuAfcNr, CDocuComen, CDocuUltLi, CLinTUltNr, CDocuVale, CDocuCodIv, CDocuPorIv) "
             "VALUES ('NCRE', ?, ?, ?, -1, 0, 1, 1, 1, ?, ?, ?, ?, ?, 0, 0, ' ', 0, ?, 1, 0, 'A', 3, 22)",
             kCreditNote, kLocal, ctx.today, Decimal("100.00"), Decimal("100.00"), Decimal("22.00"),
             Decimal("122.00"), Decimal("122.00"), "Bonificación por volumen");
  // The credit note's single line, in step with CDocuUltLi 1 in its head: 100.00 net and 22% tax
  // make the 122.00 total. The blank OrdcTip with zeros tie it to no order.
  ctx.insert("demo20:18",
             "INSERT INTO CDOCUL (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, CLinFlag, Cod_prod, CDocuCanti, "
             "CPrecio, CPor_iva, CDocuIvaLi, CDocuNetoL, CDocuDescL, CDocuBoniL, Cod_deposi, OrdcTip, OrdcNro, OrdcLin) "
             "VALUES ('NCRE', ?, ?, 1, 0, ?, 1, ?, 22, 3, ?, 0, 0, 1, ' ', 0, 0)",
             kCreditNote, kLocal, Decimal(10005000), Decimal("100.00"), Decimal("100.00"));

  // A repair shipment for the day's repair log.
  ctx.insert("demo20:14",
             "INSERT INTO CDOCUM (CDocuTip, CDocuNro, Nro_acreed, CDocuFchEm, CDocuStatu, CDocuMoned, SucuCod, "
             "CDocuVale, CDocuUltLi, CLinTUltNr) VALUES ('ENVI', ?, ?, ?, 0, 1, 1, 'R', 1, 1)",
             kShipment, kLocal, ctx.today);
  ctx.insert("demo20:15",
             "INSERT INTO CDOCUL (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, CLinFlag, Cod_prod, CDocuCanti) "
             "VALUES ('ENVI', ?, ?, 1, 0, ?, 1)",
             kShipment, kLocal, Decimal(10007000));
  ctx.insert("demo20:16",
             "INSERT INTO CLTX (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, CLinTNro, CLinTexto) "
             "VALUES ('ENVI', ?, ?, 1, 1, ?)",
             kShipment, kLocal, "Cambiar motor");

  // The repair log's folder, a folder of the demo's own with its marker, so
  // that logging ENVI 1 appends its line there.
  if (!ctx.folder.empty()) {
    const std::filesystem::path logs = std::filesystem::path(ctx.folder) / kRepairFolder;
    std::error_code ec;
    // The error_code form reports a failure through ec instead of throwing, and a folder that
    // already exists is no error, so the step can meet one left by an earlier run.
    std::filesystem::create_directories(logs, ec);
    // Opening in append mode creates the marker when it is missing and leaves the content of an
    // existing one alone; the temporary stream closes at once. A failed opening is silent here and
    // shows in the next check.
    std::ofstream(logs / "noborrar.txt", std::ios::app);
    // ec still holds the folder's result when it is tested first; only then does the marker's
    // check write to it again.
    if (ec || !std::filesystem::is_regular_file(logs / "noborrar.txt", ec))
      throw std::runtime_error("the repair log's folder could not be made in " + ctx.folder);
    // Comes last, so the setting is added only once folder and marker are known to exist. It holds
    // the bare folder name, which is relative to the working folder.
    ctx.addSettings("The day's repair log, in a folder of the demo's own.", {{"repairs.folder", kRepairFolder}});
  }
}

}  // namespace nax::purchases::output
