// The CFE builder's entry: the source data, the CAE, the receiver checks and
// the stages in their order.
#include "cfe/emission/cfe_builder.h"

#include "cfe/emission/cfe_stages.h"

#include "platform/db/connection.h"
#include "platform/money/date.h"

namespace nax::cfe::emission {

bool holdsCfe(const std::string& docuXml) { return docuXml.find("<CFE") != std::string::npos; }

std::string motivosMark(const std::string& reason) {
  DateTime now = Clock::now();
  return "<Motivos>" + reason + "</Motivos>\r\n(" + now.date.dmy() + " " + now.hms() + ")";
}

namespace {

// The stages after the source data, in their order, into the kind's member.
void buildStages(model::xsdt& cfe, const CfeSourceData& src) {
  cfe.set("version", "1.0");
  CfeAmounts amounts = computeCfeAmounts(src);
  model::xsdt& member = cfe.obj(cfeMember(src));
  int boletaIndicator = fillCfeHead(member, src);
  // The totals follow the items, as the authority sums them.
  CfeItemResults items = buildCfeItems(member, src, amounts, boletaIndicator);
  writeCfeTotales(member, src, amounts);
  completeCfe(member, src, items);
}

}  // namespace

int buildCfeDraft(const std::string& docuTip, int docuNro, std::shared_ptr<model::xsdt>& cfe) {
  cfe = model::xsdt::create("dgi_CFEDefType");
  CfeSourceData src;
  const int stop = readCfeSource(docuTip, docuNro, src, SourceUse::Draft);
  if (stop != kCfeBuilt) return stop;
  buildStages(*cfe, src);
  return kCfeBuilt;
}

void PCargaCFE(const std::string& docuTip, int docuNro, std::shared_ptr<model::xsdt>& cfe,
               std::string& timestamp, int& status) {
  cfe = model::xsdt::create("dgi_CFEDefType");
  status = kCfeNothingBuilt;
  CfeSourceData src;
  int stop = gatherCfeSource(docuTip, docuNro, src);
  if (stop != kCfeBuilt) {
    status = db::Default().commit() == db::kOk ? stop : kCfeNotStored;
    return;
  }
  timestamp = src.timestamp;
  buildStages(*cfe, src);
  if (db::Default().commit() != db::kOk) {
    // Work given up before the build: nothing of it stands, and no CFE is
    // handed on to be signed over it.
    cfe = model::xsdt::create("dgi_CFEDefType");
    status = kCfeNotStored;
    return;
  }
  status = kCfeBuilt;
}

}  // namespace nax::cfe::emission
