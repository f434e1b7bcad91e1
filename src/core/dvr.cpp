/*
 * Keeps one table of balance numbers for the whole process and answers price questions from it.
 * The first call to Values() starts from the defaults in DVRValues, lays any remote values over
 * them by name and stores the result; later calls read that copy until ResetForNewRun() drops it.
 * The price functions turn a fish level or a world segment into a member of the table, fall back
 * to a fixed price when there is none, and narrow the stored 64-bit number to int.
 */
#include "core/dvr.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>

#include "core/publisher_link.h"

namespace tp {

namespace {

// Pairs each lookup name with its member. A member of DVRValues without a row here keeps its
// default whatever the remote side says, and a misspelt name still compiles but is never matched.
// The vector is filled during static initialization, so Values() must not be called from another
// file's static initializer.
const std::vector<DVRField> kFields = {
    {"AQUARIUM_PRICE_EIGHT", &DVRValues::AQUARIUM_PRICE_EIGHT},
    {"AQUARIUM_PRICE_EIGHTEEN", &DVRValues::AQUARIUM_PRICE_EIGHTEEN},
    {"AQUARIUM_PRICE_ELEVEN", &DVRValues::AQUARIUM_PRICE_ELEVEN},
    {"AQUARIUM_PRICE_FIFTEEN", &DVRValues::AQUARIUM_PRICE_FIFTEEN},
    {"AQUARIUM_PRICE_FIVE", &DVRValues::AQUARIUM_PRICE_FIVE},
    {"AQUARIUM_PRICE_FOUR", &DVRValues::AQUARIUM_PRICE_FOUR},
    {"AQUARIUM_PRICE_FOURTEEN", &DVRValues::AQUARIUM_PRICE_FOURTEEN},
    {"AQUARIUM_PRICE_NINE", &DVRValues::AQUARIUM_PRICE_NINE},
    {"AQUARIUM_PRICE_NINETEEN", &DVRValues::AQUARIUM_PRICE_NINETEEN},
    {"AQUARIUM_PRICE_ONE", &DVRValues::AQUARIUM_PRICE_ONE},
    {"AQUARIUM_PRICE_SEVEN", &DVRValues::AQUARIUM_PRICE_SEVEN},
    {"AQUARIUM_PRICE_SEVENTEEN", &DVRValues::AQUARIUM_PRICE_SEVENTEEN},
    {"AQUARIUM_PRICE_SIX", &DVRValues::AQUARIUM_PRICE_SIX},
    {"AQUARIUM_PRICE_SIXTEEN", &DVRValues::AQUARIUM_PRICE_SIXTEEN},
    {"AQUARIUM_PRICE_TEN", &DVRValues::AQUARIUM_PRICE_TEN},
    {"AQUARIUM_PRICE_THIRTEEN", &DVRValues::AQUARIUM_PRICE_THIRTEEN},
    {"AQUARIUM_PRICE_THREE", &DVRValues::AQUARIUM_PRICE_THREE},
    {"AQUARIUM_PRICE_TWELVE", &DVRValues::AQUARIUM_PRICE_TWELVE},
    {"AQUARIUM_PRICE_TWENTY", &DVRValues::AQUARIUM_PRICE_TWENTY},
    {"AQUARIUM_PRICE_TWENTY_EIGHT", &DVRValues::AQUARIUM_PRICE_TWENTY_EIGHT},
    {"AQUARIUM_PRICE_TWENTY_FIVE", &DVRValues::AQUARIUM_PRICE_TWENTY_FIVE},
    {"AQUARIUM_PRICE_TWENTY_FOUR", &DVRValues::AQUARIUM_PRICE_TWENTY_FOUR},
    {"AQUARIUM_PRICE_TWENTY_ONE", &DVRValues::AQUARIUM_PRICE_TWENTY_ONE},
    {"AQUARIUM_PRICE_TWENTY_SEVEN", &DVRValues::AQUARIUM_PRICE_TWENTY_SEVEN},
    {"AQUARIUM_PRICE_TWENTY_SIX", &DVRValues::AQUARIUM_PRICE_TWENTY_SIX},
    {"AQUARIUM_PRICE_TWENTY_THREE", &DVRValues::AQUARIUM_PRICE_TWENTY_THREE},
    {"AQUARIUM_PRICE_TWENTY_TWO", &DVRValues::AQUARIUM_PRICE_TWENTY_TWO},
    {"AQUARIUM_PRICE_TWO", &DVRValues::AQUARIUM_PRICE_TWO},
    {"EXPANSION_WORLDFOUR_ONE", &DVRValues::EXPANSION_WORLDFOUR_ONE},
    {"EXPANSION_WORLDFOUR_TWO", &DVRValues::EXPANSION_WORLDFOUR_TWO},
    {"EXPANSION_WORLDTHREE_ONE", &DVRValues::EXPANSION_WORLDTHREE_ONE},
    {"EXPANSION_WORLDTHREE_TWO", &DVRValues::EXPANSION_WORLDTHREE_TWO},
    {"EXPANSION_WORLDTWO_ONE", &DVRValues::EXPANSION_WORLDTWO_ONE},
    {"IS_TIMER", &DVRValues::IS_TIMER},
    {"WORLD_TWO_DOOR", &DVRValues::WORLD_TWO_DOOR},
    {"GOLDFISH_PRICE", &DVRValues::GOLDFISH_PRICE},
    {"KOI_PRICE", &DVRValues::KOI_PRICE},
    {"ANGLER_PRICE", &DVRValues::ANGLER_PRICE},
    {"SURGEON_PRICE", &DVRValues::SURGEON_PRICE},
    {"MOORISH_PRICE", &DVRValues::MOORISH_PRICE},
    {"PSEUDOCHROMIS_PRICE", &DVRValues::PSEUDOCHROMIS_PRICE},
    {"PUFFER_PRICE", &DVRValues::PUFFER_PRICE},
    {"SALAMON_PRICE", &DVRValues::SALAMON_PRICE},
    {"CARP_PRICE", &DVRValues::CARP_PRICE},
    {"PIRANHA_PRICE", &DVRValues::PIRANHA_PRICE},
    {"TONA_PRICE", &DVRValues::TONA_PRICE},
    {"SQUID_PRICE", &DVRValues::SQUID_PRICE},
    {"AROWANA_PRICE", &DVRValues::AROWANA_PRICE},
    {"MUDSKEEPER_PRICE", &DVRValues::MUDSKEEPER_PRICE},
    {"CRAB_PRICE", &DVRValues::CRAB_PRICE},
    {"PROWN_PRICE", &DVRValues::PROWN_PRICE},
    {"CATFISH_PRICE", &DVRValues::CATFISH_PRICE},
    {"CROCODILE_PRICE", &DVRValues::CROCODILE_PRICE},
    {"JELLYFISH_PRICE", &DVRValues::JELLYFISH_PRICE},
    {"ARCTICHAR_PRICE", &DVRValues::ARCTICHAR_PRICE},
    {"FLYING_FISH_PRICE", &DVRValues::FLYING_FISH_PRICE},
    {"FLOWERHORN_PRICE", &DVRValues::FLOWERHORN_PRICE},
    {"BUTTERFLY_PRICE", &DVRValues::BUTTERFLY_PRICE},
    {"TURTLE_PRICE", &DVRValues::TURTLE_PRICE},
    {"LOBSTER_PRICE", &DVRValues::LOBSTER_PRICE},
    {"SEAHORSE_PRICE", &DVRValues::SEAHORSE_PRICE},
    {"CLOWNFISH_PRICE", &DVRValues::CLOWNFISH_PRICE},
    {"PROWNTWO_PRICE", &DVRValues::PROWNTWO_PRICE},
};

// Empty means not built yet, which is what lets IsBuilt() answer without causing a build.
std::optional<DVRValues>& table() {
  static std::optional<DVRValues> t;
  return t;
}

}  // namespace

const std::vector<DVRField>& DVR::Fields() {
  return kFields;
}

// A remote value that arrives after the first call is not seen until the next reset. The returned
// reference points into the stored table, so it must not be kept across ResetForNewRun().
const DVRValues& DVR::Values() {
  auto& t = table();
  if (!t) {
    DVRValues v;  // the defaults
    std::string key;
    for (const DVRField& f : kFields) {
      // The remote key is the row's name behind "I_", for example "I_KOI_PRICE"; a key with no
      // remote value leaves the default in place.
      key = "I_";
      key += f.name;
      if (auto remote = PublisherLink::remoteValue(key)) v.*f.member = *remote;
    }
    // Stored only when every row has been handled, so an exception on the way leaves the table
    // empty rather than half filled.
    t = v;
  }
  return *t;
}

bool DVR::IsBuilt() {
  return table().has_value();
}

void DVR::ResetForNewRun() {
  table().reset();
}

int DVR::AquariumPrice(int fishLevel) {
  // Ordered by number, unlike kFields, because the position is the level: level 12 reads
  // kByLevel[11], AQUARIUM_PRICE_TWELVE.
  static constexpr int64_t DVRValues::*kByLevel[] = {
      &DVRValues::AQUARIUM_PRICE_ONE,          &DVRValues::AQUARIUM_PRICE_TWO,
      &DVRValues::AQUARIUM_PRICE_THREE,        &DVRValues::AQUARIUM_PRICE_FOUR,
      &DVRValues::AQUARIUM_PRICE_FIVE,         &DVRValues::AQUARIUM_PRICE_SIX,
      &DVRValues::AQUARIUM_PRICE_SEVEN,        &DVRValues::AQUARIUM_PRICE_EIGHT,
      &DVRValues::AQUARIUM_PRICE_NINE,         &DVRValues::AQUARIUM_PRICE_TEN,
      &DVRValues::AQUARIUM_PRICE_ELEVEN,       &DVRValues::AQUARIUM_PRICE_TWELVE,
      &DVRValues::AQUARIUM_PRICE_THIRTEEN,     &DVRValues::AQUARIUM_PRICE_FOURTEEN,
      &DVRValues::AQUARIUM_PRICE_FIFTEEN,      &DVRValues::AQUARIUM_PRICE_SIXTEEN,
      &DVRValues::AQUARIUM_PRICE_SEVENTEEN,    &DVRValues::AQUARIUM_PRICE_EIGHTEEN,
      &DVRValues::AQUARIUM_PRICE_NINETEEN,     &DVRValues::AQUARIUM_PRICE_TWENTY,
      &DVRValues::AQUARIUM_PRICE_TWENTY_ONE,   &DVRValues::AQUARIUM_PRICE_TWENTY_TWO,
      &DVRValues::AQUARIUM_PRICE_TWENTY_THREE, &DVRValues::AQUARIUM_PRICE_TWENTY_FOUR,
      &DVRValues::AQUARIUM_PRICE_TWENTY_FIVE,  &DVRValues::AQUARIUM_PRICE_TWENTY_SIX,
      &DVRValues::AQUARIUM_PRICE_TWENTY_SEVEN, &DVRValues::AQUARIUM_PRICE_TWENTY_EIGHT,
  };
  // Catches a missing or extra row, but not two swapped ones. The 28 in the range test below has
  // to change along with it.
  static_assert(std::size(kByLevel) == 28);
  // Levels such as 0 and 29 get this price without the table being built.
  if (fishLevel < 1 || fishLevel > 28) return 1000;
  return dvrAsInt(Values().*kByLevel[fishLevel - 1]);
}

// `index` counts from 0 within a world. World 2 has a single priced segment, so world 2 with index
// 1 falls through to 2000, as does any pair not listed.
int DVR::SegmentPrice(int world, int index) {
  const DVRValues& v = Values();
  if (world == 4 && index == 0) return dvrAsInt(v.EXPANSION_WORLDFOUR_ONE);
  if (world == 4 && index == 1) return dvrAsInt(v.EXPANSION_WORLDFOUR_TWO);
  if (world == 3 && index == 0) return dvrAsInt(v.EXPANSION_WORLDTHREE_ONE);
  if (world == 3 && index == 1) return dvrAsInt(v.EXPANSION_WORLDTHREE_TWO);
  if (world == 2 && index == 0) return dvrAsInt(v.EXPANSION_WORLDTWO_ONE);
  return 2000;
}

// Limits the value instead of letting the cast wrap: 3000000000 becomes 2147483647, where a bare
// cast to a 32-bit int would give a negative price.
int dvrAsInt(int64_t value) {
  return static_cast<int>(
      std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace tp
