// The xmlsec1 command as the judge of our signatures and encryptions in
// tests: run with a fixed argument list (no shell) on files in a scratch
// folder.
#pragma once

#include <string>
#include <vector>

#include "platform/pki/pki.h"

namespace nax::pki::testing {

struct ToolResult {
  int status = -1;     // exit status; -1 when it did not run
  std::string output;  // stdout and stderr together
};

// Runs a program with its arguments, no shell, and collects its output.
ToolResult runTool(const std::vector<std::string>& argv);

// A scratch folder, removed with its files at the end of the scope.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// xmlsec1 --verify of one document with the certificate's public key:
// whether it verified, with the tool's output for the failure message.
ToolResult xmlsecVerify(const std::string& xml, const Certificate& cert);
// xmlsec1 --decrypt of a document with a private key: the decrypted text in
// output when status is 0.
// `keyName` names the key as the document's KeyName does.
ToolResult xmlsecDecrypt(const std::string& xml, const PrivateKey& key, const std::string& keyName = {});

}  // namespace nax::pki::testing
