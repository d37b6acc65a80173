// The checks a signed CFE passes before it is stored as signed or posted:
// the tax authority's schema, read from the installation's schema folder,
// and our own check of its signature (xCheckSigned).
#pragma once

#include <string>

namespace nax::cfe::model {

// The folder of the authority's schemas; "xsd" in the working folder unless set.
inline constexpr const char* kSchemaDirSetting = "cfe.xsd_dir";
std::string cfeSchemaDir();

// The first error of a text against one of the authority's schema files
// ("EnvioCFE.xsd", "CFEDGI.xsd"), as "line N: <element>: message"; "" when
// the text is valid. A schema that cannot be read is an error too. Each
// schema file is parsed once per run.
std::string cfeSchemaError(const std::string& text, const std::string& schemaFile);

}  // namespace nax::cfe::model
