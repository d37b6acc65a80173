/*
 * Holds the fixed tables of the demo world and turns them, with today's date and the dollar rates,
 * into master rows, retention runs and collection receipts. The lookups scan constant tables built
 * on first use, so the references they return stay valid. demoMasters() fills its rows from the
 * same tables the account code reads, which keeps both in step when a value changes. Position
 * matters in two tables: grade() finds its row by place, and collectionNumber() builds receipt
 * numbers from a unit's place in the list.
 */
#include "road/catalog.h"

#include <cstdio>
#include <stdexcept>

#include "road/world.h"

namespace nax::road {
namespace catalog {

// --- Small helpers ---------------------------------------------------------

Decimal dec(const char* s) { return Decimal(std::string_view(s)); }
Decimal r2(const Decimal& d) { return d.round(2); }

// Uruguayan identity-card check digit (weights 2 9 8 7 6 3 4 over the seven
// digits, zero-padded on the left).
int checkDigit(long long number) {
  static const int w[7] = {2, 9, 8, 7, 6, 3, 4};
  int sum = 0;
  // Digits are taken from the right, so a shorter number meets zeros on the left. For 1234567 the
  // products add up to 148 and the digit is 2; the outer modulo turns a result of 10 into 0.
  for (int i = 6; i >= 0; --i) {
    sum += static_cast<int>(number % 10) * w[i];
    number /= 10;
  }
  return (10 - sum % 10) % 10;
}

// Code 10001 becomes 773000010001, whose weighted sum is 37, so the check digit is 3 and the
// result 7730000100013. Only the last nine digits of a longer code are used.
std::string ean13(long long code) {
  // "773" (Uruguay) followed by nine digits of the product code and the
  // EAN-13 check digit.
  char buf[16];
  std::snprintf(buf, sizeof buf, "773%09lld", code % 1000000000LL);
  int sum = 0;
  for (int i = 0; i < 12; ++i) sum += (buf[i] - '0') * (i % 2 ? 3 : 1);
  buf[12] = static_cast<char>('0' + (10 - sum % 10) % 10);
  // The check digit has just replaced the terminator snprintf wrote at position 12, so a new one
  // is needed after it.
  buf[13] = 0;
  return buf;
}

// Right-aligns the amount with two decimals in twelve places, so 1800 comes out as five blanks and
// "1800.00". A longer amount widens the field instead of being cut.
std::string amount12(const Decimal& d) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%12s", d.str(2).c_str());
  return buf;
}

// Text longer than n is cut to its first n characters; shorter text comes back at its own length.
std::string padRight(std::string s, size_t n) {
  if (s.size() > n) s.resize(n);
  return s;
}

// The dollar form of a blank-form instalment type: "J R" becomes "JR$".
std::string dollarForm(const std::string& t) {
  // Only three letters with a blank in the middle are changed, so a type already in dollar form
  // passes through as it is and a second call does no harm.
  if (t.size() == 3 && t[1] == ' ') return std::string{t[0], t[2], '$'};
  return t;
}

// --- Master data -------------------------------------------------------------


const std::vector<Habilitation>& habilitations() {
  // The columns are code, name, closing code, area, ceiling percentage and kind. New units belong
  // at the end: the position goes into the collection receipt numbers, and inserting a row would
  // renumber those of the units after it.
  static const std::vector<Habilitation> v = {
      {101, "MINISTERIO DE SALUD PUBLICA", 1, 1, "30", "1"},
      {102, "INTENDENCIA DE MONTEVIDEO", 2, 1, "25", "1"},
      {103, "BANCO DE PREVISION SOCIAL - PASIVOS", 3, 2, "20", "1"},
      {104, "U.T.E.", 4, 2, "35", "1"},
      {105, "A.N.C.A.P.", 1, 3, "30", "1"},
      {201, "FRIGORIFICO DEL ESTE S.A.", 2, 3, "25", "1"},
      {202, "TEXTIL SAN JOSE S.A.", 4, 3, "30", "1"},
      {301, "MSP - DEPENDIENTES", 1, 1, "30", "2"},
      {302, "BPS - COMPLEMENTO JUBILATORIO", 3, 2, "20", "4"},
      {401, "COBRO EN CAJA", 5, 4, "0", "1"},
  };
  return v;
}

const Habilitation& habilitation(int code) {
  for (const auto& h : habilitations())
    if (h.code == code) return h;
  throw std::logic_error("demo habilitation " + std::to_string(code));
}

// Unit 401, the cash desk, is the one exception, so an unknown code counts as payroll here and
// fails only when habilitation() looks it up.
bool payroll(int habilitation) { return habilitation != 401; }
bool pensioner(int habilitation) { return habilitation == 103 || habilitation == 302; }

const std::vector<ClosingCode>& closingCodes() {
  // The columns are code, closing day, month offset and ceiling percentage. Code 5 serves the
  // cash-desk unit, which has no retention, and is all zeros.
  static const std::vector<ClosingCode> v = {
      {1, 20, 0, 30}, {2, 31, 1, 25}, {3, 25, 1, 35}, {4, 10, 0, 30}, {5, 0, 0, 0}};
  return v;
}
const ClosingCode& closingCode(int code) {
  for (const auto& c : closingCodes())
    if (c.code == code) return c;
  throw std::logic_error("demo closing code");
}

std::vector<Ciefch> closingExceptions(const Date& today) {
  std::vector<Ciefch> v;
  // The first entry for a closing code and month wins. When today falls in November, next month's
  // 18 is dropped because December already has its 15.
  auto add = [&](int code, Date monthEnd, int day) {
    for (const auto& e : v)
      if (e.CierCod == code && e.CierFch == monthEnd) return;
    v.push_back({code, monthEnd, day});
  };
  for (int y = today.year() - 2; y <= today.year() + 1; ++y) {
    add(1, Date::ymd(y, 12, 31), 15);                 // December closes early for the holidays
    add(3, Date::ymd(y, 12, 31), 20);
    // Going through the month end gives 28 or 29 February as the year requires; the date must
    // match exactly, since exceptionDay() compares whole dates.
    add(4, Date::ymd(y, 2, 1).monthEnd(), 8);
  }
  add(1, today.addMonths(1).monthEnd(), 18);           // next month closes two days early
  return v;
}

// Zero means the month has no exception, and firstRetention() then closes on the last day of the
// month. No real exception may therefore use day 0.
int exceptionDay(const std::vector<Ciefch>& ex, int code, const Date& monthEnd) {
  for (const auto& e : ex)
    if (e.CierCod == code && e.CierFch == monthEnd) return e.CierFDay;
  return 0;
}

const std::vector<Grade>& grades() {
  // After the name come the credit factor, the lowest and highest credit limit, the range of the
  // monthly credit and the monthly quota. Rows must stay in code order without gaps, because
  // grade() takes row code - 1.
  static const std::vector<Grade> v = {
      {1, "GRADO 1 - INGRESO", 3, 10000, 40000, 4000, 8000, 150},
      {2, "GRADO 2", 4, 20000, 80000, 7000, 13000, 200},
      {3, "GRADO 3", 5, 40000, 150000, 12000, 20000, 250},
      {4, "GRADO 4 - SUPERIOR", 6, 60000, 250000, 18000, 30000, 300},
      {5, "PASIVOS", 3, 8000, 60000, 3000, 9000, 120},
  };
  return v;
}
// The code must be from 1 to 5; unlike the other lookups this one does not search or throw.
const Grade& grade(int code) { return grades()[static_cast<size_t>(code - 1)]; }

// Each area above the first adds 500 to the grade's base: grade 3 in area 2 gets 8000 + 500 =
// 8500. The base list needs one entry per grade, in the same order.
Decimal areaCeiling(int area, int gradeCode) {
  static const int base[5] = {3000, 5000, 8000, 12000, 2500};
  return Decimal(base[gradeCode - 1] + 500 * (area - 1));
}

// Products: code, description, family, subfamily, price with VAT, VAT code
// (1 exempt, 2 minimum 10%, 3 basic 22%), currency.
const std::vector<Product>& products() {
  // Barcodes are made from the code without its last three digits, so two codes that differ only
  // there would share a barcode. Each family and subfamily pair used here also has its row in
  // demoMasters().
  static const std::vector<Product> v = {
      {10001000, "ARROZ BLANCO 1 KG", 10, 1, "68", 2, 1, false},
      {10002000, "AZUCAR BLANCA 1 KG", 10, 1, "59", 2, 1, false},
      {10003000, "ACEITE DE GIRASOL 900 ML", 10, 1, "139", 2, 1, false},
      {10004000, "FIDEOS TALLARINES 500 G", 10, 1, "52", 2, 1, false},
      {10005000, "YERBA MATE 1 KG", 10, 1, "229", 2, 1, false},
      {10006000, "HARINA 000 1 KG", 10, 1, "45", 2, 1, false},
      {10007000, "CAFE MOLIDO 250 G", 10, 1, "189", 3, 1, false},
      {10101000, "LECHE ENTERA 1 L", 10, 2, "42", 1, 1, false},
      {10102000, "QUESO DAMBO", 10, 2, "420", 2, 1, true},
      {10103000, "MANTECA 200 G", 10, 2, "98", 2, 1, false},
      {10201000, "CARNE PICADA", 10, 3, "329", 2, 1, true},
      {10202000, "ASADO DE TIRA", 10, 3, "399", 2, 1, true},
      {10203000, "POLLO ENTERO", 10, 3, "159", 2, 1, true},
      {20001000, "AGUA MINERAL 2 L", 20, 1, "65", 3, 1, false},
      {20002000, "REFRESCO COLA 2.25 L", 20, 1, "129", 3, 1, false},
      {20101000, "VINO TANNAT 750 ML", 20, 2, "289", 3, 1, false},
      {20102000, "CERVEZA 1 L", 20, 2, "119", 3, 1, false},
      {20109000, "ENVASE CERVEZA 1 L RETORNABLE", 20, 9, "0", 3, 1, false, true},
      {30001000, "DETERGENTE 750 ML", 30, 1, "89", 3, 1, false},
      {30002000, "JABON EN POLVO 3 KG", 30, 1, "399", 3, 1, false},
      {30003000, "HIPOCLORITO 2 L", 30, 1, "75", 3, 1, false},
      {30004000, "PAPEL HIGIENICO X 12", 30, 1, "349", 3, 1, false},
      {40001000, "SHAMPOO 400 ML", 40, 1, "215", 3, 1, false},
      {40002000, "PASTA DENTAL 90 G", 40, 1, "99", 3, 1, false},
      {40003000, "DESODORANTE AEROSOL", 40, 1, "179", 3, 1, false},
      {50001000, "HELADERA NO FROST 300 L", 50, 1, "32990", 3, 1, false},
      {50002000, "LAVARROPAS AUTOMATICO 7 KG", 50, 1, "24990", 3, 1, false},
      {50003000, "COCINA A GAS 4 HORNALLAS", 50, 1, "15990", 3, 1, false},
      {50101000, "TELEVISOR LED 50 PULGADAS", 50, 2, "21990", 3, 1, false},
      {50102000, "TELEVISOR LED 32 PULGADAS", 50, 2, "9990", 3, 1, false},
      {50201000, "MICROONDAS 20 L", 50, 3, "5990", 3, 1, false},
      {50202000, "LICUADORA 1.5 L", 50, 3, "2490", 3, 1, false},
      {50203000, "ESTUFA ELECTRICA 2000 W", 50, 3, "3290", 3, 1, false},
      {50011000, "AIRE ACONDICIONADO 12000 BTU", 50, 1, "549", 3, 2, false},
      {50012000, "NOTEBOOK 15.6 PULGADAS", 50, 2, "649", 3, 2, false},
      {50013000, "CELULAR 128 GB", 50, 2, "329", 3, 2, false},
      {60001000, "CAMPERA DE ABRIGO", 60, 1, "3490", 3, 1, false},
      {60002000, "PANTALON DE JEAN", 60, 1, "1890", 3, 1, false},
      {60003000, "CHAMPION DEPORTIVO", 60, 1, "2790", 3, 1, false},
      {60101000, "JUEGO DE SABANAS 2 PLAZAS", 60, 2, "1990", 3, 1, false},
      {60102000, "ACOLCHADO 2 PLAZAS", 60, 2, "3990", 3, 1, false},
      {70001000, "IBUPROFENO 400 MG X 20", 70, 1, "189", 2, 1, false},
      {70002000, "ENALAPRIL 10 MG X 30", 70, 1, "245", 2, 1, false},
      {70003000, "METFORMINA 850 MG X 30", 70, 1, "198", 2, 1, false},
      {70004000, "AMOXICILINA 500 MG X 16", 70, 1, "289", 2, 1, false},
      {70101000, "TENSIOMETRO DIGITAL", 70, 2, "1890", 3, 1, false},
      {80001000, "INTERESES DE FINANCIACION", 80, 1, "0", 3, 1, false},
      {80002000, "INTERESES POR MORA", 80, 1, "0", 3, 1, false},
      {80009000, "REDONDEO", 80, 1, "0", 1, 1, false},
      {90001000, "CUOTA SOCIAL MENSUAL", 90, 1, "0", 1, 1, false},
      {90002000, "APORTE DE CAPITAL", 90, 1, "0", 1, 1, false},
  };
  return v;
}
const Product& product(long long code) {
  for (const auto& p : products())
    if (p.code == code) return p;
  throw std::logic_error("demo product");
}

// Any code other than 2 or 3 gives a rate of zero, the exempt code 1 among them.
Decimal vatRate(int vat) { return vat == 3 ? Decimal(22) : vat == 2 ? Decimal(10) : Decimal(0); }
int billingIndicator(int vat) { return vat; }  // CFE indicators: 1 exempt, 2 minimum, 3 basic

const std::vector<const char*> kFemale = {"MARIA", "ANA", "LAURA", "LUCIA", "SOFIA", "VALENTINA", "CAROLINA",
                                          "PATRICIA", "GABRIELA", "SILVIA", "ROSA", "ELENA", "SUSANA", "MONICA",
                                          "VERONICA", "ANDREA", "CLAUDIA", "NATALIA", "FLORENCIA", "CECILIA",
                                          "MARTA", "GRACIELA", "BEATRIZ", "ALICIA", "MARIELA"};
const std::vector<const char*> kMale = {"JUAN", "JOSE", "CARLOS", "LUIS", "JORGE", "PEDRO", "MIGUEL", "DIEGO",
                                        "MARTIN", "PABLO", "FERNANDO", "RICARDO", "RAUL", "DANIEL", "ALBERTO",
                                        "GUSTAVO", "SERGIO", "EDUARDO", "ALVARO", "GONZALO", "MARCELO", "WALTER",
                                        "NELSON", "HUGO", "ROBERTO"};
const std::vector<const char*> kSurnames = {
    "RODRIGUEZ", "GONZALEZ", "FERNANDEZ", "LOPEZ", "MARTINEZ", "PEREZ", "GARCIA", "SILVA", "SOSA", "DIAZ",
    "GOMEZ", "ACOSTA", "BENITEZ", "CABRERA", "SUAREZ", "RAMIREZ", "PEREIRA", "ALVAREZ", "ROMERO", "CASTRO",
    "MENDEZ", "VIERA", "MORALES", "OLIVERA", "CORREA", "TORRES", "HERNANDEZ", "DUARTE", "FARIAS", "MARQUEZ",
    "BARRIOS", "DOS SANTOS", "DE LEON", "FERREIRA", "MACHADO", "NUNES", "ROCHA", "BRITOS"};
const std::vector<const char*> kStreets = {
    "AV. 18 DE JULIO", "AV. ITALIA", "BV. ARTIGAS", "AV. RIVERA", "AV. GARIBALDI", "SAN JOSE", "COLONIA",
    "MERCEDES", "CANELONES", "AV. BRASIL", "AV. MILLAN", "AV. AGRACIADA", "CAMINO MALDONADO", "AV. GRAL. FLORES",
    "AV. 8 DE OCTUBRE", "AV. DE LAS INSTRUCCIONES", "AV. SAYAGO", "AV. DE LAS AMERICAS", "JUAN PAULLIER",
    "LUIS A. DE HERRERA"};

// Department, locality and postal code are kept in one row so that an address picks matching
// values. Five of the eight rows share department 1 and locality 1, which makes that place the
// most frequent.
const std::vector<Place> kPlaces = {{1, 1, "11200"}, {1, 1, "11300"}, {1, 1, "11600"}, {1, 1, "11800"},
                                    {1, 1, "12000"}, {3, 301, "90200"}, {3, 302, "15000"}, {16, 1601, "80000"}};


// Positions count from 1, so 101 gives 1 and 302 gives 9, and 0 is left to mean an unknown code.
int habilitationIndex(int code) {
  const auto& v = habilitations();
  for (size_t i = 0; i < v.size(); ++i)
    if (v[i].code == code) return static_cast<int>(i) + 1;
  return 0;
}

}  // namespace catalog

