// Fixture grid files of the thermodynamic grid builders: small latitude/
// longitude files whose fields are constant over the grid (so that packing
// keeps them exact), opened through the program's opener.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "griddata/field_reader.h"
#include "griddata/retrieval_fixtures.h"
#include "griddata/state.h"

namespace kest::test {

struct ConstantField {
    const char* param;
    const char* level;
    float value;
};

// A 3 x 3 file of the fields at the hour (beside the latitudes at " SFC",
// hour 0), opened; the field selection at level " 850" and that hour.
inline void openConstantFile(const std::vector<ConstantField>& fields, const std::string& name = "THRM.QAV",
                             int16_t hour = 0) {
    std::vector<StoredField> stored;
    for (const auto& f : fields) {
        const float v = f.value;
        stored.push_back({f.param, f.level, hour, [v](int, int) { return v; }});
    }
    openRetrievalFile(retrievalFile(3, 3, stored), name);
    auto& fs = griddataState().fieldSelection;
    fs.CurrentLevelCode = Word(" 850");
    fs.ForecastHour = hour;
    fs.LevelMode = 0;
    fs.HourMode = 0;
}

inline int32_t gridNx() { return griddata::retrievedColumns(); }
inline int32_t gridNy() { return griddata::retrievedRows(); }
inline size_t gridPoints() { return size_t(gridNx()) * size_t(gridNy()); }

}  // namespace kest::test
