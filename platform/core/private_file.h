// Files that hold a secret or a private key (a nax.conf with a password, a
// key's .pfx): readable and writable by their owner only. Each is written
// as a new file, made with mode 0600 beside the old one and renamed over
// it, so that a secret never lies in a file others may read, not even for
// a moment, and a file that others could read before comes out private.
#pragma once

#include <string>
#include <string_view>

namespace nax {

// The file at `path` made anew, private, holding `bytes`.
bool writePrivateFile(const std::string& path, std::string_view bytes);
// The file at `path` made anew, private, holding what it held (nothing
// when it was not there) followed by `text`.
bool appendPrivateFile(const std::string& path, std::string_view text);
// Whether anyone but its owner may read the file (its group or others).
bool readableByOthers(const std::string& path);

}  // namespace nax
