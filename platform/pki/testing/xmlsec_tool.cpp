/*
 * Hands documents to the xmlsec1 command and brings back its exit status and text. Both checks
 * write their input files into a ScratchDir of their own and collect the result before it goes out
 * of scope, while runTool starts the program, drains its output and then waits for it.
 */
#include "platform/pki/testing/xmlsec_tool.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/pki/testing/test_certs.h"

extern char** environ;

namespace nax::pki::testing {

ToolResult runTool(const std::vector<std::string>& argv) {
  ToolResult r;
  int fds[2];
  if (pipe(fds) != 0) return r;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
  posix_spawn_file_actions_adddup2(&fa, fds[1], 2);
  posix_spawn_file_actions_addclose(&fa, fds[0]);
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, args[0], &fa, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  // The parent's write end has to go before the reading starts: read reports the end only once no
  // process holds that end open.
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    return r;
  }
  char buf[4096];
  // Drained before waitpid, since a child facing a full pipe would block and not exit.
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) r.output.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int st = 0;
  waitpid(pid, &st, 0);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

ScratchDir::ScratchDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "naxpki-XXXXXX").string();
  char* p = mkdtemp(tmpl.data());
  path_ = p ? p : "";
}

ScratchDir::~ScratchDir() {
  std::error_code ec;
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

ToolResult xmlsecVerify(const std::string& xml, const Certificate& cert) {
  ScratchDir d;
  writeFile(d.file("doc.xml"), xml);
  writeCertificatePem(d.file("cert.pem"), cert);
  return runTool({"xmlsec1", "--verify", "--pubkey-cert-pem", d.file("cert.pem"), d.file("doc.xml")});
}

ToolResult xmlsecDecrypt(const std::string& xml, const PrivateKey& key, const std::string& keyName) {
  ScratchDir d;
  writeFile(d.file("doc.xml"), xml);
  writePrivateKeyPem(d.file("key.pem"), key);
  std::string option = keyName.empty() ? "--privkey-pem" : "--privkey-pem:" + keyName;
  ToolResult r = runTool({"xmlsec1", "--decrypt", option, d.file("key.pem"),
                          "--output", d.file("out.xml"), d.file("doc.xml")});
  // On success the decrypted file replaces the tool's messages; on failure they stay as the
  // explanation.
  if (r.status == 0) r.output = readFile(d.file("out.xml"));
  return r;
}

}  // namespace nax::pki::testing
