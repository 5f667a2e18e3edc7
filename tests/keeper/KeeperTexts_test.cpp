// What the keeper says on standard error and in the box when the window's process dies.
#include "keeper/KeeperTexts.h"

#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <string>

namespace {

using keeper::Action;
using keeper::Decision;
using keeper::GiveUpReason;

Decision Restart(std::string fatal = {}) {
  Decision d;
  d.Act = Action::kRestart;
  d.Fatal = std::move(fatal);
  return d;
}

Decision GiveUp(GiveUpReason reason, std::string fatal = {}) {
  Decision d;
  d.Act = Action::kGiveUp;
  d.Reason = reason;
  d.Fatal = std::move(fatal);
  return d;
}

const platform::WalkReport kAtLink3{3, 19, false, {}};

TEST(KeeperTexts, ARestartNamesTheSignalAndTheLinkTheWalkGoesOnAt) {
  EXPECT_EQ(
      keeper::DeathLine("Project1", SIGSEGV, Restart(), kAtLink3),
      "Project1: the window's process ended on SIGSEGV (Segmentation fault); the walk goes on at link 4 "
      "of 20.");
}

TEST(KeeperTexts, TheEnginesFatalErrorIsQuoted) {
  EXPECT_EQ(
      keeper::DeathLine("Project1", SIGTRAP, Restart("readPIDFromPeer: Unexpected short read"), kAtLink3),
      "Project1: the window's process ended on SIGTRAP (Trace/breakpoint trap) after the error "
      "\"readPIDFromPeer: Unexpected short read\"; the walk goes on at link 4 of 20.");
}

TEST(KeeperTexts, AWalkPastItsLastLinkGoesOnThere) {
  EXPECT_EQ(keeper::DeathLine("P", SIGKILL, Restart(), platform::WalkReport{20, 19, false, {}}),
            "P: the window's process ended on SIGKILL (Killed); the walk goes on past its last link.");
}

TEST(KeeperTexts, AGiveUpSaysWhyTheWalkCannotGoOn) {
  EXPECT_EQ(
      keeper::DeathLine("Project1", SIGABRT, GiveUp(GiveUpReason::kBeforeFirstPage), std::nullopt),
      "Project1: the window's process ended on SIGABRT (Aborted) before the first page; the walk cannot go "
      "on.");
  EXPECT_EQ(
      keeper::DeathLine("Project1", SIGABRT, GiveUp(GiveUpReason::kAgainAtOnce), kAtLink3),
      "Project1: the window's process ended on SIGABRT (Aborted) again just after it was started again; the "
      "walk cannot go on.");
}

TEST(KeeperTexts, TheBoxSaysWhyInPolishWithTheEnginesError) {
  EXPECT_EQ(
      keeper::WhyTheWalkEnds(SIGTRAP, GiveUp(GiveUpReason::kBeforeFirstPage)),
      "Program nie może pokazać stron: proces okna zakończył się błędem (sygnał SIGTRAP), zanim pokazał "
      "pierwszą stronę.");
  EXPECT_EQ(
      keeper::WhyTheWalkEnds(SIGSEGV, GiveUp(GiveUpReason::kAgainAtOnce, "GLib: creating thread")),
      "Program nie może iść dalej po liście: proces okna znów zakończył się błędem (sygnał SIGSEGV) zaraz "
      "po ponownym uruchomieniu.\n\nBłąd: GLib: creating thread");
}

}  // namespace
