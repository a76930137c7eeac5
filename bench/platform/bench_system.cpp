// System services at the sizes the program meets: an XML file's worth of 8-bit text converted to UTF-16,
// and a registry file at the read cap parsed whole.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/system/registry_file.h"
#include "platform/win_system.h"

namespace {

std::string mixedText(size_t size) {
  const std::string piece =
      "<item n=\"19\">\xD0\x9A\xD0\xBE\xD0\xBD\xD1\x86\xD0\xB5\xD1\x80\xD1\x82 text</item>\n";
  std::string text;
  while (text.size() < size) text += piece;
  return text;
}

void BM_Utf8ToWide(benchmark::State& state) {
  std::string text = mixedText(static_cast<size_t>(state.range(0)));
  std::u16string out(text.size(), u'\0');
  for (auto _ : state) {
    int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), out.data(), int(out.size()));
    benchmark::DoNotOptimize(n);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_Utf8ToWide)->Arg(1 << 20);

void BM_Cp1251ToWide(benchmark::State& state) {
  std::string text(static_cast<size_t>(state.range(0)), '\xE0');
  std::u16string out(text.size(), u'\0');
  for (auto _ : state) {
    int n = MultiByteToWideChar(CP_ACP, 0, text.data(), int(text.size()), out.data(), int(out.size()));
    benchmark::DoNotOptimize(n);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_Cp1251ToWide)->Arg(1 << 20);

// The largest registry file that is read: 1 MiB of keys with a value each.
void BM_RegistryFileAtTheCap(benchmark::State& state) {
  std::string text = "Windows Registry Editor Version 5.00\n";
  for (int i = 0; text.size() < (1u << 20); ++i)
    text += "\n[HKEY_LOCAL_MACHINE\\Software\\Key" + std::to_string(i) + "]\n\"Value\"=dword:0000002a\n";
  for (auto _ : state) {
    plat::RegTree tree;
    plat::parseRegFile(text, tree);
    benchmark::DoNotOptimize(tree.roots[2].subkeys.size());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_RegistryFileAtTheCap)->Unit(benchmark::kMillisecond);

}  // namespace
