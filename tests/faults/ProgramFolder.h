#pragma once
// A folder holding a copy of position_writer, so the list it writes (linki.ini beside the
// executable) lies where the test wants it: a temporary folder or a small file system.

#include <filesystem>
#include <string>
#include <vector>

#include "support/ScratchFolder.h"

namespace faults_tests {

class ProgramFolder {
 public:
  explicit ProgramFolder(std::filesystem::path folder) : folder_(std::move(folder)) {
    std::filesystem::copy_file(POSITION_WRITER, Writer(), std::filesystem::copy_options::overwrite_existing);
  }

  [[nodiscard]] const std::filesystem::path& Folder() const { return folder_; }
  [[nodiscard]] std::string Writer() const { return (folder_ / "position_writer").string(); }
  [[nodiscard]] std::string ListPath() const { return (folder_ / "linki.ini").string(); }

  void WriteList(const std::string& bytes) const { testing_support::WriteBytes(ListPath(), bytes); }
  [[nodiscard]] std::string ReadList() const { return testing_support::ReadBytes(ListPath()); }

  // What else lies in the folder besides the writer and the list, sorted.
  [[nodiscard]] std::vector<std::string> OtherNames() const {
    std::vector<std::string> names;
    for (const auto& name : testing_support::ScratchFolder::NamesIn(folder_)) {
      if (name != "position_writer" && name != "linki.ini") {
        names.push_back(name);
      }
    }
    return names;
  }

 private:
  std::filesystem::path folder_;
};

// A list as a user keeps it: a byte-order mark, comments, blank lines, CRLF, quotes, key
// case of its own, another section, and links 0 to last_index; "ostatni" holds ostatni.
inline std::string HandWrittenList(int last_index, const std::string& ostatni) {
  std::string text = "\xEF\xBB\xBF; Moja lista stron, pisana ręcznie.\r\n\r\n[Info]\r\n";
  text += "Razem = " + std::to_string(last_index) + "\r\n";
  text += "  ostatni = " + ostatni + "\r\n; koniec sekcji info\r\n\r\n[linki]\r\n";
  for (int i = 0; i <= last_index; ++i) {
    const std::string link = "http://127.0.0.1:8080/strona/" + std::to_string(i) + "?tekst=zażółć";
    text += std::to_string(i) + "=" + (i % 3 == 0 ? "\"" + link + "\"" : link) + "\r\n";
    if (i % 100 == 0) {
      text += "; --- " + std::to_string(i) + " ---\r\n\r\n";
    }
  }
  return text + "\r\n[notatki]\r\ntekst=zostaw mnie\r\n";
}

// The same list with "ostatni" changed to value, nothing else.
inline std::string WithOstatni(const std::string& list, const std::string& old_value,
                               const std::string& value) {
  const std::string old_line = "  ostatni = " + old_value + "\r\n";
  std::string text = list;
  return text.replace(text.find(old_line), old_line.size(), "  ostatni = " + value + "\r\n");
}

}  // namespace faults_tests
