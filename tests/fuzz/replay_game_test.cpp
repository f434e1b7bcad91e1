// The scene target's inputs replayed through the game's own component types and assets: enums by
// number, ranges and templates of the real components must refuse quietly, never crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "fuzz_game_scene.h"

namespace {

namespace fs = std::filesystem;

TEST(FuzzRegressions, SceneLoaderWithTheGamesTypes) {
  const fs::path dir = fs::path(TP_FIXTURES_DIR) / "fuzz" / "scene";
  ASSERT_TRUE(fs::is_directory(dir)) << dir.string();
  int n = 0;
  for (auto& entry : fs::directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    SCOPED_TRACE(entry.path().string());
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size(), entry.file_size()) << "the input was read short";
    tp::fuzz::loadGameSceneBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ++n;
  }
  EXPECT_GT(n, 0) << dir.string() << " holds no input: nothing was replayed";
}

}  // namespace
