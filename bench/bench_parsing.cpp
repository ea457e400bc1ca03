// Parsing outside input and content.
// - The item catalogue: reading and checking the shipped compact form (what every start-up pays),
//   and, for comparison, the JSON source it is generated from, and that text parsed into a JSON
//   document alone.
// - A JSON object of n members and a record read from it: linear in n (the fitted complexity is
//   O(n); the time per member rises only as the hash tables outgrow the caches). Each member once
//   searched all the members before it: 100,000 members took 18 s.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Json.h"
#include "game/gameplay/board/PairMatchItemCatalog.h"

namespace {

std::string ReadAsset(const char* name) {
  std::ifstream in(std::string(ORVANE_ASSETS_DIR) + "/" + name, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void BM_ParseCatalogueJsonDocument(benchmark::State& state) {
  const std::string text = ReadAsset("items.json");
  for (auto _ : state) {
    auto document = engine::ParseJson(text);
    benchmark::DoNotOptimize(document);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseCatalogueJsonDocument)->Unit(benchmark::kMillisecond);

void BM_ParseCatalogueJson(benchmark::State& state) {
  const std::string text = ReadAsset("items.json");
  for (auto _ : state) {
    auto catalog = orvane::PairMatchItemCatalog::Parse(text);
    benchmark::DoNotOptimize(catalog);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseCatalogueJson)->Unit(benchmark::kMillisecond);

// {"k0":0,"k1":1,...,"id":9}
std::string ObjectOfMembers(int64_t members) {
  std::string text = "{";
  for (int64_t i = 0; i < members; ++i) text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
  return text + "\"id\":9}";
}

struct Record {
  int id = 0;
  std::string name;
};
ORVANE_JSON(Record, id, name)

void BM_ReadRecordFromObjectOfManyMembers(benchmark::State& state) {
  const std::string text = ObjectOfMembers(state.range(0));
  for (auto _ : state) {
    auto record = engine::FromJson<Record>(text);
    benchmark::DoNotOptimize(record);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadRecordFromObjectOfManyMembers)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 18)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_ParseCatalogueCompact(benchmark::State& state) {
  const std::string text = ReadAsset("items.compact.txt");
  for (auto _ : state) {
    auto catalog = orvane::PairMatchItemCatalog::ParseCompact(text);
    benchmark::DoNotOptimize(catalog);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseCatalogueCompact)->Unit(benchmark::kMillisecond);

}  // namespace
