#pragma once
// Replays every input kept for one fuzz target (tests/fixtures/fuzz/<target>/) through a loader:
// each must load, or be refused with the loader's own message, without crashing. A folder that is
// missing or empty, or an input that cannot be read whole, replays nothing and fails the test.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace tp::test {

inline void replayFuzzInputs(const char* target, void (*load)(const uint8_t*, size_t)) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(TP_FIXTURES_DIR) / "fuzz" / target;
  ASSERT_TRUE(fs::is_directory(dir)) << dir.string() << " is missing: the target's inputs belong there";
  int n = 0;
  for (auto& entry : fs::directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    SCOPED_TRACE(entry.path().string());
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(in.good() || in.eof()) << "cannot read the input";
    ASSERT_EQ(bytes.size(), entry.file_size()) << "the input was read short";
    load(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ++n;
  }
  EXPECT_GT(n, 0) << dir.string() << " holds no input: nothing was replayed";
  ::testing::Test::RecordProperty("inputs", n);
}

}  // namespace tp::test
