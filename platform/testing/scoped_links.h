// A library's links for a test's scope: the test fills the slots it needs
// (the others stay empty, as in a program that lacks the subsystem), and
// the links the program had come back when the scope ends.
//
//   nax::testing::ScopedLinks links(sales::viewer::screens::viewerLinks());
//   links->WVerVenc = [&](const std::string& type, int number) { ... };
#pragma once

#include <utility>

namespace nax::testing {

template <class Links>
class ScopedLinks {
 public:
  explicit ScopedLinks(Links& links, Links value = {}) : links_(links), saved_(std::exchange(links, std::move(value))) {}
  ~ScopedLinks() { links_ = std::move(saved_); }
  ScopedLinks(const ScopedLinks&) = delete;
  ScopedLinks& operator=(const ScopedLinks&) = delete;

  Links* operator->() { return &links_; }
  Links& operator*() { return links_; }

 private:
  Links& links_;
  Links saved_;
};

}  // namespace nax::testing
