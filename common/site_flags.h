// Which client edition the installation runs, read from marker rows of the
// folder table at every call, and the switch of the interface to the
// external COBOL system.
#pragma once

namespace nax::common {

// 1 when the FOLDER row of type "VRK" and number 1 exists, else 0.
void PesVurak(int& flag);
// 1 when the FOLDER row of type "PILU" and number 1 exists, else 0.
void PesPilun(int& flag);
// 1: the interface to the external COBOL system is switched off. It is off
// on every call; the database is not read.
void PesApagon(int& flag);

}  // namespace nax::common
