// Desktop integration: conversions, full file names, commands that never
// pass through a shell, the RTF converter, questions and the import of a
// tab-delimited sheet into the export cursor.
#include "kernel/desktop.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "kernel/dates_files.h"
#include "kernel/export_cursor.h"
#include "kernel/kernel_links.h"
#include "kernel/process.h"
#include "kernel/tests/test_support.h"
#include "platform/core/session.h"
#include "platform/testing/headless_session.h"
#include "platform/testing/scoped_links.h"

namespace {

using nax::Date;
using nax::Decimal;
using nax::Value;
using nax::kerneltest::readAll;
using nax::kerneltest::TempFolder;
using nax::kerneltest::writeAll;

// links_ is inherited and holds replaceable functions for actions of the desktop. Tests assign
// lambdas that capture their own locals by reference, so these must not be called after the test
// body has returned. Messages and questions go to headless_ instead of a window.
class Desktop : public nax::kerneltest::CursorTest {
 protected:
  nax::testing::HeadlessSession headless_;
  TempFolder tmp_;
};

TEST_F(Desktop, CastsBetweenKinds) {
  nax::DateTime noon{Date::ymd(2024, 3, 5), 12, 30, 0, 0, 0};
  struct Case { Value in; const char* to; Value out; };
  // Numbers become text without decimals, with halves rounded away from zero: -12.5 gives -13.
  // Text that is not a number gives 0, and a kind with no sensible date gives the empty date. The
  // letter for the target kind may be in either case.
  for (const auto& c : {Case{Decimal("12.6"), "C", "13"}, Case{Decimal("-12.5"), "C", "-13"},
                        Case{"no hay número", "N", Decimal(0)}, Case{" 42.5 ", "N", Decimal("42.5")},
                        Case{Date::ymd(2024, 3, 5), "C", "05/03/2024"}, Case{"05/03/2024", "D", Date::ymd(2024, 3, 5)},
                        Case{true, "D", Date()}, Case{noon, "D", Date::ymd(2024, 3, 5)},
                        Case{noon, "C", "05/03/2024 12:30:00"}, Case{"x", "L", false}, Case{"x", "c", "x"},
                        Case{Decimal(1), "N", Decimal(1)}})
    EXPECT_EQ(nax::xcast(c.in, c.to), c.out) << c.in << " -> " << c.to;
  // An unknown target letter gives null, unlike a failed conversion, which gives the empty value
  // of the target kind.
  EXPECT_TRUE(nax::xcast(Decimal(1), "Q").isNull());
  nax::DateTime midnight = nax::xcast(Date::ymd(2024, 3, 5), "T").dateTime();
  EXPECT_EQ(midnight.date, Date::ymd(2024, 3, 5));
  EXPECT_EQ(midnight.hour, 0);
  EXPECT_EQ(nax::xcast("05/03/2024 08:15:10", "T").dateTime().minute, 15);
}

TEST_F(Desktop, FullFileNames) {
  struct Case { const char* name; const char* ext; const char* full; };
  // The name is trimmed and put in upper case, and the extension is added unless the name already
  // ends in it. Another extension is not replaced: informe.txt becomes INFORME.TXT.XLS.
  for (auto c : {Case{"  lista.xls   ", "xls", "LISTA.XLS"}, Case{"lista", "XLS", "LISTA.XLS"}, Case{"abc", "xls", "ABC.XLS"},
                 Case{"", "XLS", ".XLS"}, Case{"informe.txt", "xls", "INFORME.TXT.XLS"}, Case{".xls", "xls", ".XLS"}})
    EXPECT_EQ(nax::xgetFullName(c.name, c.ext), c.full) << c.name;
}

// Commands run from an argument list: quotes group words, nothing else of
// a shell has any meaning.
TEST_F(Desktop, CommandsNeverReachAShell) {
  std::string out = tmp_.file("out.txt");
  // Here sh is the program being run. The word after its script becomes $0, the output file, and
  // the rest become "$@". printf repeats its format for each one, so the bars in the file show
  // where every argument began and ended.
  EXPECT_EQ(nax::xrun({"sh", "-c", "printf '%s|' \"$@\" > \"$0\"", out, "a b", "$(touch pwned)", ";", "*"}), 0);
  EXPECT_EQ(readAll(out), "a b|$(touch pwned)|;|*|");
  // Had the text in $( ) been executed, it would have created this file in the current folder.
  EXPECT_NE(access("pwned", F_OK), 0);
  // A command line is split into words the way a user writes it.
  EXPECT_EQ(nax::splitCommandLine("prog 'a b' \"c \\\"d\\\"\" e\\ f ; `x`"),
            (std::vector<std::string>{"prog", "a b", "c \"d\"", "e f", ";", "`x`"}));
  EXPECT_EQ(nax::xrun("test -f " + out), 0);
  // The program's own exit code is passed through, so 1 comes from false itself. -1 is kept for a
  // command that could not be started or was empty.
  EXPECT_EQ(nax::xrun("false"), 1);
  EXPECT_EQ(nax::xrun("no-such-program-here"), -1);
  EXPECT_EQ(nax::xrun(""), -1);
}

TEST_F(Desktop, OpensExistingFilesWithTheDesktop) {
  std::vector<std::string> opened;
  links_->openWithDesktop = [&](const std::string& p) {
    opened.push_back(p);
    return true;
  };
  writeAll(tmp_.file("a.pdf"), "%PDF");
  EXPECT_EQ(nax::xShellOpen(tmp_.file("a.pdf")), 1);
  EXPECT_EQ(nax::xShellOpen(tmp_.file("missing.pdf")), 0);
  // The missing file gave 0 without reaching the opener: only the existing path was recorded.
  EXPECT_EQ(opened, (std::vector<std::string>{tmp_.file("a.pdf")}));
}

// RTF to PDF through the office suite of the desktop, run headless; a fake
// suite on the PATH shows the arguments it gets and where the PDF lands.
TEST_F(Desktop, RtfToPdfThroughTheOfficeSuite) {
  std::string bin = tmp_.file("bin");
  mkdir(bin.c_str(), 0700);
  // The fake suite reads its arguments by position, $5 for the output folder and $6 for the
  // document, so a change in the order of the options built by xrtf2pdf has to be repeated here.
  writeAll(bin + "/soffice",
           "#!/bin/sh\n# --headless --convert-to pdf --outdir DIR FILE\n"
           "echo \"$@\" > \"$5/args\"\nb=$(basename \"$6\")\nprintf '%%PDF-1.4' > \"$5/${b%.*}.pdf\"\n");
  chmod((bin + "/soffice").c_str(), 0700);
  // The fake folder goes in front so that its soffice is found first; the old path stays behind it
  // because the script still needs basename.
  nax::kerneltest::ScopedEnv path("PATH", bin + ":" + std::getenv("PATH"));
  nax::kerneltest::ScopedEnv tmpDir("TMPDIR", tmp_.path());

  writeAll(tmp_.file("Orden Compra.RTF"), "{\\rtf1 hola}");
  std::string pdf = nax::xrtf2pdf(tmp_.file("Orden Compra.RTF"));
  // The blank and the capitals of the name are kept and only the extension changes, although it
  // was written as RTF.
  EXPECT_EQ(pdf, nax::getTempDir() + "Orden Compra.pdf");
  EXPECT_EQ(readAll(pdf), "%PDF-1.4");
  EXPECT_EQ(nax::xrtf2pdf(tmp_.file("nota.doc")), "");
  EXPECT_EQ(nax::xrtf2pdf(tmp_.file("missing.rtf")), "");

  // A bare name gets the current folder in front.
  char cwd[4096];
  // The current folder belongs to the whole process, so it is saved here and set back at the end
  // for the tests that follow.
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  ASSERT_EQ(chdir(tmp_.path().c_str()), 0);
  std::string bare = "Orden Compra.RTF";
  // ChkParms changes its argument in place: the bare name comes back as a full path.
  EXPECT_TRUE(nax::ChkParms(bare));
  EXPECT_EQ(bare, tmp_.file("Orden Compra.RTF"));
  std::string doc = "nota.doc";
  EXPECT_FALSE(nax::ChkParms(doc));
  ASSERT_EQ(chdir(cwd), 0);
}

TEST_F(Desktop, QuestionsSeparatorsAndReportOutput) {
  // Answers are used up in the order they were queued. Yes comes back as 6, No as 7 and Cancel as
  // 2, the values of the Windows message box.
  headless_.messages.queueAnswer(true);
  headless_.messages.queueAnswer(false);
  EXPECT_EQ(nax::askYN("¿Borra el movimiento?"), 6);
  EXPECT_EQ(nax::askYN("¿Borra el movimiento?"), 7);
  EXPECT_EQ(headless_.messages.entries()[0].title, "Confirmación de usuario");
  EXPECT_EQ(nax::askYNC("¿Guarda?"), 7);  // nothing queued: No
  headless_.messages.queueChoice(nax::Messages::Choice::Cancel);
  headless_.messages.queueChoice(nax::Messages::Choice::Yes);
  EXPECT_EQ(nax::askYNC("¿Guarda?"), 2);
  EXPECT_EQ(nax::askYNC("¿Guarda?"), 6);

  std::string dec = "?", th = "?";
  // Copied into a string before setenv, which may invalidate the pointer that getenv returned.
  std::string oldLang = std::getenv("LC_ALL") ? std::getenv("LC_ALL") : "";
  setenv("LC_ALL", "C", 1);
  nax::regionalSettings(dec, th);
  // The C locale itself uses a point for decimals and has no thousands separator, so these are the
  // defaults of regionalSettings and not values read from the locale.
  EXPECT_EQ(dec, ",");
  EXPECT_EQ(th, ".");
  if (oldLang.empty()) unsetenv("LC_ALL");
  else setenv("LC_ALL", oldLang.c_str(), 1);

  nax::outputfile();
  // A call without arguments sets the name to dummy and the format to 0, so the output chosen for
  // an earlier report does not carry over.
  EXPECT_EQ(nax::currentReportOutput().name, "dummy");
  EXPECT_EQ(nax::currentReportOutput().format, 0);
  nax::outputfile("orden", "rtf");
  EXPECT_EQ(nax::currentReportOutput().name, "orden");
  EXPECT_EQ(nax::currentReportOutput().format, 1);

  EXPECT_EQ(nax::xgetFile(), "");  // no dialog without the screens
  std::string asked;
  links_->chooseFile = [&](const std::string& title, const std::string& filters) {
    asked = title + "|" + filters;
    return std::string("/tmp/x.xls");
  };
  EXPECT_EQ(nax::xgetFile(), "/tmp/x.xls");
  EXPECT_EQ(asked, std::string("Seleccionar archivo|") + nax::kDefaultFileTypes);
}

// Headings name the fields, row 2 decides their kinds, the first empty row
// ends the import.
TEST_F(Desktop, ImportsATabDelimitedSheet) {
  std::string sheet = tmp_.file("import.txt");
  writeAll(sheet,
           "Código\tFecha Vto.\tImporte\tNombre del cliente largo\r\n"
           "A1\t05/03/2024\t1,234.50\t\"Pérez, Juan\"\r\n"
           "A2\t\t7\tGómez\r\n"
           "\t\t\t\r\n"
           "A3\t01/01/2024\t1\tNunca\r\n");
  EXPECT_TRUE(nax::fromexcel(sheet));
  EXPECT_EQ(nax::xSelect(), 1);
  const auto& f = nax::cursorFields();
  ASSERT_EQ(f.size(), 4u);
  // The accented letter becomes one underscore although it takes two bytes in UTF-8. Blanks and
  // points are replaced too, and the name is cut to ten characters: "Nombre del cliente largo"
  // ends as NOMBRE_DEL.
  EXPECT_EQ(f[0].name, "C_DIGO");
  EXPECT_EQ(f[1].name, "FECHA_VTO_");
  EXPECT_EQ(f[1].type, 'D');
  // "1,234.50" is recognised as a number with a comma for thousands and a point for decimals,
  // whatever the separators reported by regionalSettings.
  EXPECT_EQ(f[2].type, 'N');
  EXPECT_EQ(f[2].width, 14);
  EXPECT_EQ(f[2].decimals, 4);
  EXPECT_EQ(f[3].name, "NOMBRE_DEL");
  EXPECT_EQ(f[3].type, 'C');
  EXPECT_EQ(f[3].width, 30);
  // The row of bare tabs stops the import, so A3 after it is not read.
  EXPECT_EQ(nax::cursorRowCount(), 2);
  EXPECT_EQ(nax::xvalue("C_DIGO").text(), "A1");  // the cursor stands on its first row
  EXPECT_EQ(nax::xvalue("IMPORTE").number(), Decimal("1234.5"));
  EXPECT_EQ(nax::xvalue("FECHA_VTO_").date(), Date::ymd(2024, 3, 5));
  // The quotes around the cell are removed, and the comma inside them stays part of the text.
  EXPECT_EQ(nax::xvalue("NOMBRE_DEL").text(), "Pérez, Juan");
  nax::xskip();
  // A2 has no date. The column keeps the kind set by the first data row, and the empty cell
  // becomes an empty date.
  EXPECT_TRUE(nax::xvalue("FECHA_VTO_").date().empty());
  // A missing file changes nothing.
  EXPECT_TRUE(nax::fromexcel(tmp_.file("none.txt")));
  EXPECT_EQ(nax::cursorRowCount(), 2);
}

}  // namespace