using namespace catalog;

// --- Masters ---------------------------------------------------------------

DemoMasters demoMasters(const Date& today) {
  DemoMasters m;
  for (const auto& c : closingCodes()) m.closingCodes.push_back({c.code, c.day, c.monthOffset, c.ceilingPct});
  m.closingExceptions = closingExceptions(today);
  for (const auto& h : habilitations())
    m.habilitations.push_back({h.code, h.name, h.closing, h.area, dec(h.ceilingPct), h.kind});

  // Closing patterns of the payroll closing codes: everything of class "R"
  // due up to the retention date, net of what earlier runs asked for; the
  // instalments already sent to a run ("$") only when the member's previous
  // collection covers them and no run holds them; the scheduled ones ("P")
  // due in the retention month.
  for (int code = 1; code <= 4; ++code) {
    m.patterns.push_back({code, 1, 0, "X", "??R", "0", 0, "R", 0});
    // The pattern has the shape dollarForm() produces, where "J R" turns into "JR$". The loop
    // stops at code 4, so the cash-desk closing code gets no patterns.
    m.patterns.push_back({code, 2, 0, "N", "?R$", "0", 0, "R", 0});
    m.patterns.push_back({code, 3, 0, "P", "??P", "A", 1, "R", 0});
  }
  m.links = {{301, 101, "C"}, {301, 102, "A"}, {302, 103, "C"}};

  for (const auto& h : habilitations()) {
    if (!payroll(h.code)) continue;
    // Each payroll unit is also a debtor under its own code, because collectionReceipt() puts that
    // code in the receipt's debtor number.
    Deudor u;
    u.Nro_deudor = h.code;
    // The short name keeps 30 characters, so "BANCO DE PREVISION SOCIAL - PASIVOS" ends at "PA";
    // the full name goes into DeuRazSoc.
    u.Nom_deudor = padRight(h.name, 30);
    u.DeuRazSoc = h.name;
    char rut[16];
    // Seven fixed digits, the three-digit unit code and 17 make twelve digits: unit 101 gets
    // 219999010117.
    std::snprintf(rut, sizeof rut, "2199990%03d17", h.code);
    u.Ruc_deudor = rut;
    u.CateTip = 1;
    u.Dir_deudor = "AV. 18 DE JULIO " + std::to_string(1000 + h.code);
    u.Cod_imputa = dec("1122.001");
    m.payrollUnits.push_back(u);
  }
  for (const auto& g : grades()) {
    m.grades.push_back({g.code, g.name, g.factor, g.min, g.max});
    // Areas 1 to 4 cover those the units use, and a unit in a new area would need this limit
    // raised. With five grades the table has 20 rows.
    for (int area = 1; area <= 4; ++area) m.areaCeilings.push_back({area, g.code, areaCeiling(area, g.code)});
  }

  m.preferences.PrefPRCapi = Decimal(kCapitalProduct);
  m.preferences.PrefPrInte = Decimal(kInterestProduct);
  m.preferences.PrefPrRedo = Decimal(kRoundingProduct);

  Login demo1;
  demo1.LogiWkSt = "DEMO01";
  demo1.WkStDesc = "TERMINAL DE AUTOCONSULTA";
  demo1.WkstUsua = 1;
  demo1.SucuCod = 1;
  // The copy keeps the branch and the fields not set again below, so a change to demo1 above this
  // line reaches the other stations too.
  Login demo2 = demo1;
  demo2.LogiWkSt = "DEMO02";
  demo2.WkStDesc = "CAJA 1 CASA CENTRAL";
  demo2.WkstUsua = 2;
  // The back office's own station: closing the terminal logs DEMO01 out,
  // and the back-office panels go on as ADMIN here.
  Login demo3 = demo1;
  demo3.LogiWkSt = "DEMO03";
  demo3.WkStDesc = "OFICINA CASA CENTRAL";
  m.stations = {demo1, demo2, demo3};

  m.salesmen = {{1, "VENTAS CASA CENTRAL"}, {2, "RAMIREZ, SUSANA"},   {3, "BENITEZ, OSCAR"},
                {4, "ACOSTA, VERONICA"},    {5, "CABRERA, LUIS"},     {6, "VENTA TELEFONICA"},
                {7, "SUCURSAL NORTE"}};
  m.doctors = {{1001, "DR. ALBERTO MENDEZ"},  {1002, "DRA. SILVIA PEREIRA"}, {1003, "DR. JORGE CASTRO"},
               {1004, "DRA. LAURA VIERA"},    {1005, "DR. MARTIN OLIVERA"},  {1006, "DRA. ANA TORRES"},
               {1007, "DR. RICARDO DUARTE"},  {1008, "DRA. CECILIA ROCHA"}};

  m.measures = {{1, "UNIDAD"}, {2, "KILO"}, {3, "LITRO"}, {4, "METRO"}, {5, "PAQUETE"}};
  struct Fam {
    int code;
    const char* name;
    long long interest;
  };
  // Only families 50 and 60 name an interest product; zero stands for none.
  for (const Fam& f : std::vector<Fam>{{10, "ALMACEN", 0},
                                       {20, "BEBIDAS", 0},
                                       {30, "LIMPIEZA", 0},
                                       {40, "PERFUMERIA", 0},
                                       {50, "ELECTRODOMESTICOS", kInterestProduct},
                                       {60, "TEXTILES", kInterestProduct},
                                       {70, "FARMACIA", 0},
                                       {80, "SERVICIOS FINANCIEROS", 0},
                                       {90, "CUOTAS SOCIALES", 0}})
    m.families.push_back({f.code, f.name, Decimal(f.interest)});
  struct Sub {
    int family, sub, measure, vat;
    const char* lots;
    const char* pieces;
  };
  // The VAT code here belongs to the subfamily and can differ from a product's own: coffee is in
  // 10/1, which has code 2, but carries 3 itself.
  for (const Sub& s : std::vector<Sub>{{10, 1, 1, 2, "N", ""},
                                       {10, 2, 1, 2, "N", ""},
                                       {10, 3, 2, 2, "N", ""},
                                       {20, 1, 1, 3, "N", ""},
                                       {20, 2, 1, 3, "N", ""},
                                       {20, 9, 1, 3, "N", ""},
                                       {30, 1, 1, 3, "N", ""},
                                       {40, 1, 1, 3, "N", ""},
                                       {50, 1, 1, 3, "N", "S"},
                                       {50, 2, 1, 3, "N", "S"},
                                       {50, 3, 1, 3, "N", ""},
                                       {60, 1, 1, 3, "N", ""},
                                       {60, 2, 1, 3, "N", ""},
                                       {70, 1, 5, 2, "S", ""},
                                       {70, 2, 1, 3, "N", ""},
                                       {80, 1, 1, 3, "N", ""},
                                       {90, 1, 1, 1, "N", ""}}) {
    Subfam r;
    r.Cod_famili = s.family;
    r.SFamCod = s.sub;
    r.LoteActua = s.lots;
    r.PiezActua = s.pieces;
    r.Cod_medida = s.measure;
    // Families 80 and 90 are charges, not stock, so their purchase and cost accounts stay zero.
    bool goods = s.family < 80;
    r.Com_imputa = goods ? dec("1141.001") : Decimal();
    // The family becomes the decimals of the sales account: family 50 gives 4111 + 0.050 =
    // 4111.050.
    r.Ven_Imputa = Decimal(4111) + Decimal(s.family) / 1000;
    r.Cst_Imputa = goods ? dec("5111.001") : Decimal();
    r.Cmo_imputa = dec("5121.001");
    r.ProdIva = s.vat;
    m.subfamilies.push_back(r);
  }
  for (const auto& p : products()) {
    Produc r;
    r.Cod_prod = Decimal(p.code);
    r.Des_prod = p.name;
    // Financial services and quotas have no barcode. For goods the last three digits are dropped
    // first, so 10001000 is coded as 10001.
    r.ProdCodAlt = p.family < 80 ? ean13(p.code / 1000) : "";
    r.Cod_famili = p.family;
    r.SFamCod = p.sub;
    m.products.push_back(r);
  }

  // The first two letters carry meaning in finish(): FC and DC add to the debt, NC and PA reduce
  // it. A new type needs a prefix known there or it counts as zero.
  m.salesTypes = {{"FCCRT", "E-TICKET CREDITO", 101}, {"NCCRT", "N/C E-TICKET", 102},
                  {"DCCRT", "N/D E-TICKET", 103},     {"FCCR", "FACTURA CREDITO", 0},
                  {"NCCR", "NOTA DE CREDITO", 0},     {"FCCS", "CUOTA SOCIAL", 0},
                  {"PAGO", "RECIBO", 0}};
  m.ranges = {{"ELEC12", "PLAN ELECTRO 12 CUOTAS"},
              {"CANAST", "CANASTA FAMILIAR"},
              {"ESCOLA", "PLAN ESCOLAR"},
              {"CONVEN", "ORDEN DE COMPRA CONVENIO"}};
  m.folderTypes = {{"GECT", "CAPITAL SOCIAL", Decimal(kQuotaProduct), dec("3111.001")},
                   {"BAJA", "BAJA DE SOCIOS", Decimal(), Decimal()},
                   {"GEST", "GESTION DE COBRO", Decimal(), dec("1125.001")},
                   {"CUCO", "CUENTA CORRIENTE", Decimal(), Decimal()}};
  // Codes are seven characters long with trailing blanks, and paper() writes "CHEQUE " and "TRANSF
  // " with the same blank.
  m.paperTypes = {{"CHEQUE ", "CHEQUE"},   {"CHEQDIF", "CHEQUE DIFERIDO"}, {"TRANSF ", "TRANSFERENCIA"},
                  {"TARJETA", "TARJETA"},  {"PAGO   ", "ORDEN DE PAGO"}};
  m.paperStatuses = {{1, "RECIBIDO"},    {3, "RECIBIDO"},    {4, "EMITIDO"},    {7, "EN GARANTIA"},
                     {8, "DESCONTADO"},  {9, "AL COBRO"},    {10, "ENTREGADO"}, {77, "A ANULAR"}};
  // Numbers and names follow the bank list in paper(), which uses the number as an index, so both
  // must change together.
  m.banks = {{1, "BANCO REPUBLICA (BROU)"}, {2, "BANCO SANTANDER"}, {3, "BANCO ITAU"},
             {4, "BBVA URUGUAY"},           {5, "SCOTIABANK"},      {6, "BANCO HIPOTECARIO"}};
  return m;
}

