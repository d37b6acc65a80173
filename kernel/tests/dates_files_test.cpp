// Timestamps under a fixed clock and zone, date differences, check digits,
// whole files and the temporary files of this user's own folder.
#include "kernel/dates_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <ctime>

#include "kernel/tests/test_support.h"

namespace {

using nax::Date;
using nax::DateTime;
using nax::kerneltest::TempFolder;

// Sets the zone of the whole process for one scope. The destructor also resets the clock, so a
// time fixed inside a loop turn cannot leak into the next turn or into another test.
class ZoneScope {
 public:
  explicit ZoneScope(const char* tz) {
    const char* old = std::getenv("TZ");
    had_ = old != nullptr;
    // The text is copied before setenv runs, because the pointer from getenv may stop being valid
    // once the environment changes. had_ keeps an unset variable apart from an empty one.
    if (had_) old_ = old;
    setenv("TZ", tz, 1);
    // The C library keeps its own copy of the zone rules; tzset makes it read TZ again.
    tzset();
  }
  ~ZoneScope() {
    if (had_) setenv("TZ", old_.c_str(), 1);
    else unsetenv("TZ");
    tzset();
    nax::Clock::reset();
  }

 private:
  bool had_ = false;
  std::string old_;
};

// The offset is the zone's real one, with its sign, at that moment.
TEST(IsoTimestamp, CarriesTheSignedOffsetOfTheZone) {
  struct Case { const char* tz; Date day; const char* expect; };
  // Madrid appears in winter and in summer because the offset depends on the date, and Kolkata
  // because its minutes are not zero. In the POSIX form "<-03>3" the trailing number counts hours
  // west of Greenwich, so a positive 3 means -03:00.
  for (auto c : {Case{"America/Montevideo", Date::ymd(2021, 3, 15), "2021-03-15T10:20:30-03:00"},
                 Case{"UTC", Date::ymd(2021, 3, 15), "2021-03-15T10:20:30+00:00"},
                 Case{"Europe/Madrid", Date::ymd(2021, 1, 15), "2021-01-15T10:20:30+01:00"},
                 Case{"Europe/Madrid", Date::ymd(2021, 7, 15), "2021-07-15T10:20:30+02:00"},
                 Case{"Asia/Kolkata", Date::ymd(2021, 3, 15), "2021-03-15T10:20:30+05:30"},
                 Case{"<-03>3", Date::ymd(2021, 3, 15), "2021-03-15T10:20:30-03:00"}}) {
    ZoneScope zone(c.tz);
    // The last field is 0 in every case, yet the texts expect the zone's offset: the hour is taken
    // as local time and is not shifted.
    nax::Clock::setFixed(DateTime{c.day, 10, 20, 30, 0, 0});
    std::string s = nax::Iso_DateString();
    EXPECT_EQ(s, c.expect) << c.tz;
    // 19 characters of date and time plus 6 of offset; UTC is written as +00:00 and not as Z.
    EXPECT_EQ(s.size(), 25u);
  }
}

// The fiscal clock is Montevideo's in any zone the machine is set to: its
// moment is the system's, written at -03:00, and a fixed clock is
// Montevideo's own time.
TEST(IsoTimestamp, TheFiscalClockIsMontevideosInAnyZone) {
  // The signs of the Etc names are reversed: GMT-14 is 14 hours ahead and GMT+12 is 12 behind. At
  // these extremes the machine's date often differs from Montevideo's.
  for (const char* tz : {"Etc/GMT-14", "Etc/GMT+12", "UTC", "America/Montevideo"}) {
    ZoneScope zone(tz);
    // The system time is read on both sides of the call, so a second that ticks over in between
    // does not fail the test.
    const std::time_t before = std::time(nullptr);
    const DateTime f = nax::Clock::fiscalNow();
    const std::time_t after = std::time(nullptr);
    // Turns the local fields back into seconds since 1970. Adding 3 hours undoes the -03:00
    // offset: 21:00 on day 0 gives 75600 + 10800 = 86400, midnight UTC of day 1.
    const int64_t at = f.date.dayNumber() * 86400 + f.hour * 3600 + f.minute * 60 + f.second + 3 * 3600;
    EXPECT_GE(at, before) << tz;
    EXPECT_LE(at, after) << tz;
    EXPECT_EQ(nax::Iso_DateString(f).substr(19), "-03:00") << tz;
    nax::Clock::setFixed(DateTime{Date::ymd(2021, 3, 15), 10, 20, 30, 0, 0});
    EXPECT_EQ(nax::Iso_DateString(nax::Clock::fiscalNow()), "2021-03-15T10:20:30-03:00") << tz;
    EXPECT_EQ(nax::Clock::fiscalToday(), Date::ymd(2021, 3, 15)) << tz;
  }
}

TEST(DateHelpers, CompactTextsAndDifferences) {
  DateTime t{Date::ymd(2021, 3, 15), 10, 20, 30, 0, -180};
  // The year is cut to two digits, giving twelve digits in all.
  EXPECT_EQ(nax::xttoc(t), "210315102030");
  // With 1 the text is year, month, day, which sorts by date; an empty date then gives eight
  // blanks, keeping the width for fixed-width keys.
  EXPECT_EQ(nax::xdtoc(Date::ymd(2021, 3, 5), 1), "20210305");
  EXPECT_EQ(nax::xdtoc(Date::ymd(2021, 3, 5)), "05/03/2021");
  EXPECT_EQ(nax::xdtoc(Date(), 1), "        ");

  struct Case { Date s, e; int y, m, d; };
  // Whole years are counted first, then whole months, and the days are what remains. From
  // 20/07/2000 to 10/03/2003: 2 years reach 20/07/2002, 7 months reach 20/02/2003, and 18 days are
  // left. In the last case one month after 31 January is held to 29 February, leaving 1 day.
  for (const auto& c : {Case{Date::ymd(2000, 5, 20), Date::ymd(2003, 7, 20), 3, 2, 0},
                        Case{Date::ymd(2000, 7, 20), Date::ymd(2003, 3, 10), 2, 7, 18},
                        Case{Date::ymd(2000, 3, 20), Date::ymd(2003, 5, 10), 3, 1, 20},
                        Case{Date::ymd(2000, 3, 20), Date::ymd(2003, 3, 10), 2, 11, 18},
                        Case{Date::ymd(2000, 7, 10), Date::ymd(2003, 3, 20), 2, 8, 10},
                        Case{Date::ymd(2024, 1, 31), Date::ymd(2024, 3, 1), 0, 1, 1}}) {
    // Starting from -1 proves that each output was written, even where the expected value is 0.
    int y = -1, m = -1, d = -1;
    nax::xaammdd(c.s, c.e, y, m, d);
    EXPECT_EQ(y, c.y) << c.s << " " << c.e;
    EXPECT_EQ(m, c.m) << c.s << " " << c.e;
    EXPECT_EQ(d, c.d) << c.s << " " << c.e;
    EXPECT_EQ(nax::xdifanios(c.s, c.e), c.y);
    // These give the separate parts of the difference and not totals: 3 years and 2 months gives 2
    // and not 38.
    EXPECT_EQ(nax::xdifmeses(c.s, c.e), c.m);
    EXPECT_EQ(nax::xdifdias(c.s, c.e), c.d);
  }
  // A start later than the end writes nothing.
  int y = 7, m = 7, d = 7;
  nax::xaammdd(Date::ymd(2003, 1, 1), Date::ymd(2000, 1, 1), y, m, d);
  EXPECT_EQ(y * 100 + m * 10 + d, 777);
  EXPECT_EQ(nax::xdifanios(Date::ymd(2003, 1, 1), Date::ymd(2000, 1, 1)), 0);
}

TEST(DateHelpers, PaddingCheckDigitsAndBytes) {
  EXPECT_EQ(nax::xPadL(42, 6, '0'), "000042");
  EXPECT_EQ(nax::xPadL("ab", 4, '*'), "**ab");
  EXPECT_EQ(nax::xPadL(nax::Decimal("-1.5"), 5, ' '), " -1.5");
  // Digits are weighted 1 and 3 in turn from the left. Here that is 20 + 3 * 23 = 89, and 1 more
  // reaches a multiple of ten. A sum that is already a multiple, as with all zeros, gives 0 and
  // not 10.
  EXPECT_EQ(nax::xEAN13B("400638133393"), 1);
  EXPECT_EQ(nax::xEAN13B("590123412345"), 7);
  EXPECT_EQ(nax::xEAN13B("000000000000"), 0);
  EXPECT_EQ(nax::buf2word(std::string("\x34\x12", 2)), 0x1234u);
  // The lowest byte comes first. The top byte is above 0x7F to show that it is not taken as a
  // sign. The explicit lengths keep the strings independent of any zero byte.
  EXPECT_EQ(nax::buf2dword(std::string("\x78\x56\x34\xF2", 4)), 0xF2345678ul);
  EXPECT_EQ(nax::xmin(3, 2).number(), nax::Decimal(2));
  EXPECT_EQ(nax::xmin(Date::ymd(2024, 1, 2), Date::ymd(2023, 1, 2)).date(), Date::ymd(2023, 1, 2));
}

TEST(FileHelpers, WholeFilesCopiesAndBackups) {
  TempFolder tmp;
  std::string a = tmp.file("a.txt");
  // The length is given because the text holds a zero byte, where a plain literal would be cut: 5
  // + 2 + 1 + 7 + 1 = 16 bytes.
  std::string bytes("linea\r\n\0binario\xff", 16);
  EXPECT_EQ(nax::WriteFileFromString(a, bytes), 16);
  EXPECT_EQ(nax::ReadStringfromFile(a), bytes);
  EXPECT_EQ(nax::ReadStringfromFile(tmp.file("none")), "");
  EXPECT_EQ(nax::WriteFileFromString(tmp.file("no/such/dir.txt"), "x"), 0);
  // copyfile returns 0 on success and 1 on failure, the reverse of xrename, while
  // WriteFileFromString returns the bytes written.
  EXPECT_EQ(nax::copyfile(a, tmp.file("b.txt")), 0);
  EXPECT_EQ(nax::ReadStringfromFile(tmp.file("b.txt")), bytes);
  EXPECT_EQ(nax::copyfile(tmp.file("none"), tmp.file("c.txt")), 1);

  EXPECT_EQ(nax::xrename(a), 1);
  EXPECT_EQ(nax::ReadStringfromFile(tmp.file("a.bak")), bytes);
  EXPECT_EQ(nax::xrename(tmp.file("missing.txt")), 0);
  // A point in a folder's name is not the file's extension.
  mkdir(tmp.file("d.ir").c_str(), 0700);
  nax::WriteFileFromString(tmp.file("d.ir/plain"), "p");
  EXPECT_EQ(nax::xrename(tmp.file("d.ir/plain")), 1);
  EXPECT_EQ(nax::ReadStringfromFile(tmp.file("d.ir/.bak")), "p");

  nax::array list;
  // Only b.txt is left to match: a.txt became a.bak above, and the failed copy left no c.txt. The
  // columns are name, size, date and time.
  EXPECT_EQ(nax::xadir(tmp.file("*.txt"), list), 1);
  EXPECT_EQ(list.getText(1, 1), "b.txt");
  EXPECT_EQ(list.getDecimal(1, 2), nax::Decimal(16));
  EXPECT_FALSE(list.getDate(1, 3).empty());
  EXPECT_EQ(list.getText(1, 4).size(), 8u);
  EXPECT_EQ(nax::xadir(tmp.file("*.none"), list), 0);
}

TEST(FileHelpers, TheRunningProgram) {
  // The expected name is that of the test program itself, so renaming that binary breaks this test
  // and the temporary file names below.
  EXPECT_EQ(nax::getprogramname(), "kernel_tests");
  nax::array me = nax::xdir();
  EXPECT_EQ(me.getText(1, 1), "kernel_tests");
  EXPECT_GT(me.getDecimal(1, 2), nax::Decimal(0));
  EXPECT_EQ(nax::xGetExeDate().size(), 19u);
}

// Temporary files: a private folder, exclusive creation, and files in use
// (locked) survive the clean-up that every new name starts with.
TEST(TempFiles, LockedFilesSurviveAndTheNextFreeNameIsUsed) {
  TempFolder tmp;
  // The temporary folder is made under TMPDIR, so this keeps the test away from the user's real
  // temporary files.
  nax::kerneltest::ScopedEnv tmpDir("TMPDIR", tmp.path());
  std::string dir = nax::getTempDir();
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(dir.back(), '/');
  struct stat st{};
  ASSERT_EQ(stat(dir.c_str(), &st), 0);
  // The mask drops the file type bits. Nobody but the owner may enter or list the folder.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(st.st_uid, getuid());

  std::string f1 = nax::getTempFile("txt");
  EXPECT_EQ(f1, dir + "kernel_tests-temp-001.txt");
  std::string f2 = nax::getTempFile("txt");  // 001 was not in use: cleaned and reused
  EXPECT_EQ(f2, f1);
  // 001 held by another opener, 002 present but free.
  int held = ::open(f1.c_str(), O_WRONLY);
  ASSERT_GE(held, 0);
  // An flock lock belongs to one opening of the file, so another open conflicts with it even
  // inside the same process. That lets this test play the part of a second program.
  ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
  nax::WriteFileFromString(dir + "kernel_tests-temp-002.txt", "old");
  std::string f3 = nax::getTempFile("txt");
  EXPECT_EQ(f3, dir + "kernel_tests-temp-002.txt");
  EXPECT_EQ(nax::ReadStringfromFile(f3), "");  // the old 002 was deleted, this one is new
  EXPECT_EQ(access(f1.c_str(), F_OK), 0);
  ::close(held);
  nax::cleanTempFiles();
  // Closing the descriptor released the lock, so the clean-up now removes the file it had to spare
  // before.
  EXPECT_NE(access(f1.c_str(), F_OK), 0);
  // An extension that would lead out of the folder is refused, and the empty result means no file
  // was created.
  EXPECT_EQ(nax::getTempFile("../x"), "");
}

}  // namespace
