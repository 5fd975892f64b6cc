// Fuzz target: the progress loader. The first byte picks the shape of the input:
//   even: a store of random keys, types and values (records of key, type and value), loaded by
//         the progress record through a memory store, saved, and loaded again;
//   odd:  the bytes of a progress file (damaged pages, torn headers), opened by the SQLite store,
//         loaded, saved and reopened.
// Either way the loaded record must keep its invariants; with bit 1 of the first byte set, it is
// also saved and loaded again, and must read back as saved.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/headless/MemoryStore.h"
#include "store/LocalData.h"
#include "store/SqliteStore.h"

namespace {

void Require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "fuzz_store: broken invariant: %s\n", what);
    std::abort();
}

void CheckRecord(const LocalData& d) {
    Require(d.maxOpenLevel >= 1 && d.maxOpenLevel <= LocalData::MAXLEVELNUM, "max level in range");
    Require(d.curLevelHard >= 1 && d.curLevelHard <= LocalData::MAXLEVELNUM + 1, "hard level in range");
    Require(d.coin >= 0 && d.starNum >= 0 && d.ATP >= 0 && d.starEatNum >= 0, "counts not negative");
    for (int n : d.itemNum) Require(n >= 0 && n <= LocalData::kCountCeiling, "item counts in range");
    for (int slot : d.itemDownData) Require(slot == -1, "no dropped items after a load");
    Require(d.guidCurrentStep >= -1 && d.guidCurrentStep <= 4, "tutorial step in range");
    Require(d.strDuihuanData.size() == 8, "exchange date of eight digits");
    (void)d.GetZhihuiNum();
}

// Loads and checks; with `twice`, also saves and loads a second time, which must give the same record.
void LoadSaveLoad(cl::KeyValueStore& store, bool twice) {
    cl::FixedClock clock(cl::LocalDateTime{2026, 12, 22, 10, 30, 0});
    LocalData::ResetForTests();
    LocalData::Bind(store, clock);
    LocalData& d = LocalData::GetInstance();
    d.LoadLocalData();
    CheckRecord(d);
    if (!twice) {
        LocalData::ResetForTests();
        return;
    }
    d.SaveLocalData();
    const LocalData first = d;
    LocalData::ResetForTests();
    LocalData::Bind(store, clock);
    LocalData::GetInstance().LoadLocalData();
    const LocalData& again = LocalData::GetInstance();
    Require(again.coin == first.coin && again.maxOpenLevel == first.maxOpenLevel && again.starNum == first.starNum &&
                again.itemNum == first.itemNum && again.zhihuiNumHard == first.zhihuiNumHard &&
                again.strDuihuanData == first.strDuihuanData,
            "a saved record loads back as saved");
    LocalData::ResetForTests();
}

// Records: [key length][key][type][value length][value] ...; type 0 int (4 bytes), 1 text.
void FromRecords(const std::uint8_t* data, std::size_t size, bool again) {
    static const char* const names[] = {"coin", "max level", "starNum", "ATP", "curLevelHard", "newState",
                                        "strTodayDate", "strDuihuanData", "saveHour", "saveMinu",
                                        "itemNum", "levelWmState", "zhihuiNumNormal", "zhihuiNumHard",
                                        "bookSignState", "itemDownData", "stateStarReward", "GuidHome0"};
    cl::MemoryStore store;
    std::size_t i = 0;
    while (i + 3 <= size) {
        std::string key;
        const std::uint8_t pick = data[i++];
        if (pick < 2 * std::size(names)) {
            key = names[pick % std::size(names)];
            if (pick >= std::size(names)) key += std::to_string(data[i++ % size] % 160);
        } else {
            const std::size_t n = std::min<std::size_t>(pick % 16, size - i);
            key.assign(reinterpret_cast<const char*>(data + i), n);
            i += n;
        }
        if (i >= size) break;
        const std::uint8_t type = data[i++];
        if (type % 2 == 0 && i + 4 <= size) {
            std::uint32_t v = 0;
            for (int k = 0; k < 4; ++k) v = (v << 8) | data[i++];
            store.SetInt(key, static_cast<int>(v));
        } else if (i < size) {
            const std::size_t want = data[i++] % 24;
            const std::size_t n = std::min<std::size_t>(want, size - i);
            store.SetString(key, std::string(reinterpret_cast<const char*>(data + i), n));
            i += n;
        }
    }
    LoadSaveLoad(store, again);
}

void FromFile(const std::uint8_t* data, std::size_t size, bool again) {
    static const std::string dir = [] {
        const char* tmp = std::getenv("TMPDIR");
        const std::string d = std::string(tmp && *tmp ? tmp : "/tmp") + "/chainlight-fuzz-store-" + std::to_string(getpid());
        std::filesystem::create_directories(d);
        return d;
    }();
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) std::filesystem::remove(e.path(), ec);
    const std::string path = dir + "/progress.db";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    SqliteStore::Options options;
    options.openWait = std::chrono::milliseconds(0);
    options.closeWait = std::chrono::milliseconds(1000);
    {
        SqliteStore store(path, options);
        LoadSaveLoad(store, again);
        store.Close();
    }
    if (!again) return;
    SqliteStore reopened(path, options);
    Require(reopened.MovedAsidePath().empty(), "a file the store wrote opens undamaged");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool muted = (cl::SetLogMuted(true), true);
    (void)muted;
    if (size == 0) return 0;
    // Bit 0 picks the shape; bit 1 adds the save and the second load (the slow part).
    const bool again = (data[0] & 2) != 0;
    if (data[0] % 2 == 0) FromRecords(data + 1, size - 1, again);
    else FromFile(data + 1, size - 1, again);
    return 0;
}
