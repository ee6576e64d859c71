// Fixture grid files of the vertical-coordinate builders: small latitude/
// longitude files written with the project's writer and opened through the
// program's opener, the display-state files rewritten for them, and the
// field request on them.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/grid.h"
#include "core/log.h"
#include "griddata/field_request.h"
#include "griddata/level_lists.h"
#include "griddata/retrieval_fixtures.h"
#include "griddata/state.h"
#include "messages/state.h"

namespace kest::test {

inline constexpr double kKappa = 0.2857143;

// theta (K) at p (hPa) as a temperature (K).
inline float temperatureOf(double theta, double p) { return float(theta * std::pow(p / 1000.0, kKappa)); }

class DynamicsFile : public ::testing::Test {
  protected:
    int32_t nx = 0, ny = 0;
    int opened = 0;

    void open(int columns, int rows, const std::vector<StoredField>& fields, int16_t hour = 0) {
        // Each file of a test case has a name of its own.
        openRetrievalFile(retrievalFile(columns, rows, fields), "DYN" + std::to_string(++opened) + ".QAV");
        nx = griddata::retrievedColumns();
        ny = griddata::retrievedRows();
        auto& fs = griddataState().fieldSelection;
        fs.ForecastHour = hour;
        fs.LevelMode = 0;
        fs.HourMode = 0;
        char written = ' ';
        SAVLVTM(written);
    }
    size_t n() const { return size_t(nx) * size_t(ny); }
    size_t at(int i, int j) const { return size_t(j - 1) * size_t(nx) + size_t(i - 1); }

    // The field request at a level; the status, the grid in field.
    int32_t request(const char* code, const char* level, std::vector<float>& field) {
        auto& fs = griddataState().fieldSelection;
        fs.CurrentLevelCode = Word(level);
        fs.LevelMode = 0;
        fs.HourMode = 0;
        std::vector<float> slots(6 * n(), -7.0f);
        int32_t st = 0;
        GRDGET(Word(code), slots, nx, ny, st);
        field.assign(slots.begin(), slots.begin() + long(n()));
        return st;
    }
    static bool logged(const std::string& text) {
        return core::logContents().find(text) != std::string::npos;
    }
    static std::string row(int r) {
        const auto& rows = messagesState().messageArea.rows;
        return size_t(r) <= rows.size() ? rows[size_t(r - 1)] : std::string();
    }
    static bool anyRowHas(const std::string& text) {
        for (const auto& r : messagesState().messageArea.rows)
            if (r.find(text) != std::string::npos) return true;
        return false;
    }
};

// A constant field.
inline StoredField constant(const char* param, const char* level, float v, int16_t hour = 0) {
    return {param, level, hour, [v](int, int) { return v; }};
}

}  // namespace kest::test
