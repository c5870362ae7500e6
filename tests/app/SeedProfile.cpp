// Makes a data folder hold a returning player, for runs of the game that test free play:
//   seed_profile DIR
// A brand-new profile boots into the new-player tutorial; this writes the record an earlier run
// would have left (both tutorials done, the city's hints seen, today's daily reward claimed) into
// DIR's preference store. Exits 0 once the store is saved, 1 otherwise.
#include <cstdio>

#include "engine/prefs/DataFolder.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/support/TutorialSeed.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    engine::SetPersistentDataPath(argv[1]);
    engine::Prefs::Install(engine::PreferenceStore::OpenDefault());
    if (!engine::Prefs::Current().IsPersistent()) {
        std::fprintf(stderr, "seed_profile: cannot open the preference store in %s\n", argv[1]);
        return 1;
    }
    gridtown::testing::SeedTutorialRecord(true, true);
    if (!engine::Prefs::Save()) {
        std::fprintf(stderr, "seed_profile: saving the preference store in %s failed\n", argv[1]);
        return 1;
    }
    return 0;
}
