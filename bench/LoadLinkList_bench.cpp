// LoadLinkList over a linki.ini beside this program with the given number of links, each
// of the longest length a link can be read with (2047 characters).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "linkstore/LinkStore.h"

namespace {

std::string ListOfLongLinks(int count) {
  const std::string link = "http://127.0.0.1/" + std::string(2047 - 17, 'x');
  std::string text = "[info]\r\nrazem=" + std::to_string(count - 1) + "\r\nostatni=0\r\n[linki]\r\n";
  for (int i = 0; i < count; ++i) {
    text += std::to_string(i) + "=" + link + "\r\n";
  }
  return text;
}

void LoadLinkList(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  const std::string path = linkstore::LinkListPath();
  const std::string text = ListOfLongLinks(count);
  std::ofstream(path, std::ios::binary) << text;
  for (auto _ : state) {
    linkstore::LoadLinkList();
    benchmark::DoNotOptimize(linkstore::LinkTable.data());
  }
  // A list of one link has razem=0, which by the rules reads no link at all.
  if (count > 1 && linkstore::LinkTable[static_cast<std::size_t>(count - 1)].size() != 2047) {
    state.SkipWithError("the links did not load");
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
  std::remove(path.c_str());
}

BENCHMARK(LoadLinkList)->Arg(1)->Arg(100)->Arg(1001)->Unit(benchmark::kMicrosecond);

}  // namespace
