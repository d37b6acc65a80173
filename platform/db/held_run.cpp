// The frame of a held run: its reads, its held commits, its kept boxes, its
// one store and the steps after it.
#include "platform/db/held_run.h"

#include <stdexcept>

#include "platform/core/messages.h"
#include "platform/core/session.h"

namespace nax::db {

namespace {
thread_local HeldRun* innermostRun = nullptr;
}  // namespace

// The session's boxes while the run holds its rows: kept, in order, for
// the store; nothing that asks reaches the person.
class HeldRun::KeptBoxes final : public Messages {
 public:
  explicit KeptBoxes(Messages* to) : to_(to) {}
  Messages* to() const { return to_; }
  // Shows what was kept, in the order it came, and forgets it.
  void show() {
    std::vector<Box> boxes;
    boxes.swap(kept_);
    for (const Box& b : boxes) switch (b.kind) {
        case Kind::Exclaim: to_->exclaim(b.text); break;
        case Kind::TitledExclaim: to_->exclaim(b.title, b.text); break;
        case Kind::Info: to_->info(b.title, b.text); break;
        case Kind::Notice: to_->notice(b.title, b.text); break;
        case Kind::Error: to_->error(b.title, b.text); break;
        case Kind::Wait: to_->waitForKey(b.ms); break;
        case Kind::Status: to_->status(b.text); break;
      }
  }

  // The status line goes through at once; after a kept box it is kept too
  // (the last of a row of them), so that what the person sees after the
  // run comes in the order the run told it.
  void status(const std::string& text) override {
    to_->status(text);
    if (kept_.empty()) return;
    if (kept_.back().kind == Kind::Status)
      kept_.back().text = text;
    else
      keep({Kind::Status, "", text});
  }
  void exclaim(const std::string& text) override { keep({Kind::Exclaim, "", text}); }
  void exclaim(const std::string& title, const std::string& text) override {
    keep({Kind::TitledExclaim, title, text});
  }
  void info(const std::string& title, const std::string& text) override { keep({Kind::Info, title, text}); }
  void notice(const std::string& title, const std::string& text) override { keep({Kind::Notice, title, text}); }
  void error(const std::string& title, const std::string& text) override { keep({Kind::Error, title, text}); }
  void waitForKey(int ms) override { keep({Kind::Wait, "", "", ms}); }
  // A question inside the run would hold its rows while it is up: it is
  // answered No, and told to whoever watches for work held while a person
  // is asked (the tests), also before the run's first write.
  bool ask(const std::string&, const std::string& question) override {
    reportHeldWork("ask: " + question);
    return false;
  }
  Choice askYesNoCancel(const std::string&, const std::string& question) override {
    reportHeldWork("ask: " + question);
    return Choice::No;
  }
  bool printerNotReady(const std::string& text) override {
    checkNothingPending("printer: " + text);
    return false;
  }
  // The layer retries the record; the person reads why on the status line.
  void recordInUse(const std::string& text) override { to_->status(text); }
  void lockedPrompt(const std::string& text) override { to_->status(text); }
  // No Esc is pending inside a run stored whole.
  bool cancelRequested() override { return false; }

 private:
  enum class Kind { Exclaim, TitledExclaim, Info, Notice, Error, Wait, Status };
  struct Box {
    Kind kind;
    std::string title, text;
    int ms = 0;
  };
  void keep(Box b) { kept_.push_back(std::move(b)); }
  Messages* to_;
  std::vector<Box> kept_;
};

HeldRun::HeldRun(Connection& db) : db_(db), reads_(db), outer_(innermostRun) {
  held_.emplace(db, HeldCommits::Holds::EveryCommit);
  innermostRun = this;
  if (!hasSession() || !session().messages) return;
  session_ = &session();
  kept_ = std::make_unique<KeptBoxes>(session_->messages);
  session_->messages = kept_.get();
  // An engine error that ends the program inside the run has rolled it
  // back and put its box last among the kept ones: all of them are shown
  // before the program ends.
  fatal_ = std::move(session_->onFatal);
  session_->onFatal = [this](const std::string& what) {
    const std::function<void(const std::string&)> next = fatal_;
    showKept(*session_);
    if (next) next(what);
  };
}

HeldRun::~HeldRun() {
  if (!ended_) {
    ended_ = true;
    held_.reset();
    try {
      if (db_.isOpen()) db_.rollback();
    } catch (...) {
    }
    // The rollback took the outer run's work too: the outer run is given
    // back whole, should its opener still come to store it.
    if (HeldRun* o = storedBy()) o->givenBack(kFatal);
  }
  if (innermostRun == this) innermostRun = outer_;
  try {
    giveBack();
  } catch (...) {
  }
}

void HeldRun::giveBack() {
  if (!session_) return;
  Session* s = session_;
  session_ = nullptr;
  s->onFatal = std::move(fatal_);
  showKept(*s);
}

void HeldRun::showKept(Session& s) {
  if (!kept_) return;
  std::unique_ptr<KeptBoxes> kept = std::move(kept_);
  if (s.messages == kept.get()) s.messages = kept->to();
  kept->show();
}

void HeldRun::after(std::function<void()> step) { after_.push_back(std::move(step)); }

HeldRun* HeldRun::storedBy() const {
  return outer_ && &outer_->db_ == &db_ && !outer_->ended_ ? outer_ : nullptr;
}

void HeldRun::givenBack(int rc) {
  if (givenBack_ == kOk) givenBack_ = rc;
  if (HeldRun* o = storedBy()) o->givenBack(rc);
}

int HeldRun::store(int rc) {
  if (ended_) throw std::logic_error("a held run stored twice");
  ended_ = true;
  held_.reset();
  if (innermostRun == this) innermostRun = outer_;
  // A run inside it was given back, and its rollback took this run's work
  // with it: nothing of the rest is stored either.
  if (rc == kOk && givenBack_ != kOk) rc = givenBack_;
  // Inside another run on the connection the outer one stores both; an
  // inner run given back gives the outer one back whole.
  if (HeldRun* outer = storedBy()) {
    if (rc == kOk) rc = commitPoint(db_);
    if (rc != kOk) {
      db_.rollback();
      outer->givenBack(rc);
    }
    giveBack();
    if (rc == kOk)
      for (auto& step : after_) outer->after(std::move(step));
    after_.clear();
    return rc;
  }
  if (rc == kOk) {
    rc = db_.commit();
    if (rc != kOk) db_.rollback();
  } else {
    db_.rollback();
  }
  giveBack();
  if (rc != kOk) {
    after_.clear();
    return rc;
  }
  std::optional<FailureNote> note;
  if (!storedNote_.empty()) note.emplace(db_, storedNote_);
  std::vector<std::function<void()>> steps;
  steps.swap(after_);
  for (auto& step : steps) step();
  return kOk;
}

void HeldRun::afterStore(Connection& db, std::function<void()> step) {
  for (HeldRun* r = innermostRun; r; r = r->outer_)
    if (&r->db_ == &db && !r->ended_) {
      r->after(std::move(step));
      return;
    }
  step();
}

bool HeldRun::keepsBoxes(const Connection& db) {
  for (const HeldRun* r = innermostRun; r; r = r->outer_)
    if (&r->db_ == &db && r->kept_) return true;
  return false;
}

}  // namespace nax::db
