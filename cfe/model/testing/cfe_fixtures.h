// Filled CFEs for tests and benchmarks: one document of each kind with its
// lines, wrapped in its envelope, and the paths of the pinned schemas and
// the metadata table.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cfe/model/sdt.h"

namespace nax::cfe::model::testing {

// The seven document kinds as the root's members name them.
struct Kind {
  const char* member;  // "efact"
  int tipoCfe;         // 111
};
const std::vector<Kind>& allKinds();

// Points the data classes at the repository's metadata table.
void useRepositoryTable();
std::string pinnedXsdDir();
std::string samplesDir();  // the authority's samples, pinned beside the tests
// The authority's published folder when this machine has it ("" otherwise).
std::string authorityDir();

struct DocumentText {
  std::string customer = "Peña Núñez & Cía. <Sucursal>";
  std::string item = "Arroz \"Blue\" 1kg";
};

// A CFE root of the kind, filled as the emission fills one, with `lines`
// detail lines.
std::shared_ptr<xsdt> makeCfe(const Kind& kind, int lines, const DocumentText& text = {});
// The envelope of one CFE with its cover; `certificateB64` is the cover's certificate.
std::shared_ptr<xsdt> makeEnvelope(const std::shared_ptr<xsdt>& cfe, const std::string& certificateB64);
// The envelope of one CFE of the kind with `lines` detail lines, signed with
// the open crypto session's certificate ("" without one).
std::string signedEnvelope(const Kind& kind, int lines, const DocumentText& text = {});

}  // namespace nax::cfe::model::testing
