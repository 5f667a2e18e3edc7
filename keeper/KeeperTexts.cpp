#include "keeper/KeeperTexts.h"

#include <cstring>

namespace keeper {

namespace {

std::string WhereTheWalkGoesOn(const std::optional<platform::WalkReport>& resume) {
  if (!resume) {
    return "the walk starts again";
  }
  if (resume->NextIndex > resume->LastIndex) {
    return "the walk goes on past its last link";
  }
  return "the walk goes on at link " + std::to_string(std::int64_t{resume->NextIndex} + 1) + " of " +
         std::to_string(std::int64_t{resume->LastIndex} + 1);
}

std::string WhatFollows(const Decision& decision, const std::optional<platform::WalkReport>& resume) {
  switch (decision.Act) {
    case Action::kRestart:
      return "; " + WhereTheWalkGoesOn(resume) + ".";
    case Action::kGiveUp:
      return decision.Reason == GiveUpReason::kBeforeFirstPage
                 ? " before the first page; the walk cannot go on."
                 : " again just after it was started again; the walk cannot go on.";
    default:
      return ".";
  }
}

}  // namespace

std::string SignalName(int signal) {
  const char* abbreviation = ::sigabbrev_np(signal);
  const char* description = ::strsignal(signal);
  std::string name =
      abbreviation != nullptr ? std::string("SIG") + abbreviation : "signal " + std::to_string(signal);
  return description != nullptr ? name + " (" + description + ")" : name;
}

std::string DeathLine(const std::string& title, int signal, const Decision& decision,
                      const std::optional<platform::WalkReport>& resume) {
  std::string line = title + ": the window's process ended on " + SignalName(signal);
  if (!decision.Fatal.empty()) {
    line += " after the error \"" + decision.Fatal + "\"";
  }
  return line + WhatFollows(decision, resume);
}

std::string WhyTheWalkEnds(int signal, const Decision& decision) {
  const char* abbreviation = ::sigabbrev_np(signal);
  const std::string name =
      abbreviation != nullptr ? std::string("SIG") + abbreviation : std::to_string(signal);
  std::string text =
      decision.Reason == GiveUpReason::kBeforeFirstPage
          ? "Program nie może pokazać stron: proces okna zakończył się błędem (sygnał " + name +
                "), zanim pokazał pierwszą stronę."
          : "Program nie może iść dalej po liście: proces okna znów zakończył się błędem (sygnał " + name +
                ") zaraz po ponownym uruchomieniu.";
  if (!decision.Fatal.empty()) {
    text += "\n\nBłąd: " + decision.Fatal;
  }
  return text;
}

}  // namespace keeper
