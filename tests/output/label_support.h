// Shared set-up of the label tests: the shipped message file and user label
// file, the sample grid file's run, and readers that decode the label store
// independently of the code under test.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "common/label_rows_recorder.h"
#include "common/test_support.h"
#include "core/textio.h"
#include "griddata/inventory_cache.h"
#include "griddata/state.h"
#include "maps/state.h"
#include "output/label_inputs.h"
#include "output/label_store.h"
#include "output/state.h"

namespace kest::test {

// One decoded record of "KESTLBL.DAT".
struct StoreRecord {
    int a = 0, b = 0, c = 0;  // header fields
    int length = 0;           // line record
    std::string text;
};

inline std::vector<StoreRecord> readStore() {
    std::ifstream in(scratchDir() / "KESTLBL.DAT", std::ios::binary);
    std::vector<StoreRecord> out;
    std::vector<unsigned char> rec(136);
    while (in.read(reinterpret_cast<char*>(rec.data()), 136)) {
        auto i32 = [&](int off) {
            return int32_t(uint32_t(rec[off]) | uint32_t(rec[off + 1]) << 8 | uint32_t(rec[off + 2]) << 16 |
                           uint32_t(rec[off + 3]) << 24);
        };
        StoreRecord r;
        r.a = i32(2);
        r.b = i32(6);
        r.c = i32(10);
        r.length = int16_t(uint16_t(rec[2] | rec[3] << 8));
        r.text.assign(reinterpret_cast<const char*>(rec.data() + 4), 132);
        out.push_back(r);
    }
    return out;
}

class LabelFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        installShipped("DATA/MESSAGES.FTN");
        installShipped("USER/KESTLBL.USR");
        // The bundled sample as its opening leaves it: run of 2 January
        // 1987 00 UTC, model "GLB", file number 1 of the open-file table;
        // hour 24 at 500 hPa chosen.
        auto& cf = griddataState().currentGridFile;
        cf.runYear = 1987;
        cf.runMonth = 1;
        cf.runDay = 2;
        cf.runHour = 0;
        cf.modelId = Word("GLB");
        cf.CurrentFileNumber = 1;
        griddataState().flags.FileOpenFlag = -1;
        FileTableRecord record;
        record.name = griddata::tableName("SAMPLE.QAV");
        record.NENT = 1;
        ASSERT_TRUE(griddata::writeFileTableRecord(1, record));
        auto& fs = griddataState().fieldSelection;
        fs.ForecastHour = 24;
        fs.HourPair = {0, 24};
        fs.CurrentLevelCode = Word(" 500");
        fs.LayerLevels = {Word(" 850"), Word(" 500")};
        output::bindDrawnGridStatistics(statistics);
    }
    // The statistics of the grid drawn last, as the plan display gives them.
    struct Statistics : DrawnGridStatistics {
        LabelGridStatistics drawn;
        LabelGridStatistics lastDrawn() override { return drawn; }
    } statistics;
    void setStats(float mn, float mx, float mean, float sd) { statistics.drawn = {mn, mx, mean, sd}; }
    void setSectionModes(int cross, int time) {
        auto& sec = mapsState().sectionAndDisplayState;
        sec.CrossSectionMode = int16_t(cross);
        sec.TimeSectionMode = int16_t(time);
    }
    void init() { ASSERT_EQ(LBINIT(), 0); }
    // The rows drawn by the label routines, in order.
    const std::vector<std::pair<int, std::string>>& drawnRows() const { return labelRows.rows; }
    void forgetDrawnRows() { labelRows.rows.clear(); }

    LabelRowsRecorder labelRows;
};

// A command line of 16 words and delimiters from the words given.
struct CommandLine {
    std::vector<Word> words;
    std::string delims;
    explicit CommandLine(std::initializer_list<const char*> ws, std::string ds = "") {
        for (auto w : ws) words.emplace_back(w);
        words.resize(16);
        delims = ds;
        delims.resize(16, ' ');
    }
};

}  // namespace kest::test
