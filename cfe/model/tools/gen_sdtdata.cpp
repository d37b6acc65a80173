// Makes the metadata table of the CFE data classes from a schema folder:
//   nax-gen-sdtdata <xsd folder> <output .dbf>
#include <cstdio>
#include <string>

#include "cfe/model/sdt_schema.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <xsd folder> <output .dbf>\n", argv[0]);
    return 2;
  }
  std::string error;
  auto rows = nax::cfe::model::generateSdtRows(argv[1], &error);
  if (rows.empty()) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  if (!nax::cfe::model::writeSdtData(argv[2], rows)) {
    std::fprintf(stderr, "cannot write %s\n", argv[2]);
    return 1;
  }
  std::printf("%zu rows\n", rows.size());
  return 0;
}
