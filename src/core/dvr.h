#pragma once
// DVR: the game-balance numbers that can be tuned remotely without a new build — aquarium unlock
// prices by fish level, world expansion and door prices, fish sale prices and the gap between
// interstitial adverts. The remote configuration owns the tuned values; this table reads each one
// once, on the first read of any of them, and holds it for the rest of the run. A value the service
// does not have (or does not have yet) is the built-in default below.
//
// Remote keys are "I_" followed by the field name ("I_KOI_PRICE"). Field names are kept exactly as
// the remote configuration knows them, misspellings included (PROWN, TONA, SALAMON, MUDSKEEPER).

#include <cstdint>
#include <string_view>
#include <vector>

namespace tp {

/// The values, one 64-bit integer each; the initialisers are the built-in defaults.
struct DVRValues {
  // Aquarium unlock prices, by the fish level of the aquarium's kind.
  int64_t AQUARIUM_PRICE_EIGHT = 2900;
  int64_t AQUARIUM_PRICE_EIGHTEEN = 30000;
  int64_t AQUARIUM_PRICE_ELEVEN = 20000;
  int64_t AQUARIUM_PRICE_FIFTEEN = 7000;
  int64_t AQUARIUM_PRICE_FIVE = 100;
  int64_t AQUARIUM_PRICE_FOUR = 950;
  int64_t AQUARIUM_PRICE_FOURTEEN = 2500;
  int64_t AQUARIUM_PRICE_NINE = 10000;
  int64_t AQUARIUM_PRICE_NINETEEN = 40000;
  int64_t AQUARIUM_PRICE_ONE = 100;
  int64_t AQUARIUM_PRICE_SEVEN = 2000;
  int64_t AQUARIUM_PRICE_SEVENTEEN = 22000;
  int64_t AQUARIUM_PRICE_SIX = 750;
  int64_t AQUARIUM_PRICE_SIXTEEN = 15000;
  int64_t AQUARIUM_PRICE_TEN = 15000;
  int64_t AQUARIUM_PRICE_THIRTEEN = 100;
  int64_t AQUARIUM_PRICE_THREE = 1000;
  int64_t AQUARIUM_PRICE_TWELVE = 25000;
  int64_t AQUARIUM_PRICE_TWENTY = 55000;
  int64_t AQUARIUM_PRICE_TWENTY_EIGHT = 120000;
  int64_t AQUARIUM_PRICE_TWENTY_FIVE = 30000;
  int64_t AQUARIUM_PRICE_TWENTY_FOUR = 22000;
  int64_t AQUARIUM_PRICE_TWENTY_ONE = 100;
  int64_t AQUARIUM_PRICE_TWENTY_SEVEN = 70000;
  int64_t AQUARIUM_PRICE_TWENTY_SIX = 40000;
  int64_t AQUARIUM_PRICE_TWENTY_THREE = 12000;
  int64_t AQUARIUM_PRICE_TWENTY_TWO = 5000;
  int64_t AQUARIUM_PRICE_TWO = 300;
  // World expansions, the door to world 2 and the interstitial gap.
  int64_t EXPANSION_WORLDFOUR_ONE = 10000;
  int64_t EXPANSION_WORLDFOUR_TWO = 20000;
  int64_t EXPANSION_WORLDTHREE_ONE = 5000;
  int64_t EXPANSION_WORLDTHREE_TWO = 10000;
  int64_t EXPANSION_WORLDTWO_ONE = 5000;
  int64_t IS_TIMER = 90;  ///< seconds since the last advert before an interstitial may show
  int64_t WORLD_TWO_DOOR = 2000;
  // Fish sale prices.
  int64_t GOLDFISH_PRICE = 650;
  int64_t KOI_PRICE = 640;
  int64_t ANGLER_PRICE = 600;
  int64_t SURGEON_PRICE = 550;
  int64_t MOORISH_PRICE = 500;
  int64_t PSEUDOCHROMIS_PRICE = 470;
  int64_t PUFFER_PRICE = 450;
  int64_t SALAMON_PRICE = 400;
  int64_t CARP_PRICE = 380;
  int64_t PIRANHA_PRICE = 350;
  int64_t TONA_PRICE = 330;
  int64_t SQUID_PRICE = 310;
  int64_t AROWANA_PRICE = 290;
  int64_t MUDSKEEPER_PRICE = 270;
  int64_t CRAB_PRICE = 250;
  int64_t PROWN_PRICE = 250;
  int64_t CATFISH_PRICE = 240;
  int64_t CROCODILE_PRICE = 220;
  int64_t JELLYFISH_PRICE = 200;
  int64_t ARCTICHAR_PRICE = 180;
  int64_t FLYING_FISH_PRICE = 150;
  int64_t FLOWERHORN_PRICE = 140;
  int64_t BUTTERFLY_PRICE = 120;
  int64_t TURTLE_PRICE = 120;
  int64_t LOBSTER_PRICE = 100;
  int64_t SEAHORSE_PRICE = 90;
  int64_t CLOWNFISH_PRICE = 80;
  int64_t PROWNTWO_PRICE = 570;  ///< read like the others, but Prawn_2 always sells for 570
};

/// One field of the table: its name (the remote key without "I_") and where it lives.
struct DVRField {
  std::string_view name;
  int64_t DVRValues::*member;
};

class DVR {
 public:
  /// The table, read from the remote configuration on the first call; fixed afterwards.
  static const DVRValues& Values();
  /// Every field in reading order (the order the remote configuration is asked in).
  static const std::vector<DVRField>& Fields();
  static bool IsBuilt();

  /// Unlock price of an aquarium whose fish has level `fishLevel` (1-28); 1000 for any other level.
  static int AquariumPrice(int fishLevel);
  /// Price of road segment `index` (from 0) of world `world`; 2000 for any segment not tuned.
  static int SegmentPrice(int world, int index);

  /// Forgets the table so the next read asks the remote configuration again: a new run (tests,
  /// tool runs that start the game several times in one process). Never called during play.
  static void ResetForNewRun();
};

/// A 64-bit tunable used where the game counts in 32-bit ints: values past the int range are
/// clamped rather than wrapped, so a mistyped remote price never turns negative.
int dvrAsInt(int64_t value);

}  // namespace tp
