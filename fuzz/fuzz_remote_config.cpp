// libFuzzer entry: every input goes through the same path the game uses.
#include "fuzz_service_loaders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tp::fuzz::loadRemoteConfigBytes(data, size);
  return 0;
}