std::vector<Retenc> demoRuns(const Date& today, const DollarRates& rates) {
  std::vector<Retenc> v;
  for (const auto& h : habilitations()) {
    if (!payroll(h.code)) continue;
    // Twelve month ends per unit, oldest first. For a day in June, k = 11 gives the June before
    // and k = 0 gives 31 May.
    for (int k = 11; k >= 0; --k) {
      Date run = today.addMonths(-(k + 1)).monthEnd();
      Retenc r;
      r.ReteFEmi = run;
      r.HabiCod = h.code;
      r.ReteCoti = rates.at(run);
      // The newest run gets no collection date; each earlier one is collected at the end of the
      // following month, the same date collectionReceipt() uses.
      if (k > 0) r.ReteFCob = run.addMonths(1).monthEnd();
      v.push_back(r);
    }
  }
  return v;
}

int collectionNumber(const Date& run, int habilitation) {
  // Two digits each for year, month and unit position follow the leading 9: May 2024 for unit 103,
  // third in the list, gives 9240503. The position has room for 99 units before it runs into the
  // month.
  return 9000000 + (run.year() % 100) * 10000 + run.month() * 100 + habilitationIndex(habilitation);
}

Docume collectionReceipt(const Date& run, int habilitation, const Decimal& total) {
  Docume d;
  d.DocuTip = kPayment;
  d.DocuNro = collectionNumber(run, habilitation);
  d.DocuFchEmi = run.addMonths(1).monthEnd();
  d.DocuMoneda = 1;
  d.Nro_deudor = habilitation;
  d.DocuStatus = 2;
  d.DocuComent = "COBRO RETENCION " + run.dmy();
  // run() passes a zero total because one account knows only its own share of the receipt;
  // finish() hands that share over separately.
  d.DocuTotal = d.DocuMerca = d.DocuNeto = total;
  return d;
}

}  // namespace nax::road
